#pragma once
// What counts as a card payment still waiting, and the rest a card charge leaves once recorded. The
// server counts a pending payment nowhere, yet its terminal may still approve it (or the customer pay
// the link): charging the whole rest beside it would charge twice. So every charge that goes to a
// terminal or a link is read again once its own pending payment is recorded, counting then only the
// pending card payments the server recorded before it (`orderMoneyBefore`), and withdrawn before its
// terminal is asked (or its link sent) when they take what it charges.
#include "domain/payment/order_money.h"
#include "domain/payment/payment_record.h"

#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// A card payment still waiting: a "pending" credit in the card mode or handed to a terminal (provider
// "nepting" or "zaroruziveri"), or a payment link still open for the customer (pendingPaymentLink).
// The one rule of the app for what a card payment pending is.
bool pendingCardPayment(const Payment& payment);
// A payment link still waiting for the customer: a "pending" credit carrying the link's validity
// ("expires_time") or its address ("link"), and handed to no terminal, whose validity has not run
// out: "expires_time" minutes after its recording ("created_on"), on the app clock. A link whose
// recording time or validity cannot be read is still open. Whatever its mode, the customer pays it by
// card.
bool pendingPaymentLink(const Payment& payment);

// Why a card charge for the rest was not made: card payments of `pendingCents` wait for their terminal.
QString pendingCardReason(qint64 pendingCents);

// What a card tile tapped on order `orderId` charges (restToChargeAtTap).
QCoro::Task<std::optional<qint64>> cardRestToCharge(QString orderId);

// Why a charge, already recorded as pending payment `paymentId` on order `orderId`, must be withdrawn
// before its terminal is asked or its link sent: `reason` for the record, `banner` for the user
// (empty when the cashier has already been told why the order could not be read).
struct RestWithdrawal
{
    QString reason;
    QString banner;
};
// Reads the order again (strictly): nothing when the rest left beside the card payments pending before
// this one (`orderMoneyBefore`) still covers `cents` of the order's rest the charge takes; otherwise,
// or when the order cannot be read or does not list the payment, the reason. When only the payments
// whose time could not be told from this one's take the rest, the banner says that another card payment
// was started and which came first is unknown.
QCoro::Task<std::optional<RestWithdrawal>> restTakenBefore(QString orderId, QString paymentId, qint64 cents);

// Where an order's excess lies, payment by payment in the order the server recorded them ("created_on",
// then the list's order): each takes what is left of the order's due when it comes (a card payment or
// link pending before it taking its part first), and what of it passes that is its excess. Two tills
// that each took the rest at once read the same records: the later one holds the excess, and only its
// till gives it back.
struct PaymentExcess
{
    qint64 restBefore = 0; // what was left to pay when the payment was recorded (below 0: paid too much)
    qint64 own = 0;        // the part of the payment past that rest
    qint64 later = 0;      // the excess of the payments recorded after it
};
// Over an order's "leftToPay" and payments as the server gives them; nothing when `paymentId` is not
// listed.
std::optional<PaymentExcess> paymentExcessIn(qint64 leftToPay, const QJsonArray& payments, const QString& paymentId);
// The same read from the server now (strictly, `readOrderForMoney`); nothing when it could not be read.
QCoro::Task<std::optional<PaymentExcess>> readPaymentExcess(QString orderId, QString paymentId);

// The check after a payment no terminal takes is recorded (cash, cheque, the other modes): when payments
// recorded before it took more of the rest than its `basis` (the order its amount was decided from)
// left, the cashier hears, before the change is given, that this payment holds the excess and is the
// one to give back (the after-payment road then offers it back on this till only). Nothing is said when
// it fits, when the payment was knowingly more than the rest, or when the order cannot be read.
QCoro::Task<void> tellExcessTakenBefore(QString orderId, QString paymentId, qint64 basisRest);
