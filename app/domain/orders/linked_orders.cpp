#include "domain/orders/linked_orders.h"
#include "domain/orders/order_listing.h"

#include "core/colors.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_print.h"
#include "domain/order/order_requests.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

QString idOf(const QJsonValue& record) { return getInString(record, u"_id"); }

// The instant of a record's "created_on"; invalid when it is missing or not a date-time.
QDateTime createdOn(const QJsonValue& record) { return instantOf(getIn(record, u"created_on")).value_or(QDateTime()); }

} // namespace

QJsonArray sortedByCreation(QJsonArray orders)
{
    struct Entry
    {
        QDateTime at;
        QJsonValue order;
    };
    std::vector<Entry> entries;
    entries.reserve(size_t(orders.size()));
    for (const QJsonValue& order : std::as_const(orders))
        entries.push_back({createdOn(order), order});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at.isValid() && b.at.isValid() && a.at < b.at; });
    QJsonArray sorted;
    for (const Entry& entry : entries)
        sorted.append(entry.order);
    return sorted;
}

QCoro::Task<QJsonObject> orderWithOwnLeftToPay(QJsonObject order)
{
    if (!order.contains(u"leftToPay"_s)) {
        const QString id = idOf(order);
        std::optional<QJsonObject> fetched;
        if (!id.isEmpty())
            fetched = co_await fetchOrder(id, false);
        if (fetched) {
            order.insert(u"leftToPay"_s, fetched->value(u"leftToPay"_s));
            order.insert(u"leftToPayFormatted"_s, fetched->value(u"leftToPayFormatted"_s));
            if (!order.contains(u"link_orders"_s))
                order.insert(u"link_orders"_s, fetched->value(u"link_orders"_s));
        }
    }
    order.insert(u"leftToPay"_s, centsOf(order.value(u"leftToPay"_s)));
    const QJsonValue formatted = getIn(order, u"leftToPayFormatted", QJsonValue());
    order.insert(u"leftToPayFormatted"_s,
                 formatted.isNull() || formatted.isUndefined() ? u"0"_s : jsonToText(formatted));
    co_return order;
}

QCoro::Task<LinkOrdersResult> loadLinkOrders(QJsonObject order)
{
    LinkOrdersResult result;
    QJsonObject given = co_await orderWithOwnLeftToPay(std::move(order));
    const QString origin = getInString(given, u"origin");
    const bool isMain = origin.isEmpty() || origin == u"main";
    const QString mainId = isMain ? QString() : getInString(given, u"origin_order");
    QJsonArray others;
    if (isMain)
        result.main = given;
    else
        others.append(given);

    const QJsonArray links = getIn(given, u"link_orders", QJsonArray()).toArray();
    for (const QJsonValue& link : links) {
        const QString id = idOf(link);
        if (id.isEmpty())
            continue;
        // One after the other: the family is small and the server sees the views' fetches in order.
        const QString path = apiPath({u"pos"_s, u"orders"_s, id, u"fetch"_s});
        const std::optional<QJsonValue> answer = co_await baseApi().get(path);
        if (!ServerAnswer(answer).accepted())
            continue;
        std::optional<QJsonObject> fetched = orderFromFetchAnswer(*answer, false);
        if (!fetched)
            continue;
        if (!isMain && id == mainId)
            result.main = std::move(*fetched);
        else
            others.append(*fetched);
    }
    result.others = sortedByCreation(std::move(others));
    co_return result;
}

QCoro::Task<bool> addLinkOrder(QString orderId)
{
    // The new linked order goes under the order the view shows, not whichever order happens to be
    // current.
    if (!orderId.isEmpty() && currentOrderId() != orderId)
        co_await fetchOrder(orderId);
    bool made = false;
    if (!orderId.isEmpty() && currentOrderId() == orderId) {
        const std::optional<QJsonValue> answer = co_await createSubOrder();
        const ServerAnswer read(answer);
        made = acceptedElseBanner(read, banner_colors::redAccent) && currentOrderId() != orderId;
    }
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return made;
}

// Both open their route only when the fetch gave the order: a failed fetch keeps the previous current
// order, and the route would open on it.
QCoro::Task<void> showOrderFromCard(QString orderId) { co_await openListedOrder(std::move(orderId)); }

QCoro::Task<void> showPaymentsFromCard(QString orderId) { co_await openListedOrderPayments(std::move(orderId)); }

QCoro::Task<bool> validatePreparationFromCard(QString orderId)
{
    const std::optional<QJsonValue> answer = co_await orderValidatePreparation(orderId);
    if (!answer)
        co_return false;
    alertBanner(i18n(u"general.update_done"_s), banner_colors::green600);
    eventBus().fire(SocketIoOrderEvents{});
    co_return true;
}

QCoro::Task<bool> sendOrderToPreparation(QString orderId)
{
    const std::optional<QJsonValue> answer = co_await orderPrintToDevice(orderId);
    if (!answer)
        co_return false;
    alertBanner(i18n(u"general.update_done"_s), banner_colors::green600);
    eventBus().fire(SocketIoOrderEvents{});
    co_return true;
}
