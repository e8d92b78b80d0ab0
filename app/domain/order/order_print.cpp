#include "domain/order/order_print.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/settings.h"

namespace {

using namespace Qt::StringLiterals;

bool dueForPrinting(const QJsonValue& line)
{
    return getIn(line, u"pos_picked_up_later") == QJsonValue(true)
           && getIn(line, u"pos_is_printed") != QJsonValue(true);
}

QString configText(const QString& key)
{
    const QJsonValue value = configBox().get(key);
    return value.isString() ? value.toString() : QString();
}

QString poolPath(const QString& document) { return apiPath({u"pool-printers"_s, printerReference(), document}); }

// The order `orderId` with its display lines: the current order from the box, any other one
// fetched for the occasion (the boxes keep the current order).
QCoro::Task<std::optional<QJsonObject>> namedOrder(QString orderId)
{
    if (orderBox().get(u"id"_s) == QJsonValue(orderId)) {
        const QJsonValue current = orderBox().get(u"order"_s);
        co_return current.isObject() ? current.toObject() : QJsonObject();
    }
    co_return co_await fetchOrder(orderId, false);
}

} // namespace

QJsonArray linesToPrintLater(const QJsonValue& displayLines)
{
    QJsonArray lines;
    for (const QJsonValue& line : displayLines.toArray()) {
        const QJsonValue subLines = getIn(line, u"sub_lines", QJsonArray());
        if (getIn(line, u"is_package") == QJsonValue(true)) {
            for (const QJsonValue& sub : subLines.toArray())
                if (dueForPrinting(sub))
                    lines.append(sub);
        } else if (dueForPrinting(line)) {
            lines.append(line);
        }
    }
    return lines;
}

QCoro::Task<std::optional<QJsonValue>> orderPrintToDevice(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const std::optional<QJsonObject> order = co_await namedOrder(orderId);
    // Without the order's lines nothing can be printed: posting now would mark them printed.
    if (!order)
        co_return std::nullopt;

    const QJsonArray lines = linesToPrintLater(order->value(u"lines"_s));
    if (!lines.isEmpty()) {
        const QString status = co_await checkPrinterStatus();
        if (!status.contains(u"Success"_s)) {
            alertBanner(i18n(u"printing.printer_not_ready"_s, {{u"status"_s, status}}), banner_colors::red);
            co_return std::nullopt;
        }
        if (isApiPrinter()) {
            const QJsonObject body{{u"order"_s, orderId}, {u"lines"_s, lines}};
            const std::optional<QJsonValue> pooled =
                co_await baseApi().post(poolPath(u"print-lines-preparations-later"_s), body);
            if (const ServerAnswer reply(pooled); !reply.arrived() || reply.refused()) {
                if (pooled)
                    alertBanner(getInString(*pooled, u"error"), banner_colors::red);
                co_return std::nullopt;
            }
        } else {
            const QDateTime now = appclock::now();
            PrintOrderLinesPickUpLaterArgs args;
            args.order = *order;
            args.serialNumber = configText(u"SN"_s);
            args.deviceModel = configText(u"MODEL"_s);
            args.lines = lines;
            args.nowDateTime = formatSkeleton(now, u"yMd") + u' ' + formatSkeleton(now, u"jm");
            args.customerName = getInString(*order, u"customer.user.name.full");
            co_await printer_channel::printOrderLinesPickUpLater(args);
        }
    }

    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"print-to-device"_s});
    co_return co_await baseApi().post(path, QJsonObject());
}

QCoro::Task<void> printQrCode(QString text, QJsonObject order)
{
    const QJsonValue organization = settings::organization();
    const QString model = configText(u"MODEL"_s);
    PrintTaskQueue::PrintTask task = [text, order, organization, model]() -> QCoro::Task<void> {
        // The printer is chosen now: its settings may have changed while the ticket waited.
        if (isApiPrinter()) {
            const QJsonObject body{{u"order"_s, order.value(u"_id"_s)}, {u"qrCode"_s, text}};
            co_await baseApi().post(poolPath(u"print-qrcode"_s), body);
            co_return;
        }
        PrintQrcodeArgs args;
        args.order = order;
        args.qrCode = text;
        args.deviceModel = model;
        args.organization = organization;
        co_await printer_channel::printQrcode(args);
    };
    co_await PrintTaskQueue::instance().addPrintTask(text, std::move(task));
}
