#include "core/hardware/printer_channel.h"

#include "core/channels/method_channel.h"

namespace {

QCoro::Task<void> call(QString method, QVariantMap arguments)
{
    co_await methodChannelPrinter().invokeMethod(std::move(method), arguments);
}

// Records travel as they stand: the codec writes JSON values without a detour through QVariantMap.
QVariant json(const QJsonValue& value) { return QVariant::fromValue(value); }

} // namespace

namespace printer_channel {

QCoro::Task<void> init(const QString& name, const QString& connection, const QString& address)
{
    return call(QStringLiteral("init"), {{QStringLiteral("name"), name},
                                         {QStringLiteral("connection"), connection},
                                         {QStringLiteral("address"), address}});
}

QCoro::Task<QVariant> getPrinterStatus()
{
    co_return co_await methodChannelPrinter().invokeMethod(QStringLiteral("getPrinterStatus"));
}

QCoro::Task<void> print(const QVariantMap& document) { return call(QStringLiteral("print"), document); }

QCoro::Task<void> printReceipt(const QString& deviceModel, const QString& ticketData)
{
    return print({{QStringLiteral("deviceModel"), deviceModel}, {QStringLiteral("ticketData"), ticketData}});
}

QCoro::Task<void> printOrderLines(const PrintOrderLinesArgs& a)
{
    return call(QStringLiteral("print_order_lines"), {{QStringLiteral("serialNumber"), a.serialNumber},
                                                      {QStringLiteral("deviceModel"), a.deviceModel},
                                                      {QStringLiteral("order"), json(a.order)},
                                                      {QStringLiteral("customerName"), a.customerName},
                                                      {QStringLiteral("nowDateTime"), a.nowDateTime},
                                                      {QStringLiteral("groupUUIDS"), json(a.groupUUIDS)}});
}

QCoro::Task<void> printOrderLinesPickUpLater(const PrintOrderLinesPickUpLaterArgs& a)
{
    return call(QStringLiteral("print_order_lines_pick_up_later"), {{QStringLiteral("order"), json(a.order)},
                                                                    {QStringLiteral("serialNumber"), a.serialNumber},
                                                                    {QStringLiteral("deviceModel"), a.deviceModel},
                                                                    {QStringLiteral("lines"), json(a.lines)},
                                                                    {QStringLiteral("nowDateTime"), a.nowDateTime},
                                                                    {QStringLiteral("customerName"), a.customerName}});
}

QCoro::Task<void> printQrcode(const PrintQrcodeArgs& a)
{
    return call(QStringLiteral("print_qrcode"), {{QStringLiteral("order"), json(a.order)},
                                                 {QStringLiteral("qrCode"), a.qrCode},
                                                 {QStringLiteral("deviceModel"), a.deviceModel},
                                                 {QStringLiteral("organization"), json(a.organization)}});
}

QCoro::Task<void> printTicketData(const QString& ticket)
{
    return call(QStringLiteral("print_ticket_data"), {{QStringLiteral("ticket"), ticket}});
}

QCoro::Task<void> printXTicket(const PrintXTicketArgs& a)
{
    QVariantMap arguments{{QStringLiteral("nowDateTime"), a.nowDateTime},
                          {QStringLiteral("amountByMode"), json(a.amountByMode)},
                          {QStringLiteral("amountByProviders"), json(a.amountByProviders)},
                          {QStringLiteral("organization"), json(a.organization)},
                          {QStringLiteral("deviceModel"), a.deviceModel},
                          {QStringLiteral("accountName"), a.accountName}};
    if (a.groupByMode)
        arguments.insert(QStringLiteral("groupByMode"), json(*a.groupByMode));
    if (a.groupByProviders) {
        CodecMap byProvider;
        for (const auto& [provider, payments] : *a.groupByProviders)
            byProvider.entries.append({provider ? QVariant(*provider) : QVariant(), json(payments)});
        arguments.insert(QStringLiteral("groupByProviders"), QVariant::fromValue(byProvider));
    }
    return call(QStringLiteral("print_x_ticket"), arguments);
}

QCoro::Task<void> printLocationAmounts(const PrintLocationAmountsArgs& a)
{
    return call(QStringLiteral("print_location_amounts"), {{QStringLiteral("payments"), json(a.payments)},
                                                           {QStringLiteral("observations"), a.observations},
                                                           {QStringLiteral("nowDateTime"), a.nowDateTime},
                                                           {QStringLiteral("organization"), json(a.organization)}});
}

} // namespace printer_channel
