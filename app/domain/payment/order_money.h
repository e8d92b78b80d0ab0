#pragma once
// Where an order's money stands, and the one gate every act that moves money passes before it posts.
//
// The server's "leftToPay" counts what was paid; a card payment still waiting for its terminal counts
// nowhere there, yet its terminal may still approve it. So the rest a new payment may charge is what
// is left less the card payments still pending, and what of an excess may go back is
// `overpaidRefundBound` (refunds.h). Every act that moves money (the tiles, the keypads, the split
// tools, a row's refund, the overpayment dialog, the credit button, the after-payment job) decides from
// the order read from the server at that moment: a screen's figures are only what it last showed.

#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

struct OrderMoney
{
    QString orderId;
    qint64 left = 0;            // the server's "leftToPay"; below 0 when paid too much
    qint64 pendingCard = 0;     // card payments (and payment links) still waiting for their outcome
    qint64 pendingLink = 0;     // of which payment links waiting for the customer
    qint64 refundsUnderWay = 0; // refunds neither failed nor captured (waiting for a terminal)
    qint64 credited = 0;        // the credit notes made for the order
    qint64 creditNotes = 0;     // how many they are
    qint64 paid = 0;            // captured credits (and charged ones) less captured debits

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
// What the screens show now: the order and payments boxes.
OrderMoney shownOrderMoney();
// The order as the server holds it now (GET /pos/orders/<id>/fetch, nothing stored); nothing when it
// could not be read (the client reported why).
QCoro::Task<std::optional<OrderMoney>> readOrderMoney(QString orderId);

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
// the tap: the rest to charge, or nothing when the order could not be read, another order took its
// place meanwhile, or nothing is left beside the card payments pending (the cashier is told why).
// Whenever the order read differs from what the screens show, it is fetched into the boxes first, so
// the screens and the dialog the tile opens show the order as it stands.
// The read is logged as "POS: <tile> tile rest".
QCoro::Task<std::optional<qint64>> restToChargeAtTap(QString orderId, QString tile);

// The gate. Reads order `shown.orderId` from the server; nothing may move (nothing is given) when it
// could not be read, another order became the current one meanwhile, or it changed since the screen
// showed `shown`: then the order is fetched into the boxes, so every screen shows it as it stands, and
// the cashier is told what changed, to validate again. Otherwise gives the order as read.
QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeActing(OrderMoney shown);
// The same before a charge of `cents`: also nothing when `chargeRefusal` says no (told in a red banner).
QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeCharging(OrderMoney shown, qint64 cents);
