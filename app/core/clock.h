#pragma once
// The one clock of the app. Every delay the user can notice (the splash's last step, the
// provisioning screen's warning and quit, the terminal token's time-out, the log upload's interval,
// the quit after an installer opens) goes through it, so that tests move time forward instead of
// waiting. Request time-outs and the real-time client's own timers stay on Qt's timers: they guard
// against a silent network, not a user-visible pause.
//
// `clock` itself cannot be the namespace's name: the C library declares a function of that name.

#include <QDateTime>
#include <QObject>

#include <QCoroTask>

#include <chrono>
#include <functional>

namespace appclock {

class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Runs `action` once after `delay`, unless `context` is destroyed first.
    virtual void schedule(std::chrono::milliseconds delay, QObject* context, std::function<void()> action) = 0;
};

// Replaces the clock (nullptr: the system's). The caller keeps ownership.
void setClock(Clock* clock);

// Sets the system clock's reading to `instant` from now on; it keeps moving with real time. A test
// program pins its run to one instant this way; resetting the seams keeps it (it is where the reset
// clock goes back to).
void pinSystemClock(const QDateTime& instant);
Clock& current();

QDateTime now();
void singleShot(std::chrono::milliseconds delay, QObject* context, std::function<void()> action);

// Resumes after `delay`: true while `context` lives. When `context` is destroyed first the coroutine
// resumes at once (on a later turn of the loop, never inside the destructor) with false, and must not
// touch `context`.
QCoro::Task<bool> sleepFor(std::chrono::milliseconds delay, QObject* context);

} // namespace appclock
