#pragma once
// Fire-and-forget tasks go through here, so that a failure is logged instead of vanishing.

#include <QCoroTask>

#include <exception>
#include <optional>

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
