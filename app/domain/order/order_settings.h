#pragma once
// The requests of the order-settings dialogs (customer, tags and observations, discount, comments)
// and the saves their openers run once a dialog has closed. The dialogs hand their results back; the
// saves run here so that no request lives in a closed dialog.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The e-mail of the organisation's anonymous counter customer (a deployment setting); empty when the
// deployment names none.
QString counterCustomerEmail();
// Whether a customer record is the counter customer. A missing record is not.
bool isCounterCustomer(const QJsonValue& customer);

// GET /customers/json?q=<text>: the answer's "results" when "success" is true, otherwise (a failed
// request included) an empty list.
QCoro::Task<QJsonArray> searchCustomers(QString text);

// GET /loyalty-cards/<card>: the answer's "loyaltyCard" when "success" is true; nothing otherwise.
// `card` is the order's "loyalty_card", its identifier or the card record (its "uuid").
QCoro::Task<std::optional<QJsonObject>> fetchLoyaltyCardHolder(QJsonValue card);

// Sends what the customer dialog handed: kind "customer" with editCustomer, "tags" with
// editCustomerTags, any other kind with editPosObservation; the server's answer.
QCoro::Task<std::optional<QJsonValue>> sendCustomerChange(QJsonObject result, QString kind);
// The same, with a red banner when the server refuses it. Each re-reads the current order.
QCoro::Task<void> saveCustomerDialogResult(QJsonObject result, QString kind);

// POST /orders/<current id>/discount with the dialog's map (the opener adds "discount_line" or
// "discount_group_uuid"), then the fetch; a red banner with the server's "error" when refused.
QCoro::Task<std::optional<QJsonValue>> saveOrderDiscount(QJsonObject discount);

// POST /comments/listing/order/<order id> {}: the answer's "comments" (an empty list when absent,
// also when "success" is false); nothing when no answer came.
QCoro::Task<std::optional<QJsonArray>> listOrderComments(QString orderId);

// POST /comments/create-json {"order", "message"}: true when "success" is true (green banner
// "order.comment_added"); a refusal shows a red banner with the server's "error".
QCoro::Task<bool> createOrderComment(QString orderId, QString message);
