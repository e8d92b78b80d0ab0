#include "core/log_upload.h"

#include "core/json_path.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"

#include "core/clock.h"
#include "core/seams.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace {

bool g_uploading = false;

// The periodic upload runs on the app's clock: each tick schedules the next one on a context
// object of its own. Restarting or stopping deletes that object, which drops the tick it waits for.
struct UploadTimer
{
    QObject* ticks = nullptr;
    std::chrono::milliseconds interval{kLogUploadInterval};
};

UploadTimer g_timer;

void stop() { delete std::exchange(g_timer.ticks, nullptr); }

const bool kRegistered = registerSeamReset([] { stop(); });

// The timer's tick runs detached: a failure must end here, logged, not vanish inside the task.
QCoro::Task<void> tick()
{
    try {
        co_await processLog();
    } catch (const std::exception& e) {
        qWarning("log upload failed: %s", e.what());
    } catch (...) {
        qWarning("log upload failed");
    }
}

} // namespace

QCoro::Task<void> processLog()
{
    if (g_uploading)
        co_return;
    Box* log = BoxStore::instance().box(QStringLiteral("log"));
    if (!log)
        co_return;

    QStringList keys;
    QJsonArray entries;
    for (const QString& key : log->keys()) {
        const QJsonValue entry = log->get(key);
        if (getIn(entry, QStringLiteral("processed"), false) == QJsonValue(true))
            continue;
        keys.append(key);
        entries.append(entry);
    }
    if (entries.isEmpty())
        co_return;

    g_uploading = true;
    const auto done = qScopeGuard([] { g_uploading = false; });
    const QString serial = configBox().get(QStringLiteral("SN")).toString();
    // Built outside the awaited expression: GCC 12 cannot keep an initializer list's array alive
    // across a co_await.
    const QString path = apiPath({QStringLiteral("devices"), serial, QStringLiteral("logger")});
    const QJsonObject body{{QStringLiteral("logs"), entries}};
    QJsonValue answer;
    try {
        answer = co_await getDioDevice().post(path, body);
    } catch (const RequestError&) {
        co_return; // already reported; every entry stays for the next tick
    }
    if (!ServerAnswer(answer).accepted())
        co_return;
    // Looked up again: the store may have been reopened while the request was under way. Only the
    // entries sent are removed; those written meanwhile wait for the next upload.
    if (Box* current = BoxStore::instance().box(QStringLiteral("log")))
        current->removeAll(keys);
}

namespace {
void scheduleTick()
{
    appclock::singleShot(g_timer.interval, g_timer.ticks, [] {
        scheduleTick();
        tick();
    });
}
} // namespace

void initLogTimer(std::chrono::milliseconds interval)
{
    stop();
    g_timer.ticks = new QObject(QCoreApplication::instance());
    g_timer.interval = interval;
    scheduleTick();
}

bool logUploadRunning() { return g_uploading; }

bool logTimerActive() { return g_timer.ticks != nullptr; }

void stopLogTimer() { stop(); }
