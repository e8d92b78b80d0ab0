#include "core/channels/method_channel.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcMessenger)

namespace {

QCoro::Task<BinaryMessenger::Reply> answerCall(MethodChannel::MethodCallHandler handler, QString channel,
                                               QByteArray message)
{
    MethodCall call;
    try {
        call = StandardMethodCodec::decodeMethodCall(message);
    } catch (const CodecError& e) {
        co_return StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("malformed_call"),
                                                           QString::fromUtf8(e.what()));
    }

    // The reply is built outside the handlers so that its own failures (a result with no encoding)
    // become error replies too.
    QVariant result;
    std::optional<QByteArray> error;
    try {
        result = co_await handler(call);
    } catch (const PlatformError& e) {
        error = StandardMethodCodec::encodeErrorEnvelope(e.code, e.message, e.details);
    } catch (const MissingPlugin&) {
        co_return std::nullopt;
    } catch (const std::exception& e) {
        qCWarning(lcMessenger) << "method" << call.method << "on" << channel << "failed:" << e.what();
        error = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("error"), QString::fromUtf8(e.what()));
    } catch (...) {
        error = StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("error"), QStringLiteral("unknown failure"));
    }
    if (error)
        co_return *error;
    try {
        co_return StandardMethodCodec::encodeSuccessEnvelope(result);
    } catch (const CodecError& e) {
        co_return StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("unencodable_result"),
                                                           QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    const QByteArray message = StandardMethodCodec::encodeMethodCall(method, arguments);
    // Copies: the channel object may be gone when the answer comes.
    const QString channel = m_name;
    auto& messenger = binaryMessenger();
    // Two statements on purpose: GCC 12 destroys the result too early when both co_awaits sit in one
    // conditional expression.
    BinaryMessenger::Reply reply;
    if (m_side == Side::App)
        reply = co_await messenger.send(channel, message);
    else
        reply = co_await messenger.sendToApp(channel, message);
    // An empty reply is how the native embeddings say "no handler for this method" (they read it so
    // themselves), not a broken envelope.
    if (!reply || reply->isEmpty())
        throw MissingPlugin(channel, method);
    try {
        co_return StandardMethodCodec::decodeEnvelope(*reply);
    } catch (const CodecError& e) {
        // Callers expect channel failures as PlatformError or MissingPlugin only.
        throw PlatformError(QStringLiteral("malformed_reply"), QString::fromUtf8(e.what()));
    }
}

QCoro::Task<QJsonValue> MethodChannel::invokeJson(QString method, QJsonValue arguments) const
{
    const QVariant result = co_await invokeMethod(std::move(method), QVariant::fromValue(arguments));
    co_return variantToJson(result);
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler) const
{
    BinaryMessenger::MessageHandler messageHandler;
    if (handler) {
        messageHandler = [handler = std::move(handler), channel = m_name](QByteArray message) {
            return answerCall(handler, channel, std::move(message));
        };
    }
    if (m_side == Side::App)
        binaryMessenger().setMessageHandler(m_name, std::move(messageHandler));
    else
        binaryMessenger().setHostMessageHandler(m_name, std::move(messageHandler));
}

#define POS_CHANNEL(fn, constant)                                                                                      \
    const MethodChannel& fn()                                                                                          \
    {                                                                                                                  \
        static const MethodChannel channel(constant);                                                                  \
        return channel;                                                                                                \
    }
POS_CHANNEL(methodChannelPrinter, channels::kPrinter)
POS_CHANNEL(methodChannelNepting, channels::kNepting)
POS_CHANNEL(methodChannelDisplayManager, channels::kDisplayManager)
POS_CHANNEL(methodChannelCashDrawer, channels::kCashDrawer)
POS_CHANNEL(methodChannelScanner, channels::kScanner)
POS_CHANNEL(methodChannelSystem, channels::kSystem)
POS_CHANNEL(methodChannelFlutterNepting, channels::kFlutterNepting)
POS_CHANNEL(methodChannelFlutterHardware, channels::kFlutterHardware)
POS_CHANNEL(methodChannelFlutterBarcodeScan, channels::kFlutterBarcodeScan)
#undef POS_CHANNEL
