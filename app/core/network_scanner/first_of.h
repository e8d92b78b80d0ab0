#pragma once
// Waiting for the first of several things (a signal, a time-out, a cancellation) to happen:
//
//     FirstOf<bool> waiter;
//     auto finish = waiter.finisher();
//     connect(socket, &QTcpSocket::connected, socket, [finish] { finish(true); });
//     QTimer::singleShot(500ms, socket, [finish] { finish(false); });
//     const bool connected = co_await waiter;
//
// Only the first call of `finish` counts; later ones (a time-out after the answer) do nothing, even
// once the waiter is gone. The coroutine resumes on a later turn of the loop, never inside the signal
// that finished it. (QCoro's own signal awaiter queues one resumption per emission, so a signal sent
// twice before the first resumption resumes a finished waiter.)

#include <QTimer>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

template <typename T>
class FirstOf
{
public:
    bool await_ready() const noexcept { return m_state->value.has_value(); }
    void await_suspend(std::coroutine_handle<> handle) { m_state->handle = handle; }
    T await_resume() const { return *m_state->value; }

    std::function<void(T)> finisher() const
    {
        return [state = m_state](T value) {
            if (state->value)
                return;
            state->value = std::move(value);
            QTimer::singleShot(0, [state] {
                if (state->handle)
                    std::exchange(state->handle, nullptr).resume();
            });
        };
    }

private:
    struct State
    {
        std::coroutine_handle<> handle;
        std::optional<T> value;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
