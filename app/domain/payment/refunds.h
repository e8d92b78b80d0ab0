#pragma once
// Refunds of the current order: the bounds a refund must stay within, the refund record the server
// receives, the one refund action every opener uses (the refund of one payment, the refund of an
// overpaid order), and the recorder that writes the terminal's answer to every refund it was sent.
//
// A refund is a payment whose "balance" is "debit". By hand it is recorded "captured" at once; on a
// card terminal it is recorded "pending" and the terminal's answer updates it later. The terminal is
// the device's server-side terminal when its record names one, else the card terminal the app is
// logged in to; with neither, a card refund is refused before anything is recorded.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

namespace refund_modes {
inline const QString terminal = QStringLiteral("tpe");
inline const QString manual = QStringLiteral("manual");
} // namespace refund_modes

// What earlier refunds (debits that did not fail, "origin_payment" naming it) took back from the
// payment `paymentId` among `payments` (the payments box's "list"), in cents.
qint64 refundedAmountOf(const QString& paymentId, const QJsonArray& payments);
// The most a new refund of `payment` may give back: its "amount" (cents) minus its earlier refunds,
// never below 0.
qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments);
// The most the overpayment dialog (its refund, its coupon) and the credit coupon may give back: what
// was paid too much, -`leftToPay` when the order is overpaid (`leftToPay` below 0), less what the credit
// notes already made for the order give back (`creditedCents`: a credit note is no payment, so the
// excess stays on the order after it), never below 0. An order that owes, or is exactly paid, gets
// nothing back this way: what was paid is refunded payment by payment.
qint64 overpaidRefundBound(qint64 leftToPay, qint64 creditedCents);
// The same, read from the payments box and the order's credit notes.
qint64 overpaidRefundBoundNow();

// Why a typed refund amount is not handed over.
enum class RefundCheck {
    Ok,
    Empty,   // nothing typed: validating does nothing
    Zero,    // "0", "00": nothing to give back
    Greater, // above the bound
    Lower,   // under 1.00 on a terminal
    NoMode,  // no payment mode chosen
};
struct RefundCheckInputs
{
    QString amount;              // cents digits as typed
    std::optional<qint64> bound; // nothing: no upper bound
    QString refundMode;          // refund_modes::
    QString paymentMode;         // the mode the money goes back in
};
RefundCheck checkRefund(const RefundCheckInputs& inputs);
// The translation key of a refusal's banner; empty for Ok and Empty.
QString refundCheckMessageKey(RefundCheck check);

// "yyyy-MM-dd HH:mm:ss.zzz" of the app clock's local time.
QString refundDateNow();

// The record a refund dialog hands over, keys in the server's order: "tpe_amount" (the typed cents
// digits, taken out before posting), "amount" (a number in currency units), "mode", "origin_payment",
// "on_site", "balance" "debit", "status" ("pending" on a terminal, else "captured"), "date".
struct RefundRecordInputs
{
    QString amount; // cents digits
    QString paymentMode;
    QString originPayment;
    QString refundMode;
    QString date = refundDateNow();
};
QJsonObject buildRefundRecord(const RefundRecordInputs& inputs);

// Where a refund goes.
enum class RefundRoad { ByHand, ServerTerminal, CardTerminal, NoTerminal };
RefundRoad refundRoadFor(const QString& refundMode, const QJsonValue& deviceTerminal, bool cardTerminalLoggedIn);
// The same for this device now (its record's "terminal", the card terminal's login).
RefundRoad refundRoadNow(const QString& refundMode);

struct RefundOutcome
{
    bool recorded = false; // the server took the refund
    RefundRoad road = RefundRoad::ByHand;
    QString paymentId; // the refund payment's id once recorded
};

// The refund action: refuses a card refund without a terminal (red banner, nothing sent), posts the
// record without its "tpe_amount" (a refusal shows the server's "error"), fires `PaymentRefundAdd`
// with `fireRefundAdd`, then starts a card refund on the device's server terminal (a refusal shows
// the payment-failed dialog; the order is fetched again and `PaymentSended` fired either way) or on
// the card terminal (its answer is recorded by the refund recorder).
QCoro::Task<RefundOutcome> refundPayment(QJsonObject record, QString refundMode, bool fireRefundAdd = false);

// The body that records a terminal's refund result on its refund payment: "mode" ("ancv" for
// "Cheque-Vacances", else "credit-card"), "amount" ("POS_FINAL_AMOUNT" cents as a decimal text),
// "status" (captured, failed, pending or charged as for payments), "balance" "debit", "provider"
// "nepting", "charged_on", "metadata" (the whole result). Nothing for a result without a
// "POS_FINAL_AMOUNT".
std::optional<QJsonObject> refundResultBody(const QJsonObject& result, const QString& chargedOn);

// How long a refund sent to the card terminal may still be answered. The terminal answers when its
// transaction ends (the card presented, or the wait for it given up), a matter of a minute or two;
// the limit leaves room for the app to be started again in between.
inline constexpr std::chrono::minutes kRefundAnswerLimit{10};

// The app-lifetime recorder of card-terminal refunds: it remembers every refund sent to the card
// terminal with its order (in the nepting box, so across a restart) and, whatever screen is shown,
// records the terminal's answer that names one of them; answers naming no refund it sent are left
// alone. A refund is forgotten once its final answer is recorded, or at the start after its answer
// limit. Started at start-up (and by the first refund sent).
// Fired by the recorder once it has recorded the final answer of refund payment `paymentId`.
struct RefundTerminalAnswered
{
    QString paymentId;
};

namespace refund_recorder {
// Starts listening to the terminal's refund results and forgets the refunds whose answer limit passed.
void install();
// Remembers refund payment `paymentId` of order `orderId` as sent to the card terminal.
void expect(const QString& paymentId, const QString& orderId);
// The refunds still waiting for their answer.
QStringList waiting();
// Records one terminal answer (what the recorder does for each refund result it hears).
QCoro::Task<void> record(QJsonObject result);
} // namespace refund_recorder
