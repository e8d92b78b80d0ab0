#pragma once
// The rules of the panels that take one payment of the current order: the amount typed on a keypad,
// the cash step with its change, the payment map the server receives, and the reconciliation of a
// terminal's result with the payment it was waiting for. Pure functions and small value types; the
// panels only show them and the posting functions below record them.

#include "domain/payment/order_money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

// An amount typed on a keypad, kept as a text of cents digits as the user typed it ("00" stays "00"),
// with the text the amount bar shows.
struct AmountEntry
{
    QString amount;                        // cents digits; empty when nothing is typed
    QString typed;                         // what was typed since the last clear, the pre-fill excluded
    QString display = QStringLiteral("0"); // the amount bar
    // Not pre-filled because the rest it would take could not be read (`readableShownMoney`): what it
    // requests is not known until something is typed.
    bool restUnknown = false;

    // The pre-fill rule of every panel: an explicit `prefill` (cents digits) wins; else the rest to charge
    // (what is left less the card payments pending, `OrderMoney::restToCharge`) when above 0 (shown as
    // `leftToPayFormatted` when given); else nothing.
    static AmountEntry prefilled(const QString& prefill, qint64 leftToPay, const QString& leftToPayFormatted = {});

    // A digit or "00": a "0" amount is emptied first, the key appended.
    void press(const QString& key);
    // "C": everything emptied, the bar shows "0" as it stands.
    void clear();
    // The amount in cents; 0 for an empty or all-zero text.
    qint64 cents() const;
    // The amount as a figure the screens show: nothing while the rest it stands for is not known.
    std::optional<qint64> shownCents() const;
    // Whether validating records anything: the value counts, not the text ("00" is nothing).
    bool payable() const { return cents() > 0; }
};

// A panel's pre-fill now: `prefill` when given, else the rest to charge as the screens show it (the
// order's rest less the card payments still pending on it). A rest the boxes do not hold readably
// (`readableShownMoney`) fills nothing: the entry is empty and `restUnknown`.
AmountEntry prefilledWithRest(const QString& prefill);
// The same from an order's money as read (a tile's read at the tap, the gate's read that stopped a
// charge).
AmountEntry prefilledWithRest(const QString& prefill, const OrderMoney& money);

// The cash panel's two steps as data: the requested amount, the received amount and the change.
struct CashEntry
{
    enum class Step { Payment, Returns };
    enum class Tone { Neutral, Give, Missing, Even };

    AmountEntry requested;
    QString received; // cents digits; empty until a key or a reset
    QString receivedDisplay = QStringLiteral("0");
    QString returned; // |diff| as cents digits; empty until a key or a reset
    QString returnedDisplay = QStringLiteral("0");
    qint64 diff = 0; // requested minus received, cents
    Tone tone = Tone::Neutral;
    Step step = Step::Payment;

    // A banknote or coin key: `cents` added to the received amount.
    void addReceived(qint64 cents);
    // A digit typed on the manual keypad of the received step.
    void typeReceived(const QString& key);
    // "C" of the received step, and a change of the keypad kind.
    void resetReturns();
    // The requested step's validation: to the received step when something is requested.
    bool validateRequested();
    // A new requested amount (the order's rest moved); the change is worked out again on what was
    // received.
    void setRequested(const AmountEntry& amount);

    // The amount the payment records: what was handed over when it is less than requested.
    qint64 amountToRecord() const;
    // The "metadata" of a cash payment (received and returned amounts; null while not entered).
    QJsonObject details() const;
    // Whether change must be given once recorded.
    bool changeDue() const { return !received.isEmpty() && diff < 0; }

private:
    void recompute();
};

// "yyyy-MM-dd HH:mm:ss" of the app clock's local time.
QString chargedOnNow();

// The map of a payment in `mode` (a payment-mode record) for `cents`, keys in the order the server
// expects: "mode", "amount", "on_site", "is_cashback", "status", "balance", "charged_on",
// "origin_paid_lines" (only when not empty), "mode_reference" (only when the mode enables it).
struct PaymentMapInputs
{
    QJsonObject mode;
    qint64 cents = 0;
    bool cashback = false;
    QJsonArray paidLines;
    QString modeReference;
    QString chargedOn;
};
QJsonObject buildPaymentMap(const PaymentMapInputs& inputs);

// The cash payment's map: "mode", "amount", "on_site", "status", "balance", "charged_on", "metadata",
// "origin_paid_lines" (only when not empty).
QJsonObject buildCashPaymentMap(const QJsonObject& mode, const CashEntry& cash, const QJsonArray& paidLines,
                                const QString& chargedOn);

// What a terminal's result means for the payment it names.
struct TerminalReconciliation
{
    QString paymentId; // the result's "MERCHANT_PRIVATE_DATA", else the waiting data's "_id"
    QJsonObject body;  // {"mode", "amount", "status", "balance", "charged_on", "metadata"}
};
// The status a terminal's "GLOBAL_STATUS" stands for: "1" captured ("charged" with a
// "RESERVATION_ID"), "2" "3" "4" failed, anything else pending.
QString terminalStatus(const QJsonObject& result);
TerminalReconciliation reconcileTerminalResult(const QJsonObject& result, const QJsonObject& waitingData,
                                               const QString& chargedOn = chargedOnNow());

// A payment map as recorded: the map posted with the "_id" the server's `answer` gives it.
QJsonObject recordedMap(QJsonObject posted, const QJsonValue& answer);

// Posts a payment map on the current order. On a refusal the server's "error" shows in a red banner.
// Gives the map as posted (with "pos_serial_number", and the "_id" the server gave it) when the server
// recorded it, nothing otherwise.
QCoro::Task<std::optional<QJsonObject>> recordPayment(QJsonObject payment, bool fire = true);

// Posts a cash payment (without `PaymentAdd`) and opens the cash drawer once it is recorded; nothing is
// posted when the order changed since `basis` (the order's money its amount was decided from), or card
// payments pending take the rest it would pay (`gateCharge`): then `stopped` hears the order as the gate
// read it, when it could read it.
QCoro::Task<std::optional<QJsonObject>> recordCashPayment(QJsonObject payment, OrderMoney basis,
                                                          std::function<void(OrderMoney)> stopped = {});

// Updates the payment a terminal result names (`typed` reaches `PaymentUpdate` as its second value)
// and, once the server accepted it: forgets the stored result and its waiting data, remembers the
// result as settled (the terminal may send it again), and for a captured cashback card payment records
// the cash handed back ("cashback_cash" of the waiting data, cents digits), once. Gives the server's
// answer (nothing when no answer came). Runs to its end whoever started it.
QCoro::Task<std::optional<QJsonValue>> settleTerminalResult(QJsonObject result, QJsonObject waitingData,
                                                            QString typed = {});
// The same over the stored result and waiting data (the warning dialog's update).
QCoro::Task<std::optional<QJsonValue>> applyStoredTerminalResult();

// A card the terminal took ("captured" or "charged") for a payment no longer on record: the update of its
// result was answered "404" (the payment was removed while the terminal worked, here or on another till).
// The money is on no record: its result stays stored, marked so (`settleTerminalResult` marks it), until
// it is applied or dropped, and the screens of its order say it is to check.
struct ChargeNotOnRecord
{
    QString paymentId;
    QString orderId;
    QString orderReference;
    qint64 cents = 0; // what the card was charged, as the update would have recorded it
};
// The stored result's charge when its update found no payment; nothing otherwise.
std::optional<ChargeNotOnRecord> storedChargeNotOnRecord();
// Tells staff of that charge (the payment-status dialog, logged); completes once the dialog is closed.
QCoro::Task<void> tellChargeNotOnRecord(ChargeNotOnRecord charge);
// Forgets the stored terminal result and its waiting data, logging both whole first under `why`.
void dropStoredTerminalResult(const QString& why = QStringLiteral("POS: Gateway stored result dropped"));
// Whether a terminal result still waits in the store for its payment.
bool hasStoredTerminalResult();

// How long a card sale sent to the terminal may still be answered. The terminal answers when its
// transaction ends (the card presented, or the wait for it given up), a matter of a minute or two (the
// time after which the payment page offers to finish later); the limit leaves room for the app to be
// started again in between, as for a refund sent to the terminal.
inline constexpr std::chrono::minutes kCardSaleAnswerLimit{10};
// At start-up: forgets the card sale sent to the terminal once its answer limit passed without a result
// (its payment stays pending on the server), and a stored result that no sale waits for. A sale within
// its limit, or whose result came, stays for the payment page.
void forgetUnansweredCardSale();
