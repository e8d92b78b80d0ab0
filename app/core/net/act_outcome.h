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
    Done,    // accepted: "success" true
    Refused, // the server said no: a 2xx with "success" false; 400, 401, 403, 404, 422 (a 4xx but 408, 409, 429)
    Unknown, // no answer (a cut line, the deadline), 5xx, 408, 409, 429, a 3xx, an answer that cannot be read
};

ActOutcome actOutcome(const HttpResult& result);

// As sendRequest, and never sent again on a closed connection, whatever its method: its body, even an
// empty one, cannot start again once its head has gone (see one_pass_body.h).
QCoro::Task<HttpResult> sendRequestOnce(HttpRequest request);

// The user client's (baseApi) GET for a read that acts: it goes once. The answer, or nothing (reported).
QCoro::Task<std::optional<QJsonValue>> getOnce(QString path, QJsonObject query = {});

// The user client's post with address query parameters, its whole result (see ApiHelper::postForResult).
QCoro::Task<HttpResult> postForResultWithQuery(QString path, QJsonValue body, QJsonObject query);
