#pragma once
// The family of an order (its main order and linked orders) as the linked-orders views show it, the
// creation of a linked order from those views, and the actions of an order card.
//
// The views work on their own copy of the order they are given: nothing here writes into the
// caller's record, and the card of that order shows its own left to pay (the one its fetch gave),
// not the current order's, so a view opened on an order that is not the current one tells the truth.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

struct LinkOrdersResult
{
    // The family's main order; nothing while it is unknown (opened on a sub-order whose main order
    // did not load).
    std::optional<QJsonObject> main;
    // The other orders to show, oldest "created_on" first.
    QJsonArray others;
};

// The given order with its own "leftToPay" (cents, 0 when absent) and "leftToPayFormatted" ("0" when
// absent): from the record itself when it came from a fetch, else from a fetch of it (without touching
// the boxes). Nothing is fetched for an order without an id.
QCoro::Task<QJsonObject> orderWithOwnLeftToPay(QJsonObject order);

// Loads the family of `order`: an order whose "origin" is "main" (or absent) is the main order;
// otherwise it heads the list. Each entry of its "link_orders" is then fetched, one after the other
// and without touching the boxes; a fetch without an answer or whose "success" is not true is left
// out. A sub-order's "origin_order" becomes the main order, the others join the list, which is sorted
// by "created_on" (stable: equal or unreadable dates keep their order).
QCoro::Task<LinkOrdersResult> loadLinkOrders(QJsonObject order);

// The list sorted by "created_on", oldest first; an order is put after another only when it is
// strictly later. Pure.
QJsonArray sortedByCreation(QJsonArray orders);

// "order.add_link_order": makes `orderId` the current order when it is not, creates a linked order on
// hold under it (a refusal shows the server's error in a red banner), reloads the stock and opens
// "/order", on the new linked order when it was made, else on `orderId`. Gives whether it was made.
QCoro::Task<bool> addLinkOrder(QString orderId);

// The actions of an order card's drawer.
// "live.show_order": fetch as the current order, reload the stock, open "/order" (only when the fetch
// gave the order, see openListedOrder).
QCoro::Task<void> showOrderFromCard(QString orderId);
// "live.show_payments": fetch as the current order, open "/order-payments" (likewise).
QCoro::Task<void> showPaymentsFromCard(QString orderId);
// "order.send_in_preparation": print to the devices; with an answer, the green "general.update_done"
// banner and `SocketIoOrderEvents`. Gives whether it got an answer.
QCoro::Task<bool> sendOrderToPreparation(QString orderId);
// "live.validate_preparation": the order's waiting lines are prepared; with an answer, the green
// "general.update_done" banner and `SocketIoOrderEvents`. Gives whether it got an answer.
QCoro::Task<bool> validatePreparationFromCard(QString orderId);
