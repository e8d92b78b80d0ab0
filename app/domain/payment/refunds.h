#pragma once
// Refunds of the current order: the bounds a refund must stay within, the refund record the server
// receives, the one refund action every opener uses (the refund of one payment, the refund of an
// overpaid order), and the recorder that writes the terminal's answer to every refund it was sent.
//
// A refund is a payment whose "balance" is "debit". By hand it is recorded "captured" at once; on a
// card terminal it is recorded "pending" and the terminal's answer updates it later. The terminal is
// the device's server-side terminal when its record names one, else the card terminal the app is
// logged in to; with neither, a card refund is refused before anything is recorded.

#include "domain/payment/terminal_outcome.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include "domain/payment/order_money.h"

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
// What of an overpaid order's excess may still go back, the one rule every screen that offers or
// announces giving it back reads (the overpayment dialog's steps, the credit coupon, the leave-order
// guard, the refund tiles, "too much paid", the after-payment job): what was paid too much,
// -`leftToPay` when the order is overpaid (`leftToPay` below 0), less the refunds still under way
// (`underWayCents`: not failed and not yet captured, such as one waiting for its card terminal; a
// captured refund is already out of `leftToPay`) and less what the credit notes made for the order
// give back (`creditedCents`: a credit note is no payment, so the excess stays on the order after it),
// never below 0. An order that owes, or is exactly paid, gets nothing back this way: what was paid is
// refunded payment by payment.
qint64 overpaidRefundBound(qint64 leftToPay, qint64 underWayCents, qint64 creditedCents);
// The refunds among `payments` still under way, in cents: debits neither failed nor captured.
qint64 refundsUnderWayCents(const QJsonArray& payments);
// The same rule over the payments box's "list" and the order's coupons as fetched (`coupons`: the
// order box's "coupons"; its credit notes count).
qint64 overpaidRefundBoundOf(qint64 leftToPay, const QJsonArray& payments, const QJsonArray& coupons);
// The same, read from the payments and order boxes.
qint64 overpaidRefundBoundNow();
// What the screens show as left to pay ("too much paid" when below 0): what the order owes, or on an
// overpaid order what of its excess may still go back (`excessLeft`, the rule above), negated; an
// excess all given back (or on its way back) reads as settled.
// The same from the boxes is `shownLeftToPay` (shown_money.h), nothing when they cannot be read.
qint64 leftToPayShown(qint64 leftToPay, qint64 excessLeft);
// The most a new refund of `payment` may give back on the order as it stands (`money`), as the server
// bounds it: its own bound (`refundBoundFor`), and no more than the order may still give back
// (`OrderMoney::refundableOfOrder`: what was paid less the refunds still under way, whichever payment
// they name, such as a refund of the excess waiting for its terminal). Without credit notes a payment
// may be refunded past the excess (to be paid again another way); with credit notes, no more than
// what is left of the excess: a credit note leaves "leftToPay" as it was, so a refund past it would
// leave the order reading settled while the customer holds that excess twice.
qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments, const OrderMoney& money);
// The same over the payments list, "leftToPay" and the coupons as fetched.
qint64 refundBoundFor(const QJsonObject& payment, const QJsonArray& payments, qint64 leftToPay,
                      const QJsonArray& coupons);
// The same, read from the boxes.
qint64 refundBoundNow(const QJsonObject& payment);
// The most refund record `record` may give back on the order as read (`now`), the payments as the
// boxes hold them: a payment's own refund ("origin_payment" naming one of `payments`) within
// `refundBoundFor`; the refund of an overpaid order's excess (no "origin_payment") within what is
// left of the excess; nothing for a refund naming a payment the order no longer has.
qint64 refundBoundOfRecord(const QJsonObject& record, const QJsonArray& payments, const OrderMoney& now);

// After the gate (`orderMoneyBeforeActing`) gave nothing for an act shown on `shown`: whether the
// boxes now hold that order with other money than the screen showed, so that the screen shows it
// again for a new validation (rather than an order that could not be read, or another order).
bool shownMoneyMoved(const OrderMoney& shown);

// What the screens say when nothing may go back of an order (it is not overpaid, or its excess went
// back): the credit dialog's words, unless a refund still waiting for its terminal holds the excess.
QString nothingToGiveBackText(const OrderMoney& money);
// That refunds of `underWayCents` still wait for their terminal and what to do if they did not go
// through; empty when none does. Read from the payments list, so it holds after a restart.
QString refundWaitingText(qint64 underWayCents);

// Fetches the current order before a screen offers to give its excess back, so that what it offers is
// decided from the server's latest (a credit note or refund made on another till counts). Whatever the
// fetch gives, the boxes then hold the newest the till knows; when its money moved, the screens showing
// the order are told (`PaymentSended`), so that they agree with the dialog. False, with nothing fetched, while
// another such fetch is under way (a second tap on an opener opens nothing more).
QCoro::Task<bool> fetchBeforeGivingBack();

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
    // What became of the money once recorded: Made (by hand, or the server's terminal made it),
    // Refused (failed on record), Unknown (no answer: it stays pending, to be checked). Nothing while
    // the card terminal's answer is still to come: the refund recorder records it and says whether it
    // was made (`RefundTerminalAnswered`).
    std::optional<TerminalOutcome> outcome;

    bool made() const { return recorded && outcome == TerminalOutcome::Made; }
    // Nothing was posted: the order is no longer what its screen showed. The boxes hold it as it
    // stands and the cashier was told what changed; the screen shows it again for a new validation.
    bool orderChanged = false;
};

// The refund action: nothing moves without `basis`, the order's money the refund was decided from (the
// dialog's money when it opened): that is logged ("POS: Refund without the order it was decided
// from"). It refuses a card refund without a terminal (red banner, nothing sent); then decides from the
// order read from the server at that moment (`orderMoneyBeforeActing` against `basis`): nothing is
// posted when it changed since (`orderChanged`), or when the amount passes `refundBoundOfRecord` on it
// (red banner);
// posts the record without its "tpe_amount" (a refusal shows the server's "error"), fires
// `PaymentRefundAdd` with `fireRefundAdd`, then starts a card refund on the device's server terminal
// (a refusal fails it on record and shows the payment-failed dialog, no answer leaves it pending and
// shows that its outcome is to check; the order is fetched again and `PaymentSended` fired either way)
// or on the card terminal (its answer is recorded by the refund recorder).
QCoro::Task<RefundOutcome> refundPayment(QJsonObject record, QString refundMode, std::optional<OrderMoney> basis,
                                         bool fireRefundAdd = false);

// The body that records a terminal's refund result on its refund payment: "mode" ("ancv" for
// "Cheque-Vacances", else "credit-card"), "amount", "status" (captured, failed, pending or charged as
// for payments), "balance" "debit", "provider" "nepting", "charged_on", "metadata" (the whole result).
// The amount is what the terminal gave back ("POS_FINAL_AMOUNT" cents as a decimal text), except for a
// refund it refused or abandoned, which gave back nothing: that one is failed with `postedCents`, the
// amount the refund was posted with (left out when not known). A result that is not a failure and
// carries no amount falls back on `postedCents` too; nothing when there is none either.
std::optional<QJsonObject> refundResultBody(const QJsonObject& result, const QString& chargedOn,
                                            std::optional<qint64> postedCents = std::nullopt);

// How long a refund sent to the card terminal may still be answered. The terminal answers when its
// transaction ends (the card presented, or the wait for it given up), a matter of a minute or two;
// the limit leaves room for the app to be started again in between.
inline constexpr std::chrono::minutes kRefundAnswerLimit{10};

// The app-lifetime recorder of card-terminal refunds: it remembers every refund sent to the card
// terminal with its order (in the nepting box, so across a restart) and, whatever screen is shown,
// records the terminal's answer that names one of them; answers naming no refund it sent are left
// alone, except a refund the terminal abandoned, which names none: it is the one refund waiting, when
// only one waits. A refund is forgotten once its final answer is recorded, or at the start after its
// answer limit. Started at start-up (and by the first refund sent).
// Fired by the recorder once it has recorded the final answer of refund payment `paymentId`: `made`
// when the terminal gave the money back, false when it refused or abandoned the refund (failed on
// record, told by a red banner whatever screen is shown).
struct RefundTerminalAnswered
{
    QString paymentId;
    bool made = false;
};

namespace refund_recorder {
// Starts listening to the terminal's refund results and forgets the refunds whose answer limit passed.
void install();
// Remembers refund payment `paymentId` of order `orderId`, posted for `cents`, as sent to the card
// terminal.
void expect(const QString& paymentId, const QString& orderId, qint64 cents);
// The refunds still waiting for their answer.
QStringList waiting();
// Tells staff that refund `paymentId` of `cents` is to check when the card terminal has not answered it
// within a sale's result limit (`terminalTimings().resultLimit`); it stays followed meanwhile and after.
void toCheckWhenUnanswered(const QString& paymentId, qint64 cents);
// Records one terminal answer (what the recorder does for each refund result it hears). The refund is
// forgotten only once a final result is on record; a result the server did not take leaves it
// followed, and staff are told it is to check.
QCoro::Task<void> record(QJsonObject result);
} // namespace refund_recorder
