#pragma once
// Fire-and-forget tasks go through here, so that a failure is logged instead of vanishing.

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

void logTaskFailure(const char* what, std::exception_ptr error);

namespace detail {
template <typename T>
QCoro::Task<void> runLogged(QCoro::Task<T> task, const char* what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        logTaskFailure(what, std::current_exception());
    }
}
} // namespace detail

// Starts `task` and returns at once; `what` names the work in the log if it fails.
template <typename T>
void fireAndForget(QCoro::Task<T>&& task, const char* what)
{
    // The returned wrapper task starts eagerly and is kept alive by its own coroutine frame.
    [[maybe_unused]] auto started = detail::runLogged(std::move(task), what);
}

namespace detail {
template <typename T, typename Done, typename Failed>
QCoro::Task<void> runForLogged(QPointer<QObject> context, QCoro::Task<T> task, Done done, Failed failed,
                               const char* what)
{
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(task);
        } catch (...) {
            logTaskFailure(what, std::current_exception());
            if (context)
                failed();
            co_return;
        }
        if (context)
            done();
    } else {
        std::optional<T> value;
        try {
            value.emplace(co_await std::move(task));
        } catch (...) {
            logTaskFailure(what, std::current_exception());
            if (context)
                failed();
            co_return;
        }
        if (context)
            done(std::move(*value));
    }
}
} // namespace detail

// The one edge between a widget (or any QObject) and a task: `task` runs to its end whatever happens
// to `context`; `done(value)` (`done()` for a Task<void>) runs only while `context` still lives. When
// the task throws, the failure is logged once under `what` and `failed()` runs instead (while
// `context` lives) - so a screen can unlock its buttons; `done` never sees a made-up value. Work
// that must go on after the screen is gone belongs in the task, never in `done`.
template <typename T, typename Done, typename Failed>
void runFor(QObject* context, QCoro::Task<T>&& task, Done done, const char* what, Failed failed)
{
    [[maybe_unused]] auto started =
        detail::runForLogged(QPointer<QObject>(context), std::move(task), std::move(done), std::move(failed), what);
}

template <typename T, typename Done>
void runFor(QObject* context, QCoro::Task<T>&& task, Done done, const char* what)
{
    runFor(context, std::move(task), std::move(done), what, [] {});
}

// Runs `task` to its end on a nested event loop and gives its result, rethrowing what it threw
// (QCoro 0.8's waitFor never returns when the task throws). For start-up steps that must finish
// before the main loop runs, and for tests; never inside a running screen.
template <typename T>
T waitForTask(QCoro::Task<T> task)
{
    std::optional<T> value;
    std::exception_ptr error;
    QCoro::waitFor([](QCoro::Task<T> t, std::optional<T>& v, std::exception_ptr& e) -> QCoro::Task<void> {
        try {
            v = co_await t;
        } catch (...) {
            e = std::current_exception();
        }
    }(std::move(task), value, error));
    if (error)
        std::rethrow_exception(error);
    return std::move(*value);
}

inline void waitForTask(QCoro::Task<void> task)
{
    std::exception_ptr error;
    QCoro::waitFor([](QCoro::Task<void> t, std::exception_ptr& e) -> QCoro::Task<void> {
        try {
            co_await t;
        } catch (...) {
            e = std::current_exception();
        }
    }(std::move(task), error));
    if (error)
        std::rethrow_exception(error);
}

// Runs `action` on a later turn of the loop, unless `context` is destroyed first: for a callback that
// fires from inside a widget the action is about to delete (a panel reporting its payment, a tile
// replacing its own page).
void onNextTurn(QObject* context, std::function<void()> action);
