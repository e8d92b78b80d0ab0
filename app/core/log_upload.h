#pragma once
// Upload of the operation log: the entries of the "log" box are posted in one batch to
// "/devices/<SN>/logger" with the device client; only what the server accepted is removed.

#include <QCoroTask>

#include <chrono>

inline constexpr std::chrono::milliseconds kLogUploadInterval{120000};

// One upload. Nothing is sent when no entry waits; entries stay when the request fails or the
// answer's "success" is not true. While an upload is under way another call returns at once, so
// two uploads never send the same entries.
QCoro::Task<void> processLog();

// Starts the periodic upload (first run one interval after the call). Calling it again restarts the
// one timer rather than adding another.
void initLogTimer(std::chrono::milliseconds interval = kLogUploadInterval);

// For tests: whether an upload is under way, and stopping the timer.
bool logUploadRunning();
bool logTimerActive();
void stopLogTimer();
