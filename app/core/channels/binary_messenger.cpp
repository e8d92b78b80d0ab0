#include "core/channels/binary_messenger.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcMessenger, "pos.channels")

BinaryMessenger& BinaryMessenger::instance()
{
    static BinaryMessenger messenger;
    return messenger;
}

QCoro::Task<BinaryMessenger::Reply> BinaryMessenger::send(QString channel, QByteArray message)
{
    return deliver(true, std::move(channel), std::move(message));
}

QCoro::Task<BinaryMessenger::Reply> BinaryMessenger::sendToApp(QString channel, QByteArray message)
{
    return deliver(false, std::move(channel), std::move(message));
}

QCoro::Task<BinaryMessenger::Reply> BinaryMessenger::deliver(bool toHost, QString channel, QByteArray message)
{
    // The sender may change its buffer as soon as it returns; the receiver gets bytes of its own.
    message.detach();
    co_await NextTurn{this};

    const auto& handlers = toHost ? m_host : m_app;
    const auto it = handlers.constFind(channel);
    if (it == handlers.constEnd())
        co_return std::nullopt;
    // A copy: the handler may replace itself (or be removed) while its answer is pending.
    const MessageHandler handler = it.value();
    try {
        co_return co_await handler(std::move(message));
    } catch (const std::exception& e) {
        // As on the native side, a handler that breaks leaves the sender with no reply.
        qCWarning(lcMessenger) << "handler of" << channel << "failed:" << e.what();
    } catch (...) {
        qCWarning(lcMessenger) << "handler of" << channel << "failed";
    }
    co_return std::nullopt;
}

void BinaryMessenger::setMessageHandler(const QString& channel, MessageHandler handler)
{
    if (handler)
        m_app.insert(channel, std::move(handler));
    else
        m_app.remove(channel);
}

void BinaryMessenger::setHostMessageHandler(const QString& channel, MessageHandler handler)
{
    if (handler)
        m_host.insert(channel, std::move(handler));
    else
        m_host.remove(channel);
}
