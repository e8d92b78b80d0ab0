#include "core/task.h"

#include "core/crash/crash_reporter.h"
#include "core/log.h"

#include <QJsonObject>
#include <QString>

void logTaskFailure(const char* what, std::exception_ptr error)
{
    QString text = QStringLiteral("unknown error");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {}
    qWarning("background task failed (%s): %s", what, qPrintable(text));
    pushLog(QStringLiteral("DEBUG-POS: TASK FAILED"),
            QJsonObject{{QStringLiteral("task"), QString::fromUtf8(what)}, {QStringLiteral("error"), text}});
    // On a terminal the failure is also a crash report, with the stack it was thrown from.
    crash::handleAsyncError(what, error);
}

void onNextTurn(QObject* context, std::function<void()> action)
{
    QMetaObject::invokeMethod(
        context,
        [guard = QPointer<QObject>(context), action = std::move(action)] {
            if (guard)
                action();
        },
        Qt::QueuedConnection);
}
