#pragma once
// The day's orders as the order list shows them: the listing request with its filters, the entries
// each layout keeps, and the opening of a listed order. Nothing of it is stored: the list is asked
// again each time the screen opens or a filter changes.

#include "core/device.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

// The large layout's filters. The three switches start from organisation settings.
struct OrderListFilters
{
    bool todayDate = true;     // only orders dated today ("date")
    bool todayPlayDate = true; // only orders played today ("play_date")
    bool own = true;           // only orders of this terminal ("pos_serial_number")
    QString status = QStringLiteral("all");

    // The filter button shows a filter at work: a switch on, or a status chosen.
    bool active() const { return todayDate || todayPlayDate || own || status != u"all"; }
    bool operator==(const OrderListFilters&) const = default;
};

// The switches from the config box's `posFilterTodayOrderDate`, `posFilterTodayOrder` and
// `posFilterOwnOrder` (each on when missing); status "all".
OrderListFilters orderListFiltersFromSettings();

// The status filter's choices, in the order offered.
const QStringList& orderListStatusChoices();

// The query of the listing. Phone: "date" (today) and "limit" 100, nothing else. Large: "date" unless
// its switch is off, "play_date" (today) with its switch, "pos_serial_number" (`serial`) with its switch,
// "status" unless "all", and "limit" 100. Days are "yyyy-MM-dd" with Western digits.
QJsonObject orderListingQuery(Layout layout, const OrderListFilters& filters, QDate today, const QString& serial);

// The entries a layout shows from a listing answer, in the server's order: "pending", "on-hold" and
// "completed" (the large layout also "failed"), plus the status chosen in the filter so that choosing
// "refunded" or "cancelled" shows those orders. No answer or no "orders": nothing.
QJsonArray keptOrderEntries(const QJsonValue& answer, Layout layout, const QString& chosenStatus = QString());

// GET /pos/orders/listing with `query`; the answer, or nothing when the request failed (reported).
QCoro::Task<std::optional<QJsonValue>> requestOrderListing(QJsonObject query);

// Opens a listed order: fetches it as the current order, reloads the products' stock and opens
// "/order" as the only screen. When the fetch gives no order (already reported), nothing else happens
// and the list stays. Gives whether the order was opened.
QCoro::Task<bool> openListedOrder(QString orderId);
// The same for its payments: fetched as the current order, then "/order-payments"; nothing else when
// the fetch gives no order.
QCoro::Task<bool> openListedOrderPayments(QString orderId);
