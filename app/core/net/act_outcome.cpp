#include "core/net/act_outcome.h"

#include "core/net/api_helper.h"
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

namespace {

// A request of the user client, its headers filled as the client fills its own.
HttpRequest userRequest(QByteArray method, QString path, QJsonObject query, QJsonValue body)
{
    ApiHelper& api = baseApi();
    api.fillHeaders();
    HttpRequest request;
    request.method = std::move(method);
    request.base = api.baseUrl();
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    for (auto it = api.headers().cbegin(); it != api.headers().cend(); ++it)
        request.headers.append({it.key(), it.value()});
    return request;
}

} // namespace

QCoro::Task<std::optional<QJsonValue>> getOnce(QString path, QJsonObject query)
{
    const HttpResult result = co_await sendRequestOnce(userRequest("GET", std::move(path), std::move(query), {}));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<HttpResult> postForResultWithQuery(QString path, QJsonValue body, QJsonObject query)
{
    co_return co_await sendRequest(userRequest("POST", std::move(path), std::move(query), std::move(body)));
}
