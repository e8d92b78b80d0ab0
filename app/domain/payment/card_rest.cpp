#include "domain/payment/card_rest.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_money.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

bool onTerminal(const Payment& payment)
{
    return payment.provider == u"nepting" || payment.provider == u"zaroruziveri";
}

// A key the record gives a value: present, not null, not the empty text.
bool given(const QJsonObject& record, QLatin1StringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isNull() && !value.isUndefined() && !(value.isString() && value.toString().isEmpty());
}

// When a link's validity runs out: "expires_time" minutes after "created_on"; nothing when either
// cannot be read.
std::optional<QDateTime> linkEnd(const Payment& payment)
{
    const std::optional<QDateTime> recorded = instantOf(payment.json.value(QLatin1StringView("created_on")));
    const std::optional<double> minutes = numberOf(payment.json.value(QLatin1StringView("expires_time")));
    if (!recorded || !minutes || !std::isfinite(*minutes) || *minutes <= 0)
        return std::nullopt;
    return recorded->addSecs(qint64(*minutes * 60));
}

} // namespace

namespace {

// A payment link (whether still open or not): a credit carrying a link's validity or address, handed to
// no terminal.
bool paymentLink(const Payment& payment)
{
    return !onTerminal(payment)
           && (given(payment.json, QLatin1StringView("expires_time"))
               || given(payment.json, QLatin1StringView("link")));
}

bool linkOpen(const Payment& payment)
{
    // Past its validity the customer can no longer pay it: it holds no part of the rest any more.
    const std::optional<QDateTime> end = linkEnd(payment);
    return !end || appclock::now() < *end;
}

} // namespace

bool pendingPaymentLink(const Payment& payment)
{
    return !payment.debit && payment.status == u"pending" && paymentLink(payment) && linkOpen(payment);
}

bool pendingCardPayment(const Payment& payment)
{
    if (payment.debit || payment.status != u"pending")
        return false;
    // A link is sent in the card mode: its validity decides, not its mode.
    if (paymentLink(payment))
        return linkOpen(payment);
    return payment.mode == u"credit-card" || onTerminal(payment);
}

QString pendingCardReason(qint64 pendingCents)
{
    return i18n(u"payment.card_rest.pending"_s, {{u"amount"_s, formatCents(pendingCents)}});
}

namespace {

// The card payments and links a till still follows: a link is never to check.
QString followedCardReason(qint64 pending, qint64 linked)
{
    if (linked <= 0)
        return pendingCardReason(pending);
    if (linked >= pending)
        return i18n(u"payment.card_rest.pending_link"_s, {{u"amount"_s, formatCents(linked)}});
    return i18n(u"payment.card_rest.pending_both"_s,
                {{u"terminal"_s, formatCents(pending - linked)}, {u"link"_s, formatCents(linked)}});
}

} // namespace

QString pendingCardReason(const OrderMoney& money)
{
    // Those nothing follows any more are told apart: no result will come for them unasked.
    const qint64 followed = money.pendingCard - money.cardToCheck;
    return cardPaymentsToCheckReason(money.cardToCheck,
                                     followed > 0 ? followedCardReason(followed, money.pendingLink) : QString());
}

QCoro::Task<std::optional<qint64>> cardRestToCharge(QString orderId)
{
    std::optional<qint64> rest = co_await restToChargeAtTap(orderId, u"Card"_s);
    co_return rest;
}

QCoro::Task<std::optional<RestWithdrawal>> restTakenBefore(QString orderId, QString paymentId, qint64 cents)
{
    const std::optional<OrderMoney> rest = co_await readOrderMoney(orderId, paymentId);
    if (!rest)
        co_return RestWithdrawal{.reason = u"the order could not be read again before asking the terminal"_s};
    const qint64 covered = rest->left - rest->pendingCard;
    if (covered >= cents)
        co_return std::nullopt;
    if (rest->undecided > 0 && covered + rest->undecided >= cents)
        co_return RestWithdrawal{
            .reason = u"a card payment of the rest recorded at a time that cannot be told from this one's is pending"_s,
            .banner = i18n(u"payment.card_rest.which_first"_s, {{u"amount"_s, formatCents(rest->undecided)}})};
    if (rest->pendingCard > 0)
        co_return RestWithdrawal{.reason = u"a card payment of the rest recorded before this one is pending"_s,
                                 .banner = pendingCardReason(*rest)};
    co_return RestWithdrawal{.reason = u"less was left to pay than this payment when the terminal was to be asked"_s,
                             .banner = i18n(u"payment.card_rest.changed"_s)};
}

namespace {

// What a payment takes of the order's due: a captured or charged credit its amount, a captured debit
// gives it back; a card payment or link pending takes its part too, as it may yet be taken.
qint64 takenBy(const Payment& payment)
{
    if (payment.debit)
        return payment.status == u"captured" ? -payment.cents : 0;
    if (payment.status == u"captured" || payment.status == u"charged" || pendingCardPayment(payment))
        return payment.cents;
    return 0;
}

// What the server's "leftToPay" already counts of a payment (its captured and charged money).
qint64 countedBy(const Payment& payment)
{
    if (payment.status == u"captured")
        return payment.debit ? -payment.cents : payment.cents;
    return payment.status == u"charged" && !payment.debit ? payment.cents : 0;
}

} // namespace

std::optional<PaymentExcess> paymentExcessIn(qint64 leftToPay, const QJsonArray& payments, const QString& paymentId)
{
    struct Entry
    {
        Payment payment;
        std::optional<QDateTime> at;
        qsizetype index;
    };
    std::vector<Entry> entries;
    qint64 due = leftToPay;
    bool listed = false;
    for (qsizetype i = 0; i < payments.size(); ++i) {
        const Payment payment(payments.at(i));
        due += countedBy(payment);
        listed = listed || payment.id == paymentId;
        entries.push_back({payment, instantOf(payment.json.value(QLatin1StringView("created_on"))), i});
    }
    if (!listed)
        return std::nullopt;
    // Recorded first, first; a time that cannot be read, or the same time, keeps the list's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at && b.at && *a.at < *b.at; });
    PaymentExcess out;
    bool after = false;
    for (const Entry& entry : entries) {
        const qint64 taken = takenBy(entry.payment);
        const qint64 excess = taken > 0 ? std::max<qint64>(0, taken - std::max<qint64>(0, due)) : 0;
        if (entry.payment.id == paymentId) {
            out.restBefore = due;
            out.own = excess;
            after = true;
        } else if (after && countedBy(entry.payment) > 0) {
            out.later += excess;
        }
        due -= taken;
    }
    return out;
}

QCoro::Task<std::optional<PaymentExcess>> readPaymentExcess(QString orderId, QString paymentId)
{
    const std::optional<QJsonObject> order = co_await readOrderForMoney(orderId);
    if (!order)
        co_return std::nullopt;
    co_return paymentExcessIn(*wholeCentsOf(order->value(u"leftToPay"_s)), order->value(u"payments"_s).toArray(),
                              paymentId);
}

QCoro::Task<void> tellExcessTakenBefore(QString orderId, QString paymentId, qint64 basisRest)
{
    if (orderId.isEmpty() || paymentId.isEmpty())
        co_return;
    const std::optional<PaymentExcess> share = co_await readPaymentExcess(orderId, paymentId);
    if (!share)
        co_return;
    // What the payments recorded before took past what the till decided from: the cashier did not
    // choose that part.
    const qint64 takenBefore = std::min(share->own, std::max<qint64>(0, basisRest - share->restBefore));
    if (takenBefore <= 0)
        co_return;
    pushLog(u"POS: Payment recorded after another took the rest"_s, QJsonObject{{u"order"_s, orderId},
                                                                                {u"paymentId"_s, paymentId},
                                                                                {u"excess"_s, share->own},
                                                                                {u"restBefore"_s, share->restBefore}});
    alertBanner(i18n(u"payment.card_rest.excess_taken_before"_s, {{u"amount"_s, formatCents(share->own)}}),
                banner_colors::red);
}
