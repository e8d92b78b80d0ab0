#include "domain/coupons/credit_coupons.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"
#include "domain/payment/refunds.h"

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

QJsonObject commonBody(const CouponContext& context, const QString& email)
{
    QJsonObject body;
    body.insert(u"to"_s, email);
    body.insert(u"notify"_s, true);
    body.insert(u"type"_s, u"coupon"_s);
    body.insert(u"max_redemptions"_s, 1);
    body.insert(u"is_credit"_s, true);
    body.insert(u"order"_s, getInString(context.order, u"_id"));
    const QJsonValue customer = getIn(context.order, u"customer._id", QJsonValue(QJsonValue::Null));
    body.insert(u"customer"_s, customer.isUndefined() ? QJsonValue(QJsonValue::Null) : customer);
    body.insert(u"create_no_show"_s, context.leftToPay.isDouble() ? context.leftToPay : QJsonValue(false));
    return body;
}

// Posts `body`; the refusal's red banner. True when the coupon was created. The same coupon validated
// again after an answer that never came is the same act (acts_in_doubt.h): read first, sent again only
// under its first key.
QCoro::Task<bool> postCoupon(QJsonObject body)
{
    const ServerAnswer answer(co_await addCoupon(std::move(body)));
    co_return acceptedElseBanner(answer);
}

} // namespace

QJsonArray creditCouponsOf(const QJsonArray& coupons)
{
    QJsonArray credits;
    for (const QJsonValue& coupon : coupons)
        if (coupon.toObject().value(u"is_credit"_s).toBool(false))
            credits.append(coupon);
    return credits;
}

QJsonArray currentCreditCoupons() { return creditCouponsOf(orderBox().get(u"coupons"_s).toArray()); }

qint64 creditNotesCents(const QJsonArray& coupons)
{
    qint64 cents = 0;
    for (const QJsonValue& coupon : creditCouponsOf(coupons))
        cents += centsOf(coupon.toObject().value(u"amount_off"_s));
    return cents;
}

CouponContext CouponContext::current()
{
    CouponContext context;
    context.order = orderBox().get(u"order"_s).toObject();
    context.coupons = currentCreditCoupons();
    context.leftToPay = paymentBox().get(u"leftToPay"_s);
    context.payments = paymentBox().get(u"list"_s).toArray();
    context.money = shownOrderMoney();
    return context;
}

qint64 CouponContext::overpaidCents() const { return overpaidRefundBoundOf(leftToPayCents(), payments, coupons); }

QString CouponContext::customerEmail() const { return getInString(order, u"customer.user.email"); }

std::optional<QJsonObject> buildCreditCouponBody(const CouponContext& context, const QString& email)
{
    // Only what was paid too much is given back: never what the customer still owes.
    const qint64 overpaid = context.overpaidCents();
    if (overpaid <= 0)
        return std::nullopt;
    QJsonObject body = commonBody(context, email);
    body.insert(u"amount_off"_s, moneyNumber(overpaid));
    return body;
}

QJsonObject buildFreeCouponBody(const CouponContext& context, const QString& email, qint64 amountCents)
{
    QJsonObject body = commonBody(context, email);
    body.insert(u"no_show_amount"_s, std::llabs(context.leftToPayCents()));
    body.insert(u"amount_off"_s, moneyNumber(std::llabs(amountCents)));
    return body;
}

QString freeCouponRefusalKey(const QString& email, const QString& amountText, qint64 bound)
{
    if (email.trimmed().isEmpty())
        return u"customer.warning_email"_s;
    bool ok = false;
    const qint64 cents = std::llabs(amountText.toLongLong(&ok));
    if (!ok || cents == 0)
        return u"coupon.warning_amount"_s;
    if (cents > bound)
        return u"payment.refund_warning_greater"_s;
    return {};
}

namespace {

// Whether a credit note of `body` may be posted, decided from the order read from the server now (see
// `createCreditCoupon`); `outcome` learns when the dialog should show the order again.
QCoro::Task<bool> mayCredit(OrderMoney shown, QJsonObject body, CreditNoteOutcome& outcome)
{
    const std::optional<OrderMoney> now = co_await orderMoneyBeforeActing(shown);
    if (!now) {
        outcome.orderChanged = shownMoneyMoved(shown);
        co_return false;
    }
    const qint64 cents = centsFromUnits(body.value(u"amount_off"_s).toDouble());
    if (cents > now->excessLeft()) {
        pushLog(u"POS: Avoir au-delà du trop-perçu"_s, QJsonObject{{u"order"_s, now->orderId},
                                                                   {u"amount"_s, moneyText(cents)},
                                                                   {u"excessLeft"_s, moneyText(now->excessLeft())}});
        alertBanner(i18n(u"payment.refund_warning_greater"_s), banner_colors::red);
        co_return false;
    }
    co_return true;
}

// A credit note decided on the order as it stands (`mayCredit`), then posted under its request key;
// the success banner once the server made it.
QCoro::Task<CreditNoteOutcome> createCreditNote(QJsonObject body, OrderMoney shown)
{
    CreditNoteOutcome outcome;
    const bool may = co_await mayCredit(shown, body, outcome);
    if (!may)
        co_return outcome;
    outcome.created = co_await postCoupon(std::move(body));
    if (outcome.created)
        alertBanner(i18n(u"order.generate_coupon_success"_s), banner_colors::green600);
    co_return outcome;
}

} // namespace

QCoro::Task<CreditNoteOutcome> createCreditCoupon(QJsonObject body, OrderMoney shown)
{
    const CreditNoteOutcome outcome = co_await createCreditNote(std::move(body), std::move(shown));
    if (!outcome.created)
        co_return outcome;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
    co_return outcome;
}

QCoro::Task<CreditNoteOutcome> createFreeCoupon(QJsonObject body, OrderMoney shown)
{
    CreditNoteOutcome outcome = co_await createCreditNote(std::move(body), std::move(shown));
    co_return outcome;
}
