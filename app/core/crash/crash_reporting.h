#pragma once
// Crash reporting. The crash-reporting service only exists in the Android build; desktops (and the
// simulated terminals of this build) have none, so setting it up does nothing here and the app runs
// on without it.

#include <QCoroTask>

// Sets up crash reporting; never fails towards its caller.
QCoro::Task<void> initFirebase();

// Whether uncaught errors reach a crash-reporting service in this build.
bool crashReportingEnabled();
