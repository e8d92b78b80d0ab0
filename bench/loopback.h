#pragma once
// The benchmarks that drive the demo back-end on loopback share its start and the till's log-in.
#ifdef POS_BENCH_HAS_BACKEND

#include "support/backend_process.h"

#include <QString>

#include <optional>
#include <string>

// Starts `backend`, points the open store's till (the desktop device's keys, `model`) at it and logs
// Claire in; why it cannot run here, or nothing once the till is logged in.
std::optional<std::string> startLoopbackTill(BackendProcess& backend, const QString& model);
// The id of a new order of `count` mixed lines made by the back-end; empty when it was not made.
QString makeMixedOrder(BackendProcess& backend, int count);

#endif
