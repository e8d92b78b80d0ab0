#include "domain/payment/order_money.h"

#include "core/colors.h"
#include "core/dates.h"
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
#include "domain/order/acts_in_doubt.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_record.h"
#include "domain/payment/refunds.h"

#include <algorithm>

using namespace Qt::StringLiterals;

qint64 OrderMoney::restToCharge() const { return std::max<qint64>(0, left - pendingCard); }

qint64 OrderMoney::excessLeft() const { return overpaidRefundBound(left, refundsUnderWay, credited); }

qint64 OrderMoney::refundableOfOrder() const { return std::max<qint64>(0, paid - refundsUnderWay); }

namespace {

// When the server recorded a payment; nothing when the record does not say it readably.
std::optional<QDateTime> recordedAt(const Payment& payment)
{
    return instantOf(payment.json.value(QLatin1StringView("created_on")));
}

// What the log keeps of an answer that could not be read: the figures it gave, as given.
QJsonObject unreadableLog(const QString& orderId, const QJsonObject& order)
{
    return QJsonObject{{u"order"_s, orderId},
                       {u"leftToPay"_s, order.value(u"leftToPay"_s)},
                       {u"success"_s, order.value(u"success"_s)},
                       {u"error"_s, order.value(u"error"_s)}};
}

} // namespace

std::optional<OrderMoney> orderMoneyBefore(const QString& orderId, qint64 leftToPay, const QJsonArray& payments,
                                           const QJsonArray& coupons, const QString& before)
{
    OrderMoney money{.orderId = orderId, .left = leftToPay};
    // The named payment's own time: the others are weighed against it, wherever the list puts them.
    std::optional<QDateTime> ownAt;
    if (!before.isEmpty()) {
        const auto own = std::find_if(payments.begin(), payments.end(),
                                      [&before](const QJsonValue& value) { return Payment(value).id == before; });
        if (own == payments.end())
            return std::nullopt;
        ownAt = recordedAt(Payment(*own));
    }
    for (const QJsonValue& value : payments) {
        const Payment payment(value);
        // The named payment never counts itself.
        if (pendingCardPayment(payment) && (before.isEmpty() || payment.id != before)) {
            bool counts = true;
            bool undecided = false;
            if (!before.isEmpty()) {
                const std::optional<QDateTime> at = recordedAt(payment);
                // Recorded after the named one: its own till withdraws it.
                counts = !(ownAt && at && *at > *ownAt);
                undecided = !ownAt || !at || *at == *ownAt;
            }
            if (counts) {
                money.pendingCard += payment.cents;
                if (pendingPaymentLink(payment))
                    money.pendingLink += payment.cents;
                if (undecided)
                    money.undecided += payment.cents;
            }
        }
        if (payment.status == u"captured")
            money.paid += payment.debit ? -payment.cents : payment.cents;
        else if (payment.status == u"charged" && !payment.debit)
            money.paid += payment.cents;
    }
    money.cardToCheck = cardPaymentsToCheckCents(payments);
    money.refundsUnderWay = refundsUnderWayCents(payments);
    money.credited = creditNotesCents(coupons);
    money.creditNotes = creditCouponsOf(coupons).size();
    return money;
}

OrderMoney orderMoneyOf(const QString& orderId, qint64 leftToPay, const QJsonArray& payments, const QJsonArray& coupons)
{
    return *orderMoneyBefore(orderId, leftToPay, payments, coupons, QString());
}

bool moneyReadable(const QJsonObject& order)
{
    if (!wholeCentsOf(order.value(u"leftToPay"_s)))
        return false;
    // A list absent or null is none, as every answer's lists are read.
    const auto listOf = [&order](const QString& key) -> std::optional<QJsonArray> {
        const QJsonValue value = order.value(key);
        if (value.isUndefined() || value.isNull())
            return QJsonArray();
        if (!value.isArray())
            return std::nullopt;
        return value.toArray();
    };
    const std::optional<QJsonArray> payments = listOf(u"payments"_s);
    const std::optional<QJsonArray> coupons = listOf(u"coupons"_s);
    if (!payments || !coupons)
        return false;
    for (const QJsonValue& value : *payments) {
        const QJsonObject payment = value.toObject();
        const QJsonValue status = payment.value(u"status"_s);
        if (!value.isObject() || !wholeCentsOf(payment.value(u"amount"_s)) || !status.isString()
            || status.toString().isEmpty())
            return false;
    }
    for (const QJsonValue& coupon : creditCouponsOf(*coupons))
        if (!wholeCentsOf(coupon.toObject().value(u"amount_off"_s)))
            return false;
    return true;
}

OrderMoney shownOrderMoney()
{
    return orderMoneyOf(currentOrderId(), centsOf(paymentBox().get(u"leftToPay"_s)),
                        paymentBox().get(u"list"_s).toArray(), orderBox().get(u"coupons"_s).toArray());
}

QCoro::Task<std::optional<QJsonObject>> readOrderForMoney(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    // No answer, or no map (the client or the reader reported it).
    const std::optional<QJsonObject> order = answerMap(answer, path);
    if (!order) {
        // The client told that the request failed; the cashier must also hear that no money moved
        // (a cash step still shows the change it would give).
        alertBanner(i18n(u"order_money.unreadable"_s), banner_colors::red);
        co_return std::nullopt;
    }
    settleOrderRead(orderId, *order);
    if (!moneyReadable(*order)) {
        pushLog(u"POS: Order money unreadable"_s, unreadableLog(orderId, *order));
        alertBanner(i18n(u"order_money.unreadable"_s), banner_colors::red);
        co_return std::nullopt;
    }
    co_return order;
}

QCoro::Task<std::optional<OrderMoney>> readOrderMoney(QString orderId, QString before)
{
    const std::optional<QJsonObject> order = co_await readOrderForMoney(orderId);
    if (!order)
        co_return std::nullopt;
    co_return orderMoneyBefore(orderId, *wholeCentsOf(order->value(u"leftToPay"_s)),
                               order->value(u"payments"_s).toArray(), order->value(u"coupons"_s).toArray(), before);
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
    // A payment link waits for the customer, not for a terminal, and a card payment nothing follows any
    // more waits for nothing: each is named as what it is.
    if (has(MoneyChange::CardPending)) {
        const qint64 toCheck = now.cardToCheck;
        const qint64 onTerminal = now.pendingCard - now.pendingLink - toCheck;
        if (onTerminal > 0)
            parts.append(i18n(u"order_money.change.card_pending"_s, {{u"amount"_s, formatCents(onTerminal)}}));
        if (toCheck > 0)
            parts.append(i18n(u"order_money.change.card_to_check"_s, {{u"amount"_s, formatCents(toCheck)}}));
        if (now.pendingLink > 0)
            parts.append(i18n(u"order_money.change.link_pending"_s, {{u"amount"_s, formatCents(now.pendingLink)}}));
    }
    if (has(MoneyChange::CardSettled))
        parts.append(i18n(u"order_money.change.card_settled"_s));
    if (has(MoneyChange::RefundPending))
        parts.append(i18n(u"order_money.change.refund_pending"_s, {{u"amount"_s, formatCents(now.refundsUnderWay)}}));
    if (has(MoneyChange::CreditNote))
        parts.append(i18nPlural(u"order_money.change.credit_note"_s, now.creditNotes,
                                {{u"amount"_s, formatCents(now.credited)}}));
    return i18n(u"order_money.changed"_s, {{u"changes"_s, parts.join(u' ')}});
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

QCoro::Task<std::optional<OrderMoney>> orderMoneyAtTap(QString orderId, QString tile)
{
    const OrderMoney shown = shownOrderMoney();
    const std::optional<OrderMoney> now = co_await readOrderMoney(orderId);
    QJsonObject log{{u"order"_s, orderId}};
    if (now) {
        log.insert(u"leftToPay"_s, now->left);
        log.insert(u"pendingCard"_s, now->pendingCard);
    }
    pushLog(u"POS: %1 tile rest"_s.arg(tile), log);
    // Unread (the cashier was told why) or another order meanwhile: nothing is charged.
    if (!now || currentOrderId() != orderId)
        co_return std::nullopt;
    if (now->restToCharge() > 0) {
        if (shown.orderId != orderId || moneyChanges(shown, *now) != 0)
            co_await fetchOrder(orderId);
        co_return now;
    }
    // All of the rest on a terminal or a link already (another till may have started it), or nothing
    // left at all: the tile says why it charges nothing.
    if (now->left > 0)
        alertBanner(pendingCardReason(*now), banner_colors::red);
    else if (now->left < 0)
        alertBanner(i18n(u"order_money.nothing_to_charge_overpaid"_s, {{u"amount"_s, formatCents(-now->left)}}),
                    banner_colors::red);
    else
        alertBanner(i18n(u"order_money.nothing_to_charge"_s), banner_colors::red);
    co_await showOrderAsItStands(orderId);
    co_return std::nullopt;
}

QCoro::Task<std::optional<qint64>> restToChargeAtTap(QString orderId, QString tile)
{
    const std::optional<OrderMoney> now = co_await orderMoneyAtTap(orderId, tile);
    if (!now)
        co_return std::nullopt;
    co_return now->restToCharge();
}

namespace {

// The gate's read and its verdict on the changes since `shown`: true when nothing changed. Told and
// shown when something did.
QCoro::Task<bool> unchangedSince(OrderMoney shown, OrderMoney now)
{
    const unsigned changes = moneyChanges(shown, now);
    if (changes == 0)
        co_return true;
    pushLog(u"POS: Order changed before money moved"_s, gateLog(shown, now, changes));
    alertBanner(moneyChangeText(changes, now), banner_colors::red);
    co_await showOrderAsItStands(shown.orderId);
    co_return false;
}

} // namespace

QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeActing(OrderMoney shown)
{
    const std::optional<OrderMoney> now = co_await readOrderMoney(shown.orderId);
    // Unread (the cashier was told why), or another order took this one's place meanwhile.
    if (!now || currentOrderId() != shown.orderId)
        co_return std::nullopt;
    if (!co_await unchangedSince(shown, *now))
        co_return std::nullopt;
    co_return now;
}

QCoro::Task<ChargeGate> gateCharge(OrderMoney basis, qint64 cents)
{
    ChargeGate gate;
    gate.read = co_await readOrderMoney(basis.orderId);
    if (!gate.read || currentOrderId() != basis.orderId) {
        gate.read.reset();
        co_return gate;
    }
    if (!co_await unchangedSince(basis, *gate.read))
        co_return gate;
    if (const QString refusal = chargeRefusal(*gate.read, cents); !refusal.isEmpty()) {
        pushLog(u"POS: Charge refused beside a pending card payment"_s, gateLog(basis, *gate.read, 0));
        alertBanner(refusal, banner_colors::red);
        co_return gate;
    }
    gate.passed = gate.read;
    co_return gate;
}

QCoro::Task<std::optional<OrderMoney>> orderMoneyBeforeCharging(OrderMoney shown, qint64 cents)
{
    const ChargeGate gate = co_await gateCharge(shown, cents);
    co_return gate.passed;
}
