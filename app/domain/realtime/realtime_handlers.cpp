#include "domain/realtime/realtime_handlers.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/printer_channel.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/realtime/socket_io_helper.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/kiosk_link.h"
#include "domain/lookups.h"
#include "domain/order/acts_in_doubt.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_print.h"
#include "domain/payment/followed_payments.h"
#include "domain/realtime/button_sound.h"
#include "domain/settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

Q_LOGGING_CATEGORY(lcRealtime, "pos.realtime")

using Device = std::shared_ptr<DeviceClient>;

const QString kAddLines = QStringLiteral("order:add-lines");
const QString kStatusUpdated = QStringLiteral("order:status:updated");
const QString kLinesUpdated = QStringLiteral("order:lines:updated");
const QString kBookingUpdated = QStringLiteral("booking:updated");
const QString kRedirect = QStringLiteral(":order:redirect");
const QString kPrintLines = QStringLiteral(":print-lines");
const QString kFirstAddLines = QStringLiteral(":order:first-add-lines");

// Redirects are numbered: when two come close together, only the newest may open the order screen,
// whichever fetch answers last.
quint64 g_redirectGeneration = 0;

QString serialNumber() { return configBox().get(QStringLiteral("SN")).toString(); }

std::optional<QString> orderIdOrIgnore(const QString& event, const QJsonValue& payload)
{
    std::optional<QString> orderId = pushedOrderId(payload);
    if (!orderId) {
        qCWarning(lcRealtime) << "push" << event << "without a usable orderId: ignored";
        pushLog(QStringLiteral("DEBUG-POS: REALTIME PUSH IGNORED"),
                QJsonObject{{QStringLiteral("event"), event}, {QStringLiteral("reason"), QStringLiteral("orderId")}});
    }
    return orderId;
}

// The present time as the tickets print it: the locale's date, then its hours and minutes.
QString ticketDateTime()
{
    const QDateTime now = appclock::now();
    return formatSkeleton(now, u"yMd") + u' ' + formatSkeleton(now, u"Hm");
}

// GET /orders/<id> with the connection's device client; a failure is reported by the client and
// thrown, which ends the handler.
QCoro::Task<QJsonObject> fetchRawOrder(Device device, QString orderId)
{
    const QString path = apiPath({QStringLiteral("orders"), orderId});
    const QJsonValue answer = co_await device->get(path);
    const QJsonValue order = getIn(answer, u"order", QJsonValue());
    if (!order.isObject())
        throw std::runtime_error("the order answer holds no order");
    co_return order.toObject();
}

QCoro::Task<void> fetchAndPrintLines(Device device, QString orderId, QJsonValue groupUuids)
{
    QJsonObject order = co_await fetchRawOrder(device, orderId);
    QJsonArray toParse;
    for (const QJsonValue& line : order.value(QStringLiteral("lines")).toArray()) {
        if (!isDiscountLine(line))
            toParse.append(line);
    }
    order = parseOrderLines(std::move(order), toParse);

    PrintOrderLinesArgs args;
    args.serialNumber = serialNumber();
    args.deviceModel = configBox().get(QStringLiteral("MODEL")).toString();
    args.order = order;
    args.customerName = getInString(order, u"customer.user.name.full");
    args.nowDateTime = ticketDateTime();
    args.groupUUIDS = groupUuids;
    co_await printer_channel::printOrderLines(args);
}

// "groupUuids" of a push, or `fallback` when the push has none.
QJsonValue groupUuidsOf(const QJsonValue& payload, const QJsonValue& fallback)
{
    const QJsonValue value = payload.toObject().value(QStringLiteral("groupUuids"));
    return value.isUndefined() || value.isNull() ? fallback : value;
}

QCoro::Task<void> onOrderChanged(bool bookingToo)
{
    eventBus().fire(SocketIoOrderEvents{});
    if (bookingToo)
        eventBus().fire(SocketIoBookingEvents{});
    co_await readOrderOnScreenInDoubt();
}

QCoro::Task<void> onAddLines(QJsonValue payload, Device device)
{
    eventBus().fire(SocketIoOrderEvents{});
    const QString serial = serialNumber();
    const QJsonValue target = payload.toObject().value(QStringLiteral("serial_number"));
    if (serial.isEmpty() || !target.isString() || target.toString() != serial)
        co_return;
    const std::optional<QString> orderId = orderIdOrIgnore(kAddLines, payload);
    if (!orderId)
        co_return;
    playButtonSound();
    co_await fetchAndPrintLines(device, *orderId, groupUuidsOf(payload, QJsonValue(QString())));
}

QCoro::Task<void> onPrintLines(QJsonValue payload, Device device)
{
    eventBus().fire(SocketIoOrderEvents{});
    playButtonSound();
    const std::optional<QString> orderId = orderIdOrIgnore(serialNumber() + kPrintLines, payload);
    if (!orderId)
        co_return;
    co_await fetchAndPrintLines(device, *orderId, groupUuidsOf(payload, QJsonArray()));
}

QCoro::Task<void> onRedirect(QJsonValue payload);

// A card payment this till follows keeps its screen: its wait, its terminal's time-out question and
// its outcome must still come, naming its own order. The pushed order opens once it has ended (the
// newest push only), and the cashier is told that it waits.
void holdRedirect(const QJsonValue& payload, const QString& orderId)
{
    const quint64 generation = ++g_redirectGeneration;
    pushLog(QStringLiteral("POS: Commande reçue pendant un paiement par carte"),
            QJsonObject{{QStringLiteral("orderId"), orderId}});
    alertBanner(i18n(QStringLiteral("payment.terminal_outcome.order_waiting")), banner_colors::green600);
    afterFollowedCardPayments([payload, generation] {
        if (generation == g_redirectGeneration)
            fireAndForget(onRedirect(payload), "realtime: order:redirect held");
    });
}

QCoro::Task<void> onRedirect(QJsonValue payload)
{
    // Someone is logging in: nobody is there to see the order.
    if (uiServices().currentRoute().contains(u"login"))
        co_return;
    const std::optional<QString> orderId = orderIdOrIgnore(serialNumber() + kRedirect, payload);
    if (!orderId)
        co_return;
    if (cardPaymentFollowed()) {
        holdRedirect(payload, *orderId);
        co_return;
    }
    const quint64 generation = ++g_redirectGeneration;
    const std::optional<QJsonObject> order = co_await fetchOrder(*orderId);
    // A failed fetch leaves the previous order in the boxes: opening the order screen now would show
    // it as if it were the one sent. The failure is already on screen.
    if (!order || generation != g_redirectGeneration)
        co_return;
    co_await reloadProductsStock();
    if (generation != g_redirectGeneration)
        co_return;
    uiServices().navigate(routes::order);
}

QCoro::Task<void> onFirstAddLines(QJsonValue payload, Device device)
{
    if (!settings::centralPrinterEnabled())
        co_return;
    const std::optional<QString> orderId = orderIdOrIgnore(serialNumber() + kFirstAddLines, payload);
    if (!orderId)
        co_return;
    const QJsonObject order = co_await fetchRawOrder(device, *orderId);
    const QString link = orderKioskLink(order);
    co_await printQrCode(link, order);
}

} // namespace

std::optional<QString> pushedOrderId(const QJsonValue& payload)
{
    const QJsonValue id = payload.toObject().value(QStringLiteral("orderId"));
    if (id.isString()) {
        if (id.toString().isEmpty())
            return std::nullopt;
        return id.toString();
    }
    if (id.isDouble()) {
        const double number = id.toDouble();
        // Ids are whole numbers; anything else would be written with a point or an exponent.
        if (!std::isfinite(number) || number != std::trunc(number) || std::abs(number) > 9007199254740992.0)
            return std::nullopt;
        return QString::number(static_cast<qint64>(number));
    }
    return std::nullopt;
}

QStringList realtimeEventNames(const QString& serial)
{
    return {kAddLines,          kStatusUpdated,       kLinesUpdated,          kBookingUpdated,
            serial + kRedirect, serial + kPrintLines, serial + kFirstAddLines};
}

void registerRealtimeHandlers(SocketIoClient& client)
{
    // One device client for every handler of this connection, made from the config box as it is now.
    const Device device = std::make_shared<DeviceClient>(getDioDevice());
    const QString serial = serialNumber();

    client.on(kAddLines, [device](const QJsonValue& data) {
        fireAndForget(onAddLines(data, device), "realtime: order:add-lines");
    });
    client.on(kStatusUpdated,
              [](const QJsonValue&) { fireAndForget(onOrderChanged(false), "realtime: order:status:updated"); });
    client.on(kLinesUpdated,
              [](const QJsonValue&) { fireAndForget(onOrderChanged(false), "realtime: order:lines:updated"); });
    client.on(kBookingUpdated,
              [](const QJsonValue&) { fireAndForget(onOrderChanged(true), "realtime: booking:updated"); });
    client.on(serial + kRedirect,
              [](const QJsonValue& data) { fireAndForget(onRedirect(data), "realtime: order:redirect"); });
    client.on(serial + kPrintLines,
              [device](const QJsonValue& data) { fireAndForget(onPrintLines(data, device), "realtime: print-lines"); });
    client.on(serial + kFirstAddLines, [device](const QJsonValue& data) {
        fireAndForget(onFirstAddLines(data, device), "realtime: order:first-add-lines");
    });
}

QCoro::Task<void> initSocketIo() { co_await SocketIoHelper::instance().initSocketIo(registerRealtimeHandlers); }
