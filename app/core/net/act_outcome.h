#pragma once
// Requests that act on the server. What the answer to one says of its act: only the server's explicit
// no is a failure; an answer that never came, or one that says nothing of the act, leaves it unknown,
// and the caller reads what the request acts on before it says anything (see
// domain/order/lost_answer.h). And the requests that must go once whatever their method: a read that
// acts (a mail sent, a token used up), which Qt would otherwise send again on a closed connection.

#include "core/net/http_client.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

enum class ActOutcome {
    Done,    // accepted: a 2xx map with "success" true
    Refused, // the server said no: a 2xx map with "success" false, or a 400, 401, 403, 404, 422 map
    Unknown, // anything else: no answer (a cut line, the deadline), a 5xx, a 3xx, 408, 409 (a request of
             // the same key still at work), 429, any other 4xx, a 2xx that is not a map (a portal's
             // page, a cut or empty body) or says nothing of "success"
};

// The one rule of what an answer says of the act its request asked for: by the HTTP status of an answer
// that came (nothing when none came) and its body (null when it could not be read). Only the statuses by
// which a server says it did not act on the request as sent are a refusal, and only in the server's own
// answer (a map, not a proxy's page): it could not read it, the user may not, what it names is not
// there, or it would not take it; any other error status says nothing of what was done (a 500 may come
// after the act, from a server that then failed to answer).
ActOutcome answerOutcome(std::optional<int> status, const QJsonValue& body);
// The same for a request's whole result.
ActOutcome actOutcome(const HttpResult& result);

// As sendRequest, and never sent again on a closed connection, whatever its method: its body, even an
// empty one, cannot start again once its head has gone (see one_pass_body.h).
QCoro::Task<HttpResult> sendRequestOnce(HttpRequest request);

// The user client's (baseApi) GET for a read that acts: it goes once. The answer, or nothing (reported).
QCoro::Task<std::optional<QJsonValue>> getOnce(QString path, QJsonObject query = {});

// The user client's post with address query parameters and `extraHeaders` (a request key), its whole
// result (see ApiHelper::postForResult).
QCoro::Task<HttpResult> postForResultWithQuery(QString path, QJsonValue body, QJsonObject query,
                                               HeaderList extraHeaders = {});
