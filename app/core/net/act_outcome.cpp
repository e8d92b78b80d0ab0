#include "core/net/act_outcome.h"

#include "core/net/api_helper.h"
#include "core/net/server_answer.h"

ActOutcome answerOutcome(std::optional<int> status, const QJsonValue& body)
{
    if (!status)
        return ActOutcome::Unknown;
    if (*status >= 200 && *status <= 299) {
        if (!body.isObject())
            return ActOutcome::Unknown;
        const ServerAnswer answer(body);
        if (answer.accepted())
            return ActOutcome::Done;
        return answer.refused() ? ActOutcome::Refused : ActOutcome::Unknown;
    }
    // The server's own refusal is a map; a page with such a status comes from whatever stands in front
    // of it, which says nothing of what the server did.
    const bool refusal = *status == 400 || *status == 401 || *status == 403 || *status == 404 || *status == 422;
    return refusal && body.isObject() ? ActOutcome::Refused : ActOutcome::Unknown;
}

ActOutcome actOutcome(const HttpResult& result)
{
    // A success whose body is not a map (a portal's page, a cut body) was made a failure by the client;
    // a failure keeps the body of the answer that came.
    const bool answered = result.ok() || (result.failure && result.failure->hasAnswer);
    return answerOutcome(answered ? result.statusCode : std::nullopt, result.data);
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

QCoro::Task<HttpResult> postForResultWithQuery(QString path, QJsonValue body, QJsonObject query,
                                               HeaderList extraHeaders)
{
    HttpRequest request = userRequest("POST", std::move(path), std::move(query), std::move(body));
    request.headers.append(extraHeaders);
    co_return co_await sendRequest(std::move(request));
}
