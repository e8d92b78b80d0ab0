#include "core/hardware/terminal_channels.h"

#include "core/channels/method_channel.h"

#include <QVariantMap>

namespace {

// The argument maps are built in plain functions: GCC 12 cannot keep an initializer list in a
// coroutine frame.
QCoro::Task<void> callNepting(QString method, QVariantMap arguments)
{
    co_await methodChannelNepting().invokeMethod(std::move(method), std::move(arguments));
}

// The terminal library has a test mode the app never uses.
const QVariant kIsProd = true;

QVariantMap singleArgument(const QString& key, const QVariant& value)
{
    QVariantMap map;
    map.insert(key, value);
    return map;
}

QCoro::Task<QVariant> invoke(const MethodChannel& channel, QString method, QVariantMap arguments)
{
    co_return co_await channel.invokeMethod(std::move(method), std::move(arguments));
}

} // namespace

namespace nepting_channel {

QCoro::Task<void> login(const QString& merchantCode, const QString& terminalInitType,
                        const std::optional<QString>& terminalIp)
{
    return callNepting(QStringLiteral("login"),
                       {{QStringLiteral("merchantCode"), merchantCode},
                        {QStringLiteral("terminalInitType"), terminalInitType},
                        {QStringLiteral("terminalIp"), terminalIp ? QVariant(*terminalIp) : QVariant()},
                        {QStringLiteral("isProd"), kIsProd}});
}

QCoro::Task<void> transaction(const NeptingTransactionArgs& a)
{
    QVariantMap arguments{{QStringLiteral("isProd"), kIsProd},
                          {QStringLiteral("token"), a.token},
                          {QStringLiteral("merchantCode"), a.merchantCode},
                          {QStringLiteral("merchantTransId"), a.merchantTransId},
                          {QStringLiteral("isCardPrint"), a.isCardPrint},
                          {QStringLiteral("isRefund"), a.isRefund},
                          {QStringLiteral("amount"), QString::number(a.amountCents)}};
    if (a.paymentMode)
        arguments.insert(QStringLiteral("paymentMode"), *a.paymentMode);
    return callNepting(QStringLiteral("transaction"), arguments);
}

QCoro::Task<void> closeCardprintTransaction(const NeptingCloseCardprintArgs& a)
{
    return callNepting(QStringLiteral("close_cardprint_transaction"),
                       {{QStringLiteral("isProd"), kIsProd},
                        {QStringLiteral("token"), a.token},
                        {QStringLiteral("merchantCode"), a.merchantCode},
                        {QStringLiteral("reservationId"), a.reservationId},
                        {QStringLiteral("merchantTransId"), a.merchantTransId},
                        {QStringLiteral("amount"), QString::number(a.amountCents)}});
}

QCoro::Task<void> reports(const QString& subMessage, const QString& token)
{
    return callNepting(QStringLiteral("reports"),
                       {{QStringLiteral("sub_message"), subMessage}, {QStringLiteral("token"), token}});
}

} // namespace nepting_channel

namespace cash_drawer_channel {
QCoro::Task<void> open() { co_await methodChannelCashDrawer().invokeMethod(QStringLiteral("open")); }
} // namespace cash_drawer_channel

namespace scanner_channel {
QCoro::Task<QString> launchScanner()
{
    auto call = invoke(methodChannelScanner(), QStringLiteral("launchScanner"),
                       singleArgument(QStringLiteral("type"), QStringLiteral("REAR")));
    const QVariant text = co_await std::move(call);
    co_return text.typeId() == QMetaType::QString ? text.toString() : QString();
}
} // namespace scanner_channel

namespace system_channel {
QCoro::Task<QString> getInfos(const QString& key)
{
    auto call = invoke(methodChannelSystem(), QStringLiteral("getInfos"), singleArgument(QStringLiteral("key"), key));
    const QVariant text = co_await std::move(call);
    co_return text.toString();
}
} // namespace system_channel
