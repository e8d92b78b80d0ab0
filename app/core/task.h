#pragma once
// Fire-and-forget tasks go through here, so that a failure is logged instead of vanishing.

#include <QCoroTask>

#include <exception>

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
