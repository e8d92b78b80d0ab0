#pragma once
// What the answer to a request that acts says of its act. Only the server's explicit no is a failure:
// an answer that never came, or one that says nothing of the act, leaves it unknown, and the caller
// reads what the request acts on before it says anything (see domain/order/lost_answer.h).

#include "core/net/http_client.h"

enum class ActOutcome {
    Done,    // accepted: "success" true
    Refused, // the server said no: a 2xx with "success" false; 400, 401, 403, 404, 422 (a 4xx but 408, 409, 429)
    Unknown, // no answer (a cut line, the deadline), 5xx, 408, 409, 429, a 3xx, an answer that cannot be read
};

ActOutcome actOutcome(const HttpResult& result);
