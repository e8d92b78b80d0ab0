#include "core/clock.h"

#include "core/network_scanner/first_of.h"
#include "core/seams.h"

#include <QTimer>

namespace appclock {

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override
    {
        // Precise: a coarse timer may fire up to 5 % early, and the pauses are meant to the millisecond.
        QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(action));
    }

    qint64 offsetMs = 0;
};

SystemClock g_system;
Clock* g_clock = nullptr;

const bool kRegistered = registerSeamReset([] { g_clock = nullptr; });

} // namespace

void setClock(Clock* clock) { g_clock = clock; }

void pinSystemClock(const QDateTime& instant) { g_system.offsetMs = QDateTime::currentDateTime().msecsTo(instant); }

Clock& current() { return g_clock ? *g_clock : g_system; }

QDateTime now() { return current().now(); }

void singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> action)
{
    current().schedule(delay, context, std::move(action));
}

QCoro::Task<bool> sleepFor(std::chrono::milliseconds delay, QObject* context)
{
    FirstOf<bool> waiter;
    const auto finish = waiter.finisher();
    const QMetaObject::Connection gone = QObject::connect(context, &QObject::destroyed, [finish] { finish(false); });
    current().schedule(delay, context, [finish] { finish(true); });
    const bool alive = co_await waiter;
    if (alive)
        QObject::disconnect(gone);
    co_return alive;
}

} // namespace appclock
