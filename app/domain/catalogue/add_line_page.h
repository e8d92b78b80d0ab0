#pragma once
// The rules of the phone add-line page: what the page does when it hears the `CartSave` its validate
// control fires (hand the cart to the order, print, leave), what a scan adds, and the coupon and
// discount actions of its catalogue sheet. Layout-free; the page only calls these. The validate
// control itself is the large cart's (`validateCart`, domain/cart/cart_validation.h), without the
// resource question.

#include "core/events.h"

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace add_line {

// Whether the order takes new lines: not "locked", and not a public order with an expiry date. No
// order counts as open.
bool orderOpenToChanges(const QJsonObject& order);

// The page's `CartSave` handler: hands the cart over to the current order; on a refusal or a missing
// answer it shows the server's text in a red banner and gives false (the page stays, the lines the
// order did not get are back in the cart). Otherwise prints the lines picked up later when the config
// asks for it, then leaves by the route ("/order" after a stock reload when there is none;
// "/order-create" clears the order data first for a user allowed to add orders).
QCoro::Task<bool> saveCart(CartSave save);

// A scanned product goes into the cart as a direct tap would, without wizard or estimate; a product
// without price is ignored.
void addScannedProduct(const QJsonObject& product);

// The coupon-grid actions of the sheet. Each ends with the result banner: green on success, red with
// the server's "error" on a refusal, none of its own without an answer. Nothing is sent without a
// current order.
QCoro::Task<void> applyCoupon(QString reference);
QCoro::Task<void> applyDiscount(QJsonObject discount);

// Leaving the sheet for the order: the stock is reloaded first.
QCoro::Task<void> backToOrder();

} // namespace add_line
