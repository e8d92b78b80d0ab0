#include "core/net/act_outcome.h"

#include "core/net/server_answer.h"

ActOutcome actOutcome(const HttpResult& result)
{
    if (!result.statusCode)
        return ActOutcome::Unknown;
    const int status = *result.statusCode;
    if (status >= 200 && status <= 299) {
        // A success whose body is not a map (a portal's page, a cut body) was made a failure by the client.
        if (!result.ok())
            return ActOutcome::Unknown;
        const ServerAnswer answer(result.data);
        if (answer.accepted())
            return ActOutcome::Done;
        return answer.refused() ? ActOutcome::Refused : ActOutcome::Unknown;
    }
    // 408: the server gave up waiting for the request; 409: a request of the same key still at work;
    // 429: told to wait. None says the act was not done.
    if (status >= 400 && status <= 499 && status != 408 && status != 409 && status != 429)
        return ActOutcome::Refused;
    return ActOutcome::Unknown;
}
