#include "domain/payment/order_money.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/refunds.h"

#include <algorithm>

using namespace Qt::StringLiterals;

qint64 OrderMoney::restToCharge() const { return std::max<qint64>(0, left - pendingCard); }

qint64 OrderMoney::excessLeft() const { return overpaidRefundBound(left, refundsUnderWay, credited); }

qint64 OrderMoney::refundableOfOrder() const { return std::max<qint64>(0, paid - refundsUnderWay); }

OrderMoney orderMoneyOf(const QString& orderId, qint64 leftToPay, const QJsonArray& payments, const QJsonArray& coupons)
{
    OrderMoney money{.orderId = orderId, .left = leftToPay};
    for (const QJsonValue& value : payments) {
        const Payment payment(value);
        if (pendingCardPayment(payment))
            money.pendingCard += payment.cents;
        if (pendingPaymentLink(payment))
            money.pendingLink += payment.cents;
        if (payment.status == u"captured")
            money.paid += payment.debit ? -payment.cents : payment.cents;
        else if (payment.status == u"charged" && !payment.debit)
            money.paid += payment.cents;
    }
    money.refundsUnderWay = refundsUnderWayCents(payments);
    money.credited = creditNotesCents(coupons);
    money.creditNotes = creditCouponsOf(coupons).size();
    return money;
}

OrderMoney shownOrderMoney()
{
    return orderMoneyOf(currentOrderId(), centsOf(paymentBox().get(u"leftToPay"_s)),
                        paymentBox().get(u"list"_s).toArray(), orderBox().get(u"coupons"_s).toArray());
}

QCoro::Task<std::optional<OrderMoney>> readOrderMoney(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    const std::optional<QJsonArray> payments = answerList(answer, u"payments", path);
    const std::optional<QJsonArray> coupons = answerList(answer, u"coupons", path);
    if (!payments || !coupons || !answer->toObject().contains(u"leftToPay"_s))
        co_return std::nullopt;
    co_return orderMoneyOf(orderId, centsOf(answer->toObject().value(u"leftToPay"_s)), *payments, *coupons);
}

unsigned moneyChanges(const OrderMoney& shown, const OrderMoney& now)
{
    unsigned changes = 0;
    if (now.left < shown.left)
        changes |= unsigned(MoneyChange::LessLeft);
    if (now.left > shown.left)
        changes |= unsigned(MoneyChange::MoreLeft);
    if (now.pendingCard > shown.pendingCard)
        changes |= unsigned(MoneyChange::CardPending);
    if (now.pendingCard < shown.pendingCard)
        changes |= unsigned(MoneyChange::CardSettled);
    if (now.refundsUnderWay > shown.refundsUnderWay)
        changes |= unsigned(MoneyChange::RefundPending);
    if (now.credited > shown.credited)
        changes |= unsigned(MoneyChange::CreditNote);
    return changes;
}

QString moneyChangeText(unsigned changes, const OrderMoney& now)
{
    if (changes == 0)
        return {};
    QStringList parts;
    const auto has = [changes](MoneyChange change) { return (changes & unsigned(change)) != 0; };
    // As the screens show it: an excess all on its way back (or in credit notes) reads as settled.
    if (has(MoneyChange::LessLeft) || has(MoneyChange::MoreLeft))
        parts.append(
            now.excessLeft() > 0
                ? i18n(u"order_money.change.overpaid"_s, {{u"amount"_s, formatCents(now.excessLeft())}})
                : i18n(u"order_money.change.left"_s, {{u"amount"_s, formatCents(std::max<qint64>(0, now.left))}}));
    if (has(MoneyChange::CardPending))
        parts.append(i18n(u"order_money.change.card_pending"_s, {{u"amount"_s, formatCents(now.pendingCard)}}));
    if (has(MoneyChange::CardSettled))
        parts.append(i18n(u"order_money.change.card_settled"_s));
    if (has(MoneyChange::RefundPending))
        parts.append(i18n(u"order_money.change.refund_pending"_s, {{u"amount"_s, formatCents(now.refundsUnderWay)}}));
    if (has(MoneyChange::CreditNote))
        parts.append(i18nPlural(u"order_money.change.credit_note"_s, now.creditNotes,
                                {{u"amount"_s, formatCents(now.credited)}}));
    return i18n(u"order_money.changed"_s, {{u"changes"_s, parts.join(u' ')}});
}

QString pendingCardReason(const OrderMoney& money)
{
    return pendingCardReason(CardRest{.left = money.left, .pending = money.pendingCard, .linked = money.pendingLink});
}

QString chargeRefusal(const OrderMoney& now, qint64 cents)
{
    // Beside a card payment still pending, a charge past the rest it leaves would charge twice should
    // that payment be approved. With none pending, paying more than is left stays the cashier's call.
    if (now.pendingCard <= 0 || cents <= now.restToCharge())
        return {};
    return pendingCardReason(now);
}

namespace {

QJsonObject gateLog(const OrderMoney& shown, const OrderMoney& now, unsigned changes)
{
    return QJsonObject{{u"order"_s, now.orderId},
                       {u"shownLeft"_s, shown.left},
                       {u"left"_s, now.left},
                       {u"pendingCard"_s, now.pendingCard},
                       {u"refundsUnderWay"_s, now.refundsUnderWay},
                       {u"credited"_s, now.credited},
                       {u"changes"_s, double(changes)}};
}

// The boxes take the order as it stands, and the screens showing it are told.
QCoro::Task<void> showOrderAsItStands(QString orderId)
{
    co_await fetchOrder(orderId);
    eventBus().fire(PaymentSended{});
}

} // namespace

QCoro::Task<std::optional<qint64>> restToChargeAtTap(QString orderId, QString tile)
{
    const OrderMoney shown = shownOrderMoney();
    const std::optional<OrderMoney> now = co_await readOrderMoney(orderId);
    QJsonObject log{{u"order"_s, orderId}};
    if (now) {
        log.insert(u"leftToPay"_s, now->left);
        log.insert(u"pendingCard"_s, now->pendingCard);
    }
    pushLog(u"POS: %1 tile rest"_s.arg(tile), log);
    // Unread (the client said why) or another order meanwhile: nothing is charged.
    if (!now || currentOrderId() != orderId)
        co_return std::nullopt;
    if (now->restToCharge() > 0) {
        if (shown.orderId != orderId || moneyChanges(shown, *now) != 0)
            co_await fetchOrder(orderId);
        co_return now->restToCharge();
    }
    // Nothing left, or all of it on a terminal already: another till may have paid or started it.
    if (now->left > 0)
        alertBanner(pendingCardReason(*now), banner_colors::red);
    co_await showOrderAsItStands(orderId);
    co_return std::nullopt;
}

QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeActing(OrderMoney shown)
{
    const std::optional<OrderMoney> now = co_await readOrderMoney(shown.orderId);
    // Unread (the client said why), or another order took this one's place meanwhile.
    if (!now || currentOrderId() != shown.orderId)
        co_return std::nullopt;
    const unsigned changes = moneyChanges(shown, *now);
    if (changes == 0)
        co_return now;
    pushLog(u"POS: Order changed before money moved"_s, gateLog(shown, *now, changes));
    alertBanner(moneyChangeText(changes, *now), banner_colors::red);
    co_await showOrderAsItStands(shown.orderId);
    co_return std::nullopt;
}

QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeCharging(OrderMoney shown, qint64 cents)
{
    std::optional<OrderMoney> now = co_await orderMoneyBeforeActing(shown);
    if (!now)
        co_return std::nullopt;
    if (const QString refusal = chargeRefusal(*now, cents); !refusal.isEmpty()) {
        pushLog(u"POS: Charge refused beside a pending card payment"_s, gateLog(shown, *now, 0));
        alertBanner(refusal, banner_colors::red);
        co_return std::nullopt;
    }
    co_return now;
}
