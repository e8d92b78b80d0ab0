#pragma once
// Where an order's money stands, and the one gate every act that moves money passes before it posts.
//
// The server's "leftToPay" counts what was paid; a card payment still waiting for its terminal counts
// nowhere there, yet its terminal may still approve it. So the rest a new payment may charge is what
// is left less the card payments still pending, and what of an excess may go back is
// `overpaidRefundBound` (refunds.h). Every act that moves money (the tiles, the keypads, the split
// tools, a row's refund, the overpayment dialog, the credit button, the after-payment job) decides from
// the order read from the server at that moment: a screen's figures are only what it last showed.
// Every act carries the `OrderMoney` its amount was decided from (its basis: what the keypad, the tile
// or the tool read when it set the amount), and passes the gate with it.
//
// The read that moves money is strict (`moneyReadable`): amounts are whole cents, every payment has its
// amount and status. An answer that is anything else moves nothing, and the cashier is told the order
// could not be read.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

struct OrderMoney
{
    QString orderId;
    qint64 left = 0;            // the server's "leftToPay"; below 0 when paid too much
    qint64 pendingCard = 0;     // card payments (and payment links) still waiting for their outcome
    qint64 pendingLink = 0;     // of which payment links waiting for the customer
    qint64 cardToCheck = 0;     // of which card payments nothing follows any more (followed_payments)
    qint64 refundsUnderWay = 0; // refunds neither failed nor captured (waiting for a terminal)
    qint64 credited = 0;        // the credit notes made for the order
    qint64 creditNotes = 0;     // how many they are
    qint64 paid = 0;            // captured credits (and charged ones) less captured debits
    // Of `pendingCard`, the payments whose order against a named one cannot be told (`orderMoneyBefore`).
    qint64 undecided = 0;

    // What a new payment may charge without charging twice beside the card payments pending.
    qint64 restToCharge() const;
    // What of the order's excess may still go back (`overpaidRefundBound`).
    qint64 excessLeft() const;
    // The most any refund of the order may give back, as the server bounds it: what was paid less the
    // refunds still under way.
    qint64 refundableOfOrder() const;

    bool operator==(const OrderMoney&) const = default;
};

// Over an order's payments and coupons as the server gives them.
OrderMoney orderMoneyOf(const QString& orderId, qint64 leftToPay, const QJsonArray& payments,
                        const QJsonArray& coupons);
// The same as a charge recorded pending (payment `before`) weighs it once posted: only the pending card
// payments the server recorded before that one count ("created_on", whatever the order of the list; it
// never counts itself). Of two tills charging the same rest at once, the one recorded first charges and
// the other withdraws before its terminal is asked. Where the times cannot tell which came first (one
// missing or unreadable, two equal), the other payment counts as the earlier one, and as `undecided`:
// both tills may then withdraw, which costs a banner, where both charging would cost the customer.
// Nothing when `before` is not listed.
std::optional<OrderMoney> orderMoneyBefore(const QString& orderId, qint64 leftToPay, const QJsonArray& payments,
                                           const QJsonArray& coupons, const QString& before);
// Whether an order as the server answered it may be read to move money: "leftToPay" whole cents,
// "payments" and "coupons" lists (absent: none), every payment a map with whole cents "amount" and a
// "status" text, every credit note's "amount_off" whole cents (`wholeCentsOf`).
bool moneyReadable(const QJsonObject& order);
// What the screens show now: the order and payments boxes. For what a screen shows and a panel fills
// its amount from; an act passes the gate with the money it was decided from, never this at validation.
OrderMoney shownOrderMoney();
// The one read of an order for its money: the order as the server holds it now (GET
// /pos/orders/<id>/fetch, nothing stored), the answer as it came, when `moneyReadable` takes it.
// Nothing when it could not be read: a failed request or an answer that is no map (the client told
// it), or an answer `moneyReadable` refuses (logged, "POS: Order money unreadable"); either way the
// cashier reads once in a red banner that no money moved. The read settles the acts in doubt it shows
// (domain/order/acts_in_doubt.h).
QCoro::Task<std::optional<QJsonObject>> readOrderForMoney(QString orderId);
// The same read as money; with `before`, as orderMoneyBefore counts it (nothing when `before` is not
// listed).
QCoro::Task<std::optional<OrderMoney>> readOrderMoney(QString orderId, QString before = {});

// What changed between what a screen showed and the server's order, for an act that moves money.
enum class MoneyChange : unsigned {
    None = 0,
    LessLeft = 1,      // less is left to pay (another till paid)
    MoreLeft = 2,      // more is left (a payment removed or refunded elsewhere)
    CardPending = 4,   // a card payment is now waiting for its terminal
    RefundPending = 8, // a refund is now waiting for its terminal
    CreditNote = 16,   // a credit note was made
    CardSettled = 32,  // a card payment pending on the screen has ended
};
unsigned moneyChanges(const OrderMoney& shown, const OrderMoney& now);
// The cashier's words for the changes (several joined); empty for none.
QString moneyChangeText(unsigned changes, const OrderMoney& now);

// Why nothing more may be charged beside the card payments pending: the banner names a payment link,
// a terminal, or both.
QString pendingCardReason(const OrderMoney& money);

// Why a charge of `cents` (on top of a cash back, which is not the order's) may not be made on the order
// as read: card payments pending take the rest it would charge. Empty when it may.
QString chargeRefusal(const OrderMoney& now, qint64 cents);

// What a tile that charges the order's rest charges (the card and cash tiles), read from the server at
// the tap: the order as read (its `restToCharge` is the charge, and the basis of the act), or nothing
// when the order could not be read, another order took its place meanwhile, or nothing is left beside
// the card payments pending, or at all (the cashier is told why: the payments pending, or that nothing
// is to charge on an order paid or paid too much).
// Whenever the order read differs from what the screens show, it is fetched into the boxes first, so
// the screens and the dialog the tile opens show the order as it stands.
// The read is logged as "POS: <tile> tile rest".
QCoro::Task<std::optional<OrderMoney>> orderMoneyAtTap(QString orderId, QString tile);
// The same giving the rest to charge alone.
QCoro::Task<std::optional<qint64>> restToChargeAtTap(QString orderId, QString tile);

// The gate. Reads order `shown.orderId` from the server; nothing may move (nothing is given) when it
// could not be read, another order became the current one meanwhile, or it changed since the screen
// showed `shown`: then the order is fetched into the boxes, so every screen shows it as it stands, and
// the cashier is told what changed, to validate again. Otherwise gives the order as read.
QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeActing(OrderMoney shown);
// The same before a charge of `cents`: also nothing when `chargeRefusal` says no (told in a red banner).
QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeCharging(OrderMoney shown, qint64 cents);

// The gate before a charge, with what it read: `passed` the order when the charge may go (as
// orderMoneyBeforeCharging), `read` the order as the gate read it whenever it could (passed or not).
// A keypad the gate stopped follows `read`: its untouched amount becomes `read`'s rest to charge, and
// its next validation is decided from `read`.
struct ChargeGate
{
    std::optional<OrderMoney> passed;
    std::optional<OrderMoney> read;
};
QCoro::Task<ChargeGate> gateCharge(OrderMoney basis, qint64 cents);
