#pragma once
// Credit coupons for an overpaid order: the excess handed back as a single-use coupon sent to the
// customer by e-mail. The bodies posted to "/coupons/add" and the two ways they are recorded: the
// credit coupon of the whole excess (then back to the order screen) and the coupon step of the
// overpayment dialog (an amount chosen on a keypad, bounded by the excess).

#include "core/money.h"
#include "domain/payment/order_money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The credit coupons among an order's coupons (those with "is_credit" true): the order's "coupons" also
// hold the promotion codes applied to it, which are no credit given back.
QJsonArray creditCouponsOf(const QJsonArray& coupons);
// The same over the order box's "coupons".
QJsonArray currentCreditCoupons();
// What the credit notes among `coupons` give back together, in cents (a coupon record holds "amount_off"
// in cents; only the body that creates one carries currency units).
qint64 creditNotesCents(const QJsonArray& coupons);

// What the bodies are built from, read once when a dialog opens.
struct CouponContext
{
    QJsonObject order;    // the order box's "order"
    QJsonArray coupons;   // the credit coupons of the order box's "coupons"
    QJsonValue leftToPay; // the payments box's "leftToPay" as stored (cents; undefined when absent)
    QJsonArray payments;  // the payments box's "list": the refunds still under way count
    OrderMoney money;     // the order's money as the dialog shows it (`shownOrderMoney`)

    static CouponContext current();
    qint64 leftToPayCents() const { return centsOf(leftToPay); }
    // What was paid too much and not yet given back, nor on its way back (`overpaidRefundBound`). A credit
    // coupon gives back at most this; an order that owes, or is exactly paid, gets none.
    qint64 overpaidCents() const;
    QString customerEmail() const;
};

// The credit coupon of the whole excess: "to", "notify", "type", "max_redemptions", "is_credit",
// "order", "customer", "create_no_show", "amount_off" (the excess / 100). Nothing when the order is not
// overpaid.
std::optional<QJsonObject> buildCreditCouponBody(const CouponContext& context, const QString& email);

// The coupon step's body: the same keys with "no_show_amount" (|leftToPay| cents) before
// "amount_off" (|amount typed| / 100).
QJsonObject buildFreeCouponBody(const CouponContext& context, const QString& email, qint64 amountCents);

// Why the coupon step does not hand a body over: the e-mail empty, the amount 0 (or not a number),
// the amount above what may be given back (`bound`: the excess, 0 on an order not overpaid). Empty
// when it may.
QString freeCouponRefusalKey(const QString& email, const QString& amountText, qint64 bound);

struct CreditNoteOutcome
{
    bool created = false;
    // Nothing was posted: the order is no longer what the dialog showed (`shownMoneyMoved`). The
    // boxes hold it as it stands and the cashier was told what changed; the dialog shows it again.
    bool orderChanged = false;
};

// Both creations first decide from the order read from the server at that moment: nothing is posted
// when it changed since the dialog showed `shown` (`orderMoneyBeforeActing`), nor a credit past what
// is left of its excess (red banner).
//
// Both posts carry a request key (core/net/request_keys.h): the same body posted again after a post
// that did not make its coupon (a cut line, a lost answer, a refusal) carries the same key, so a coupon
// the server made without its answer arriving is answered again, not made twice.

// Posts the credit coupon; on success a green banner, the stock reloaded and the order screen opened
// afresh, otherwise a red banner with the server's error.
QCoro::Task<CreditNoteOutcome> createCreditCoupon(QJsonObject body, OrderMoney shown);

// Posts the coupon step's body; a green banner on success, a red one with the server's error
// otherwise.
QCoro::Task<CreditNoteOutcome> createFreeCoupon(QJsonObject body, OrderMoney shown);
