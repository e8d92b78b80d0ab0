#include "support/test_clock.h"

#include "support/test_env.h"

#include <QTimer>

#include <algorithm>

TestClock::TestClock() : m_now(appclock::now()) { appclock::setClock(this); }

TestClock::~TestClock()
{
    *m_self = nullptr;
    if (&appclock::current() == this)
        appclock::setClock(nullptr);
}

void TestClock::schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action)
{
    m_timers.append({m_now.addMSecs(delay.count()), m_next++, context, context != nullptr, std::move(action)});
    if (m_runAtOnce) {
        // On a later turn, as a real timer would; unless the test has taken the clock over meanwhile:
        // then the timer waits for `advance` like any other, and the time does not leap to its due time.
        const QDateTime due = m_timers.last().due;
        QTimer::singleShot(0, [self = m_self, due] {
            if (TestClock* clock = *self; clock && clock->m_runAtOnce)
                clock->runDue(std::max(due, clock->m_now));
        });
    }
}

void TestClock::advance(std::chrono::milliseconds by)
{
    runDue(m_now.addMSecs(by.count()));
    testenv::processEvents();
}

void TestClock::runDue(const QDateTime& until)
{
    for (;;) {
        auto soonest = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (soonest == m_timers.end() || soonest->due > until)
            break;
        Timer timer = std::move(*soonest);
        m_timers.erase(soonest);
        m_now = std::max(m_now, timer.due);
        if (!timer.hadContext || timer.context)
            timer.action();
    }
    m_now = std::max(m_now, until);
}

QList<std::chrono::milliseconds> TestClock::pending() const
{
    QList<std::chrono::milliseconds> out;
    for (const Timer& timer : m_timers)
        if (!timer.hadContext || timer.context)
            out.append(std::chrono::milliseconds(m_now.msecsTo(timer.due)));
    std::sort(out.begin(), out.end());
    return out;
}
