#pragma once
// The payments of the current order, recorded on the server: adding one, updating one (a card
// terminal's result, a refund's outcome, retried for about two and a half minutes), removing one, and
// asking for a payment link. Each attempt is written to the operation log; a successful change
// fetches the order again before it tells the screens (`PaymentAdd`, `PaymentUpdate`), so a listener
// reads the new totals ("leftToPay") from the payments box.
//
// A payment map is built by the payment screens: "mode", "amount" (the decimal text of moneyText in
// core/money.h: 1500 cents are "15.0"), "status", "balance", "charged_on", "on_site", ...
//
// As with the change requests, the current order's id is read once when an operation starts: the
// requests go to that order, and the fetch and the event happen only while it is still the current
// one. Without a current order nothing is sent.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

// Adds "pos_serial_number" to `payment` (the caller's map is changed before the first request and never
// touched after it), POST /orders/<current id>/payment-json, logs "POS: Ajout paiement" with the map,
// and when the answer's "success" is true fetches the order and, with `fire`, fires `PaymentAdd` with
// the posted map. Gives the answer (nothing when the request failed).
//
// Each post carries a request key ("Idempotency-Key", core/net/request_keys.h). A post whose answer
// never came may still have been recorded, so the same payment validated again after a failed or
// refused post carries the same key and the server answers its first recording instead of making a
// second one; any other payment, or any payment after a recorded one, gets a new key.
QCoro::Task<std::optional<QJsonValue>> addPaymentToOrder(QJsonObject& payment, bool fire = true);

// Whether `payment` is the same payment as one of the current order whose answer never came, and the
// order, read again now, holds it (recorded, or still pending): the payment is then settled by
// addPaymentToOrder from what the order holds, not sent again, whatever else moved on the order since
// (that payment itself moved it).
QCoro::Task<bool> paymentInDoubtOnRecord(QJsonObject payment);

// The key the next post of `payment` on order `orderId` carries (see addPaymentToOrder), and the
// outcome of that post: a recorded payment retires its key.
QByteArray paymentRequestKey(const QString& orderId, const QJsonObject& payment);
void paymentRequestSettled(const QString& orderId, const QJsonObject& payment, bool recorded);

// POST /orders/<current id>/payments/<payment id> with `update`, up to 15 attempts: each is logged
// ("POS: Tentative de modification paiement (essai N)"), a refusal or a failure too, and the next one
// waits on the app clock 1, 3, 4, 6 ... 21 seconds after attempts 0 to 13 (154 s in all). Success
// fetches the order and fires `PaymentUpdate` with the answer's "payment" and `mode` (nothing when
// empty); an "error" "404" (text or number) stops at once; after the 15th failure the last answer is
// given with a final log entry. Never throws.
QCoro::Task<std::optional<QJsonValue>> updateOrderPayment(QString paymentId, QJsonObject update, QString mode = {});
// The same on order `orderId`, current or not: for a payment whose order may no longer be the current
// one (its page was left while it was posted). Fetches and fires only while that order is current.
QCoro::Task<std::optional<QJsonValue>> updatePaymentOfOrder(QString orderId, QString paymentId, QJsonObject update,
                                                            QString mode = {});

// The pause before attempt N + 1 of updateOrderPayment: (N + 1) × 1.5 s rounded down to the second.
std::chrono::seconds paymentUpdatePause(int attempt);

// POST /orders/<current id>/payments/<payment "_id">/remove {}, logs "POS: Suppression paiement" with the
// payment, and fetches the order when the answer's "success" is true. Gives the answer.
QCoro::Task<std::optional<QJsonValue>> removeOrderPayment(QJsonObject payment);

// GET /payments/<payment id>/link: the server sends the link of a pending payment. Gives the answer.
QCoro::Task<std::optional<QJsonValue>> sendPaymentLink(QString paymentId);
