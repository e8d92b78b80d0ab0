#pragma once
// The benchmarks that drive the demo back-end on loopback share its start and the till's log-in.
#ifdef POS_BENCH_HAS_BACKEND

#include "support/backend_process.h"

#include <QString>

#include <optional>
#include <string>

// Starts `backend`; why it cannot run here, or nothing once it listens.
std::optional<std::string> startLoopbackBackend(BackendProcess& backend);
// Points the open store's till (the desktop device's keys, `model`) at `backend` and logs Claire in.
void logInOnLoopback(BackendProcess& backend, const QString& model);
// The id of a new order of `count` mixed lines made by the back-end; empty when it was not made.
QString makeMixedOrder(BackendProcess& backend, int count);

#endif
