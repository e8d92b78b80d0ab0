#pragma once
// Our crash-reporting service (the hosted one does not exist off the Android build): reports are JSON
// files in the "crash-reports" folder beside the store, each sent once to the device's own route of the
// server, "/devices/<SN>/crash-reports", and removed when the server took it.
//
// What a report holds (the JSON posted):
//   "id", "date", "fatal" (true for an error of the UI framework or of the main execution context),
//   "kind" ("framework": thrown out of an event handler; "async": a task that failed with nobody to
//   hear it; "main": an exception nobody caught; "signal": the process was ended by a fatal signal),
//   "context" (what was running: the task's name, the signal's name), "error" (type and message),
//   "stack_trace" (lines, innermost first), "user_id" and "keys" (set at login), "app_version", "model".
//
// A process killed by a fatal signal cannot build JSON: its handler only writes a small text file
// (`fatal-<pid>.crash`) with the frames as module and offset, and the next start turns it into a report.

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <functional>

namespace crash {

// What the service is set up with: where reports wait to be sent.
struct ReportingOptions
{
    QString folder;

    // The options of this device: the folder beside the store on a terminal. A desktop has none: asking
    // throws, as the hosted service's options do on a platform it does not support.
    static ReportingOptions currentPlatform();
};

// Starts the service with `options`: the folder is made and what a crashed process left there becomes
// a report. Throws std::runtime_error when the folder cannot be made.
void initialize(const ReportingOptions& options);
bool initialized();

// Reports are kept only while collection is on.
void setCollectionEnabled(bool enabled);
bool collectionEnabled();

// Records `error` as a report (its stack trace: where it was thrown when that is known, else here).
// Nothing when the service is not started or collection is off.
void recordError(const std::exception_ptr& error, bool fatal, const QString& kind, const QString& context = {});

// The user and the custom keys every later report carries (a crash included).
void setUserIdentifier(const QString& id);
void setCustomKey(const QString& key, const QString& value);

// Where the errors the app cannot handle itself are routed. Each `handle…` gives false when nothing is
// routed there, and the caller goes on as it would without crash reporting.
using FrameworkErrorHandler = std::function<void(const std::exception_ptr&)>;
using AsyncErrorHandler = std::function<void(const char* what, const std::exception_ptr&)>;
void setFrameworkErrorHandler(FrameworkErrorHandler handler);
void setAsyncErrorHandler(AsyncErrorHandler handler);
bool handleFrameworkError(const std::exception_ptr& error);
bool handleAsyncError(const char* what, const std::exception_ptr& error);

// The errors of the main execution context: an exception nobody caught (std::terminate) and the fatal
// signals (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) are recorded as fatal before the process ends.
void recordMainContextErrors();

// The reports waiting in the folder, oldest first.
QList<QJsonObject> pendingReports();

// Posts the waiting reports; those the server took are removed. Never throws; a failed request is
// reported by the device client as any other.
QCoro::Task<void> sendPendingReports();

} // namespace crash
