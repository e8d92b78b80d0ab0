#include "core/crash/crash_reporting.h"

#include "core/crash/crash_reporter.h"
#include "core/json_path.h"

#include <QJsonDocument>
#include <QJsonObject>

QCoro::Task<void> initFirebase()
{
    try {
        // 1. The service, with this platform's options (a desktop has none: the set-up ends here).
        crash::initialize(crash::ReportingOptions::currentPlatform());
        // 2. An exception thrown out of an event handler is recorded as fatal.
        crash::setFrameworkErrorHandler([](const std::exception_ptr& error) {
            crash::recordError(error, true, QStringLiteral("framework"), QStringLiteral("event handler"));
        });
        // 3. A task that failed with nobody to hear it: recorded with its stack trace, not fatal, and
        //    handled (the app goes on).
        crash::setAsyncErrorHandler([](const char* what, const std::exception_ptr& error) {
            crash::recordError(error, false, QStringLiteral("async"), QString::fromUtf8(what));
        });
        // 4. Collection on.
        crash::setCollectionEnabled(true);
        // 5. The main execution context's own errors: an exception nobody caught, a fatal signal.
        crash::recordMainContextErrors();
    } catch (const std::exception& e) {
        qWarning("crash reporting is not started: %s", e.what());
    }
    co_return;
}

bool crashReportingEnabled() { return crash::initialized() && crash::collectionEnabled(); }

void setCrashReportingUser(const QJsonValue& user, const QString& baseUrl, const QString& serialNumber)
{
    if (!crash::initialized())
        return;
    crash::setUserIdentifier(getInString(user, u"_id"));
    crash::setCustomKey(QStringLiteral("email"), getInString(user, u"user.email"));
    crash::setCustomKey(QStringLiteral("username"), getInString(user, u"username"));
    const QJsonObject system{{QStringLiteral("base_url"), baseUrl}, {QStringLiteral("serial_number"), serialNumber}};
    crash::setCustomKey(QStringLiteral("pos_system"),
                        QString::fromUtf8(QJsonDocument(system).toJson(QJsonDocument::Compact)));
}
