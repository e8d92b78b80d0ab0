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

#include "domain/order/acts_in_doubt.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

// Adds "pos_serial_number" to `payment` (the caller's map is changed before the first request and never
// touched after it), POST /orders/<current id>/payment-json, logs "POS: Ajout paiement" with the map,
// and when the answer's "success" is true fetches the order and, with `fire`, fires `PaymentAdd` with
// the posted map and the "_id" the server gave it. Gives the answer; nothing when none came and the
// order does not show the payment (it is then in doubt, told to check: acts_in_doubt.h).
//
// A post whose answer never came is one act in doubt until a read of the order shows it: the same
// payment validated again (same mode, amount and map but for its moment) reads the order first, and is
// settled from it when it landed meanwhile (the answer then stands for the record found); otherwise it
// is sent again as first posted, under its first request key ("Idempotency-Key").
QCoro::Task<std::optional<QJsonValue>> addPaymentToOrder(QJsonObject& payment, bool fire = true);

// While one lives, the payments this till posts on order `orderId` pay `part` of it (the shares of a
// split it names): a payment is the same act again only under the same part, so a second share of the
// same mode and amount is a payment of its own even while the first is in doubt, and the same share
// validated again is the first one's retry. The latest made names the part; none once it is gone.
class PaymentPart
{
public:
    PaymentPart(QString orderId, QString part);
    ~PaymentPart();
    PaymentPart(const PaymentPart&) = delete;
    PaymentPart& operator=(const PaymentPart&) = delete;

private:
    quint64 m_id = 0;
};

// Whether `payment` is the same payment as one of the current order whose answer never came, and what
// the order, read again now, shows of it. A payment road asks before its money gate: the payment in
// doubt, landed, is what moved the order since, and is settled from the order (`paymentFoundOnRecord`)
// rather than stopped as a change or sent again; a failed read (told) sends nothing.
QCoro::Task<DoubtFound> paymentInDoubtOnRecord(QJsonObject payment);
// A payment the order was found to hold: the order fetched and, with `fire`, `PaymentAdd` fired, as
// addPaymentToOrder does for an answer. Gives the answer the record stands for.
QCoro::Task<std::optional<QJsonValue>> paymentFoundOnRecord(DoubtFound found, bool fire);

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
