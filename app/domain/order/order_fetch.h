#pragma once
// The current order: fetched from the server into the order and payments boxes. `fetchOrder` and
// `clearOrderData` are the only writers of those two boxes. Each writes all of its keys (and empties
// the cart when the current order changes) in one go and only then lets the boxes announce `changed`,
// so a screen rebuilding on that signal never sees one order's id with another's lines or totals.
//
// The order box holds "id", "order" (the order with its display lines, see order_lines.h),
// "invoices", "coupons" and "tickets"; the payments box holds "list" (the payments) and the totals
// "leftToPay", "alreadyPaid", "alreadyLinkPaid", "leftLinkToPay", "totalLinkAmountCharged" (cents)
// with their "…Formatted" texts. "leftToPay" and "alreadyPaid" are kept as the server sent them (null
// when absent), so that the screens tell a figure in whole cents from one they cannot read
// (payment/shown_money.h); `centsOf` reads them as it read the converted figure.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// Fetches the order `orderId` (GET /pos/orders/<id>/fetch) and gives it back with its display lines
// in "lines", its discount lines in "lines_discount", and "link_orders", "leftToPay",
// "leftToPayFormatted" from the answer.
//
// With `store` (the default) the order becomes the current order: the order and payments boxes are
// replaced, all at once, when the answer holds an order. The cart is emptied with them when the order
// fetched is not the one the order box held: a fetch of the current order keeps the lines not sent
// yet. Nothing is written before that, and nothing at all when the fetch fails (no answer, or no
// "order" in it): the boxes keep the order they held, and the caller gets nothing. When fetches
// overlap, only the one started last writes (an older answer arriving later is dropped and its caller
// gets nothing); a `clearOrderData` call also outdates the fetches started before it.
//
// Without `store` nothing is written; the order carries the answer's "invoices", "coupons" and
// "tickets" instead. An empty id sends no request and gives nothing.
QCoro::Task<std::optional<QJsonObject>> fetchOrder(QString orderId, bool store = true);

// A fetch as above, telling also whether the server's answer came and could be read: a fetch outdated
// by a newer one still read the server (the acts in doubt its answer shows are settled), though it
// gives no order.
struct FetchedOrder
{
    std::optional<QJsonObject> order;
    bool answered = false;
};
QCoro::Task<FetchedOrder> fetchOrderRead(QString orderId, bool store = true);

// Ends the current order: empties the order, cart and payments boxes.
QCoro::Task<void> clearOrderData();

// The order record built from a fetch answer (null answer or no "order": nothing); with `withSideLists`
// the answer's "invoices", "coupons" and "tickets" are put into it. Pure: used by fetchOrder and the
// benchmark.
std::optional<QJsonObject> orderFromFetchAnswer(const QJsonValue& answer, bool withSideLists);

// Writes a fetch answer and its parsed order as the current order, as fetchOrder does.
void storeCurrentOrder(const QString& orderId, const QJsonObject& order, const QJsonValue& answer);
