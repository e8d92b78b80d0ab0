#pragma once
// Change requests of the current order given with their whole result, for a caller that must tell a
// refusal from an answer that never came (see core/net/act_outcome.h).

#include "core/net/http_client.h"

#include <QJsonArray>

#include <QCoroTask>

// addLines (order_requests.h) with its whole result: an empty result (no status, no failure) without a
// current order, nothing sent.
QCoro::Task<HttpResult> addLinesForResult(QJsonArray lines);
