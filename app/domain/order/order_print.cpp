#include "domain/order/order_print.h"

#include "core/hardware/printer_channel.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"

QCoro::Task<std::optional<QJsonValue>> orderPrintToDevice(QString orderId)
{
    const QString path =
        apiPath({QStringLiteral("pos"), QStringLiteral("orders"), orderId, QStringLiteral("print-to-device")});
    co_return co_await baseApi().post(path);
}

QCoro::Task<void> printQrCode(QString text, QJsonObject order)
{
    PrintQrcodeArgs args;
    args.order = order;
    args.qrCode = text;
    args.deviceModel = configBox().get(QStringLiteral("MODEL")).toString();
    args.organization = configBox().get(QStringLiteral("organization"));
    co_await printer_channel::printQrcode(args);
}
