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

#include <cmath>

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
