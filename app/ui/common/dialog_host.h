#pragma once
// Opening dialogs over the main window and waiting for them to close, without a nested event loop:
//
//     auto* dialog = new SuperDialog(options, hostWindow());
//     const int result = co_await showDialog(dialog);
//
// A dialog that answers declares its answer as a signal `answered(const Answer&)`, emits it once and
// closes; the opener awaits the answer, nothing when the dialog closed without one:
//
//     const std::optional<QJsonObject> discount = co_await ui::ask(new DialogOrderDiscount(title, hostWindow()));
//
// A dialog whose answer is what it shows as it is accepted (a field, a picked date) is read then:
//
//     const std::optional<QString> code = co_await ui::ask(dialog, [field] { return field->text(); });

#include <QCoroTask>
#include <QDialog>
#include <QMetaObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>

class QWidget;

// The window dialogs open over: the active window (a dialog shown as a window of its own included) when there is one,
// otherwise the first visible main window, otherwise the first visible top-level widget.
QWidget* hostWindow();

namespace detail {

// Awaits `object`'s `finished(int)` signal. An object destroyed before it finished resumes the waiter
// with QDialog::Rejected instead of leaving it suspended for ever.
template <typename T>
class FinishedAwaiter
{
public:
    FinishedAwaiter(T* object, void (T::*finished)(int)) : m_object(object), m_finished(finished) {}

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        auto state = std::make_shared<State>();
        auto resume = [this, state, handle](int result) {
            if (state->done)
                return;
            state->done = true;
            QObject::disconnect(state->finished);
            QObject::disconnect(state->destroyed);
            m_result = result;
            handle.resume();
        };
        state->finished = QObject::connect(m_object.data(), m_finished, m_object.data(), resume);
        state->destroyed =
            QObject::connect(m_object.data(), &QObject::destroyed, [resume] { resume(QDialog::Rejected); });
    }

    int await_resume() const noexcept { return m_result; }

private:
    struct State
    {
        bool done = false;
        QMetaObject::Connection finished;
        QMetaObject::Connection destroyed;
    };

    QPointer<T> m_object;
    void (T::*m_finished)(int);
    int m_result = QDialog::Rejected;
};

} // namespace detail

// Completes with the value `object` finishes with (its `finished(int)` signal).
template <typename T>
detail::FinishedAwaiter<T> finishedOf(T* object, void (T::*finished)(int))
{
    return detail::FinishedAwaiter<T>(object, finished);
}

// Puts `dialog` on the dim layer of its parent's window (ui/common/dialog_layer.h), over the dialogs
// already open there; a dialog without a window to host it opens as a window-modal window of its own.
void showOnLayer(QWidget* dialog);

// Opens the dialog on the window's dim layer (it is deleted once closed) and completes with its result
// code when it closes.
QCoro::Task<int> showDialog(QDialog* dialog);

namespace ui {

namespace detail {
template <typename Signal>
struct SignalArgument;
template <typename Object, typename Arg>
struct SignalArgument<void (Object::*)(Arg)>
{
    using type = std::remove_cvref_t<Arg>;
};
} // namespace detail

// The answer a dialog declares with its `answered(const Answer&)` signal.
template <typename Dialog>
using AnswerOf = typename detail::SignalArgument<decltype(&Dialog::answered)>::type;

// Opens `dialog` with showDialog() and completes once it has closed: with the answer it emitted, or
// nothing when it closed without one. A null dialog (a model without a layout) opens nothing.
template <typename Dialog>
QCoro::Task<std::optional<AnswerOf<Dialog>>> ask(Dialog* dialog)
{
    std::optional<AnswerOf<Dialog>> answer;
    if (!dialog)
        co_return answer;
    const QMetaObject::Connection taken = QObject::connect(
        dialog, &Dialog::answered, dialog, [&answer](const AnswerOf<Dialog>& value) { answer = value; });
    co_await showDialog(dialog);
    // The dialog is only deleted later: nothing it emits from now on may reach the finished frame.
    QObject::disconnect(taken);
    co_return answer;
}

// Opens `dialog` with showDialog() and completes once it has closed: with `read()` taken as it was
// accepted, or nothing when it closed otherwise. A null dialog opens nothing.
template <typename Read>
QCoro::Task<std::optional<std::invoke_result_t<Read>>> ask(QDialog* dialog, Read read)
{
    std::optional<std::invoke_result_t<Read>> answer;
    if (!dialog)
        co_return answer;
    const QMetaObject::Connection taken =
        QObject::connect(dialog, &QDialog::accepted, dialog, [&answer, read] { answer = read(); });
    co_await showDialog(dialog);
    QObject::disconnect(taken);
    co_return answer;
}

} // namespace ui
