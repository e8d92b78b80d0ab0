#pragma once
// A payment in a mode that opens the card terminal ("pos_payment_gateway_opening"): which road it
// takes, the on-demand terminal login, the terminal driven through its channel with its result polled
// from the nepting box and reconciled with the server, and the hand-over to one of the server's
// terminals. One attempt at a time per panel; the panel asks the user through `TerminalAttemptUi`.
//
// The road follows the payment map as the gateway step left it, never a guess made before the login:
// a "pending" terminal payment always reaches a terminal. Every wait has a time limit after which the
// user chooses between waiting on and finishing later (the payment stays pending, its data stays in
// the nepting box for the warning dialog). A terminal result is applied only to the payment it names.

#include "core/event_bus.h"
#include "core/hardware/terminal_channels.h"
#include "domain/payment/order_money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// What decides a card payment's road, read once when an attempt starts.
struct TerminalState
{
    std::optional<QString> token; // the terminal's login token; logged in when present and not empty
    QString serverTerminal;       // the id of the server terminal bound to the device; empty: none
    bool hasMerchantCode = false; // "MERCHANT_CODE" present in the configuration, even empty
    bool desktop = true;
    bool virtualDevice = false;
    bool canUseNepting = false; // a terminal was found beside this device (phones and tablets)
    bool gatewayOpening = false;

    bool loggedIn() const { return token.has_value() && !token->isEmpty(); }
    // Reads the nepting, config and devices boxes and the platform.
    static TerminalState read(bool gatewayOpening);
};

// The id of the server terminal a device record names: its "terminal" record's "_id", or the text when
// the record holds only the id.
QString serverTerminalOf(const QJsonObject& device);

// True when the payment may take a gateway road at all (the mode opens the gateway and the device has
// a logged-in terminal or a server terminal); false: recorded at once as it stands.
bool gatewayPossible(const TerminalState& state);
// Whether a result still stored must be settled first: not when a server terminal takes the payment
// and no terminal is logged in.
bool storedResultBlocks(const TerminalState& state);

// The gateway step's decision over the state (the login itself is the attempt's business).
enum class GatewayDecision {
    Unchanged,      // "captured", plain road
    Login,          // log the terminal in first, then NeptingPending or LoginFailed
    Nepting,        // "pending" ("charged" for a card imprint), provider "nepting"
    ServerTerminal, // "pending", provider "zaroruziveri"
};
GatewayDecision gatewayDecision(const TerminalState& state);
// Whether a payment in `mode` goes to the server's terminal now, and so waits handOverWait() for its answer.
bool handedToServerTerminal(const QJsonObject& mode);
// Writes the keys of the terminal road into the payment map.
void markNeptingPayment(QJsonObject& payment, bool cardPrint);
void markLoginFailed(QJsonObject& payment, bool cardPrint);
void markServerTerminalPayment(QJsonObject& payment);

// The road a posted payment takes, from its map after the gateway step.
enum class PaymentRoad { Plain, Nepting, ServerTerminal };
PaymentRoad paymentRoadFor(const QJsonObject& payment);

// The options of the terminal's "transaction" for a posted payment of `cents` in mode `mode`
// ("paymentMode" "ANCV" or "Alma" for those modes), and the same as logged: without the token.
NeptingTransactionArgs transactionArgsFor(const QString& token, const QString& merchantCode, const QString& paymentId,
                                          bool cardPrint, qint64 cents, const QString& mode);
QJsonObject loggedTransactionOptions(const NeptingTransactionArgs& args);

// The payment id a terminal result names: "MERCHANT_PRIVATE_DATA", else the merchant transaction id.
QString terminalResultPaymentId(const QJsonObject& result);
// True when `result` is for `paymentId` (a result naming no payment counts as its own).
bool resultNamesPayment(const QJsonObject& result, const QString& paymentId);

// What the attempt needs from the screen. Every member may be left empty: nothing is shown, a wait
// question answers "finish later".
enum class TerminalWait { Login, Result };
struct TerminalAttemptUi
{
    // The warning over a stored result (completes when it closes).
    std::function<QCoro::Task<void>()> storedResultWarning;
    // The terminal-disconnected notice after a failed on-demand login.
    std::function<QCoro::Task<void>()> terminalDisconnected;
    // The waiting dialog; the attempt closes it by its own handle, and only while it is open.
    // `answerWait`: how long the server's terminal may take to answer, told to the cashier; nothing for
    // the card terminal beside the till (its own time limit asks).
    std::function<void(bool dismissible, std::optional<std::chrono::milliseconds> answerWait)> openWaiting;
    std::function<void()> closeWaiting;
    // Asked when a wait passed its time limit: true to keep waiting, false to finish later.
    std::function<QCoro::Task<bool>(TerminalWait)> keepWaiting;
};

// The waits of an attempt; replaceable so that a bench or test may shorten them.
struct TerminalTimings
{
    std::chrono::milliseconds poll{2000};
    std::chrono::milliseconds loginCheck{100};
    std::chrono::milliseconds loginLimit{30000};
    std::chrono::milliseconds resultLimit{120000};
};
TerminalTimings& terminalTimings();

struct PaymentAttemptInputs
{
    QJsonObject mode;      // the payment-mode record
    QString amountText;    // the panel's amount, cents digits
    QString typedText;     // the digits typed since the last clear (a cashback's cash)
    bool cashback = false; // the card payment gives cash back: card = left to pay + the cash typed
    QJsonArray paidLines;
    QString modeReference;
    bool cardPrint = false;
    bool directMode = false;
    // The payment charges the order's rest by card (a card tile), read at the tap: it does not pass the
    // gate again before its post.
    bool restOfOrder = false;
    // The order's money the amount was decided from; the charge passes the gate against it (the card
    // tile's is the order read at the tap). Without it nothing is charged. Every charge that goes to a
    // terminal is, once recorded pending, withdrawn before its terminal is asked when card payments
    // recorded before it take what it charges of the rest (`restTakenBefore`).
    std::optional<OrderMoney> basis;
};

// How an attempt ended.
enum class AttemptEnd {
    Nothing,       // no amount, or a stored result had to be settled first
    Refused,       // the server did not record the payment
    Paid,          // recorded (plain road) or reconciled / handed over (terminal roads)
    Failed,        // the terminal or the server terminal reported a failure, or its channel failed
    FinishedLater, // the user stopped waiting; the payment stays pending
    Unknown,       // no answer said what became of it: it stays pending, and the user was told to check it
};

class PaymentAttempt : public QObject
{
    Q_OBJECT
public:
    explicit PaymentAttempt(TerminalAttemptUi ui, QObject* parent = nullptr);
    ~PaymentAttempt() override;

    // Runs one attempt to its end; `onPaid` hears the payment when it is recorded (the posted map on
    // the plain road, the reconciled payment on the terminal roads). Polling stops when this object
    // goes; a result stored later stays for the warning dialog.
    QCoro::Task<AttemptEnd> run(PaymentAttemptInputs inputs, std::function<void(QJsonObject)> onPaid);

    // The payment waiting for the terminal; empty between attempts.
    const QString& paymentId() const { return m_paymentId; }
    bool loginAnswered() const { return m_loginAnswered; }
    // The order as the gate read it when it stopped the last attempt's charge; empty when the last
    // attempt passed the gate or ended before it.
    const std::optional<OrderMoney>& stoppedOn() const { return m_stoppedOn; }

private:
    QCoro::Task<bool> loginOnDemand(std::shared_ptr<bool> alive);
    // `orderId`: the order the payment was posted to, for an update made once the page may have gone.
    QCoro::Task<AttemptEnd> neptingRoad(QJsonObject posted, QString orderId, PaymentAttemptInputs in, qint64 cents,
                                        std::function<void(QJsonObject)> onPaid, std::shared_ptr<bool> alive);
    // `orderId` as for neptingRoad: a refused hand-over fails the payment on its own order.
    QCoro::Task<AttemptEnd> serverTerminalRoad(QJsonObject posted, QString orderId, QString terminal, bool directMode,
                                               qint64 cashbackCents, std::function<void(QJsonObject)> onPaid,
                                               std::shared_ptr<bool> alive);
    void closeWaiting();

    TerminalAttemptUi m_ui;
    QString m_paymentId;
    std::optional<OrderMoney> m_stoppedOn;
    bool m_loginAnswered = false; // set by the terminal's token call, never reset
    bool m_waitingOpen = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    Subscription m_tokenSubscription;
};

// Whether the terminal was already asked to take `paymentId` in this run of the app (a payment id is
// sent to a terminal at most once); `claim` marks it.
bool terminalAlreadyCalled(const QString& paymentId);
bool claimTerminalCall(const QString& paymentId);

// Records the cash handed back with card payment `cardPaymentId` (a debit "cash" of `cashCents` with
// "is_cashback"), once per card payment whoever asks, and opens the cash drawer once it is recorded.
// Nothing for a cash amount of 0. True when this call recorded it. Without `announce` the debit is
// posted without `PaymentAdd` (the caller runs the after-payment job itself). When the debit is not
// recorded (refused, or no answer), the order is read again and the payment-status dialog tells the
// cashier not to hand the cash over, with what the card took; it completes once that is closed.
QCoro::Task<bool> recordCashbackDebit(QString cardPaymentId, qint64 cashCents, bool announce = true);
