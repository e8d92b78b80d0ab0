#pragma once
// A clock that tests move by hand: nothing it schedules runs until `advance` reaches it, and then
// without waiting in real time. Starts at the app clock's now (the run's pinned instant, see
// testenv::runInstant) and installs itself while it lives.

#include "core/clock.h"

#include <QList>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class TestClock final : public appclock::Clock
{
public:
    TestClock();
    ~TestClock() override;

    QDateTime now() const override { return m_now; }
    void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) override;

    // Moves the time forward by `by`, running every timer that falls due on the way in time order
    // (those scheduled meanwhile included), each with the clock at its due time; then lets the
    // event loop run what they queued.
    void advance(std::chrono::milliseconds by);
    // Puts the clock at `instant`, for a test that needs a particular time (its timers keep their due
    // times). The demo back-end follows at its next reset (`BackendFixture::resetBackend`).
    void setNow(const QDateTime& instant) { m_now = instant; }
    // Every timer at once: the loading tests that do not look at the pauses. Switched off, a timer not
    // run yet waits for `advance`.
    void setRunAtOnce(bool atOnce) { m_runAtOnce = atOnce; }

    // Drops every timer still waiting: the process that set them has ended (a test's restart).
    void dropTimers() { m_timers.clear(); }
    // The delays (from now) of the timers still waiting, soonest first.
    QList<std::chrono::milliseconds> pending() const;

private:
    struct Timer
    {
        QDateTime due;
        quint64 order;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> action;
    };
    void runDue(const QDateTime& until);

    QDateTime m_now;
    QList<Timer> m_timers;
    quint64 m_next = 0;
    bool m_runAtOnce = false;
    // Cleared when the clock goes, for the turns it queued.
    std::shared_ptr<TestClock*> m_self = std::make_shared<TestClock*>(this);
};
