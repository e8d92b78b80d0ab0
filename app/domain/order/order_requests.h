#pragma once
// The changes a user makes to an order, each one request of the user client. Most act on the current
// order (the order box's "id") and end with a fetch of it, so that the boxes and the screens show the
// server's new state.
//
// Every operation gives the server's answer, or nothing when the request failed (already reported once
// by the client). None of them looks at "success": the callers test the answer where they need to.
//
// Rules shared by all of them:
// - a request that acts on the current order sends nothing and gives nothing when there is none (an
//   empty "id"): "/orders//…" never goes out;
// - the current id is read once, when the operation starts; the request goes to that order, and the
//   fetch that follows runs only while that order is still the current one, so an answer arriving
//   after the user moved to another order does not bring the old one back;
// - ids go into paths as single encoded segments.

#include "core/net/http_client.h"
#include "domain/order/acts_in_doubt.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The current order's id (the order box's "id"); empty when there is none.
QString currentOrderId();

// Fetches `orderId` again when it is still the current order; does nothing otherwise.
QCoro::Task<void> refreshCurrentOrder(QString orderId);

// POST /orders/add {"pos_serial_number"}; with a resource, POST /orders/<new id>/assign-resource
// {"resource", "quantity" 1, "method" "teams", "seats"}; then POST /pos/orders/<new id>/create-customer-pos
// {} and a fetch that makes the new order current. Gives the answer of the first request. When that
// answer has no "order._id" nothing follows.
QCoro::Task<std::optional<QJsonValue>> createOrder(std::optional<QString> resourceId = {},
                                                   QJsonValue seats = QJsonValue());

// POST /orders/<current id>/create-suborder {"status" "on-hold", "pos_serial_number"}; the answer's
// "order._id" is then fetched and becomes the current order (nothing follows without it).
QCoro::Task<std::optional<QJsonValue>> createSubOrder();

// POST /orders/<current id>/lines?serial_number=<SN> {"lines", "notify" false}, then fetch. Nothing when
// no answer came and the order does not show the lines (their groups): they are then in doubt, to check.
QCoro::Task<std::optional<QJsonValue>> addLines(QJsonArray lines);

// POST /bookings/save with the slot map unchanged, then fetch; a lost answer is settled as the lines'
// (a booking of that slot the order did not hold).
QCoro::Task<std::optional<QJsonValue>> addSlotToOrder(QJsonObject slot);

// The acts of posting lines (recognised by their groups) and a slot to order `orderId`, as the store of
// acts in doubt knows them (acts_in_doubt.h), and their post followed by a fetch of the order (none
// when a read already showed the act).
Act linesAct(const QString& orderId, const QJsonArray& lines);
Act slotAct(const QString& orderId, const QJsonObject& slot);
QCoro::Task<ActResult> postOrderAct(Act act);

// POST /bookings/<booking id>/save with the map unchanged, then fetch.
QCoro::Task<std::optional<QJsonValue>> editSlotOrder(QString bookingId, QJsonObject body);

// POST /orders/<current id>/lines-product-update with `body` plus "line_id", "update_line_mode" `mode`
// and "pos_serial_number", then fetch. The quantity editors pass "update", or "add" with the added
// quantity only.
QCoro::Task<std::optional<QJsonValue>> editLineQty(QString lineId, QJsonObject body,
                                                   QString mode = QStringLiteral("update"));

// POST /orders/<current id>/lines-product-update with `body` plus "update_line_mode" "update" (no
// serial number), then fetch.
QCoro::Task<std::optional<QJsonValue>> editLineProduct(QJsonObject body);

// POST /orders/<current id>/lines-product-update {"line_id", "update_line_mode" "remove"}, then fetch.
QCoro::Task<std::optional<QJsonValue>> removeOrderLine(QString lineId);

// POST /orders/<current id>/discount with the map unchanged (a line discount carries
// "discount_group_uuid" or "discount_line"), then fetch.
QCoro::Task<std::optional<QJsonValue>> addDiscountToOrder(QJsonObject discount);

// POST /orders/<current id>/voucher {"voucher"}: a coupon or gift-voucher reference, then fetch.
QCoro::Task<std::optional<QJsonValue>> addCouponToOrder(QString voucher);

// POST /orders/<current id>/seats {"seats"}, then fetch.
QCoro::Task<std::optional<QJsonValue>> editSeats(QJsonValue seats);

// POST /pos/orders/<current id>/update-customer-pos with the map unchanged, then fetch.
QCoro::Task<std::optional<QJsonValue>> editCustomer(QJsonObject customer);

// POST /customers/<customer id>/tags with the map unchanged, the customer being the current order's
// "customer._id"; then fetch. Without a current order or a customer nothing is sent.
QCoro::Task<std::optional<QJsonValue>> editCustomerTags(QJsonObject body);

// POST /pos/orders/<current id>/pos-observations with the map unchanged ("pos_observations"), then
// fetch.
QCoro::Task<std::optional<QJsonValue>> editPosObservation(QJsonObject body);

// POST /orders/<current id>/assign-resource {"resource", "quantity" 1, "method" "teams", "seats" null}.
// No fetch.
QCoro::Task<std::optional<QJsonValue>> addOrderResource(QString resourceId);

// POST /orders/<current id>/remove-resource {"resource"}. No fetch.
QCoro::Task<std::optional<QJsonValue>> removeOrderResource(QString resourceId);

// POST /pos/orders/<order id>/validate-preparation {}. No fetch.
QCoro::Task<std::optional<QJsonValue>> orderValidatePreparation(QString orderId);

// POST /orders/<order id>/remove {}. No fetch; callers move on only when the answer's "success" is true.
QCoro::Task<std::optional<QJsonValue>> removeOrder(QString orderId);

// POST /coupons/add with the body unchanged (a new coupon: a credit after an overpayment, a discount
// coupon) under its request key, then a fetch of the current order whatever the answer, then
// `CouponAdd`. A lost answer is settled from the order's coupons (acts_in_doubt.h): the same coupon again
// reads first; nothing is given while it is to check.
QCoro::Task<std::optional<QJsonValue>> addCoupon(QJsonObject body);
