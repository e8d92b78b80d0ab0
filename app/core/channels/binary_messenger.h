#pragma once
// The process-wide messenger of platform channels: encoded messages travel between the app and a host
// (the Linux launcher, the Windows runner, the terminal simulator or a test) that plays the native side.
//
// Outbound channels: the host registers handlers with `setHostMessageHandler` and the app calls `send`.
// Inbound channels: the app registers handlers with `setMessageHandler` and the host calls `sendToApp`.
// A message is delivered on a later turn of the event loop, on the UI thread, to the handler registered
// at that moment; no handler there gives no reply (std::nullopt), which is what a desktop always gets.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <coroutine>
#include <functional>
#include <optional>

class BinaryMessenger : public QObject
{
    Q_OBJECT
public:
    using Reply = std::optional<QByteArray>;
    // Receives its own copy of the message; answers the reply bytes, or nothing for "not handled".
    using MessageHandler = std::function<QCoro::Task<Reply>(QByteArray message)>;

    static BinaryMessenger& instance();

    // App -> host.
    QCoro::Task<Reply> send(QString channel, QByteArray message);
    // Host -> app.
    QCoro::Task<Reply> sendToApp(QString channel, QByteArray message);

    // The app's side of an inbound channel; an empty handler removes it.
    void setMessageHandler(const QString& channel, MessageHandler handler);
    // The host's side of an outbound channel; an empty handler removes it.
    void setHostMessageHandler(const QString& channel, MessageHandler handler);

    bool hasMessageHandler(const QString& channel) const { return m_app.contains(channel); }
    bool hasHostMessageHandler(const QString& channel) const { return m_host.contains(channel); }
    // Tests leave no native side behind them.
    void clearHostMessageHandlers() { m_host.clear(); }

private:
    BinaryMessenger() = default;
    QCoro::Task<Reply> deliver(bool toHost, QString channel, QByteArray message);

    QHash<QString, MessageHandler> m_app;
    QHash<QString, MessageHandler> m_host;
};

inline BinaryMessenger& binaryMessenger() { return BinaryMessenger::instance(); }

// `co_await NextTurn{context}` resumes the coroutine from the event loop, after what is queued now.
struct NextTurn
{
    QObject* context;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const
    {
        QMetaObject::invokeMethod(
            context, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};
