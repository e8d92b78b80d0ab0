#include "domain/payment/card_rest.h"

#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"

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

// When the server recorded a payment; nothing when the record does not say it readably.
std::optional<QDateTime> recordedAt(const Payment& payment)
{
    return instantOf(payment.json.value(QLatin1StringView("created_on")));
}

} // namespace

bool pendingPaymentLink(const Payment& payment)
{
    if (payment.debit || payment.status != u"pending" || onTerminal(payment))
        return false;
    return given(payment.json, QLatin1StringView("expires_time")) || given(payment.json, QLatin1StringView("link"));
}

bool pendingCardPayment(const Payment& payment)
{
    if (payment.debit || payment.status != u"pending")
        return false;
    return payment.mode == u"credit-card" || onTerminal(payment) || pendingPaymentLink(payment);
}

std::optional<CardRest> cardRestOf(qint64 leftToPay, const QJsonArray& payments, const QString& before)
{
    CardRest rest{.left = leftToPay};
    // The named payment's own time: the others are weighed against it, wherever the list puts them.
    std::optional<QDateTime> ownAt;
    if (!before.isEmpty()) {
        bool listed = false;
        for (const QJsonValue& value : payments) {
            const Payment payment(value);
            if (payment.id == before) {
                listed = true;
                ownAt = recordedAt(payment);
                break;
            }
        }
        if (!listed)
            return std::nullopt;
    }
    for (const QJsonValue& value : payments) {
        const Payment payment(value);
        if (!pendingCardPayment(payment))
            continue;
        bool undecided = false;
        if (!before.isEmpty()) {
            if (payment.id == before)
                continue;
            const std::optional<QDateTime> at = recordedAt(payment);
            // Recorded after this one: its own till withdraws it.
            if (ownAt && at && *at > *ownAt)
                continue;
            undecided = !ownAt || !at || *at == *ownAt;
        }
        rest.pending += payment.cents;
        if (pendingPaymentLink(payment))
            rest.linked += payment.cents;
        if (undecided)
            rest.undecided += payment.cents;
    }
    return rest;
}

QCoro::Task<std::optional<CardRest>> fetchCardRest(QString orderId, QString before)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    const std::optional<QJsonArray> payments = answerList(answer, u"payments", path);
    if (!payments || !answer->isObject() || !answer->toObject().contains(u"leftToPay"_s))
        co_return std::nullopt;
    co_return cardRestOf(centsOf(answer->toObject().value(u"leftToPay"_s)), *payments, before);
}

QString pendingCardReason(qint64 pendingCents)
{
    return i18n(u"payment.card_rest.pending"_s, {{u"amount"_s, formatCents(pendingCents)}});
}

QString pendingCardReason(const CardRest& rest)
{
    if (rest.linked <= 0)
        return pendingCardReason(rest.pending);
    if (rest.linked >= rest.pending)
        return i18n(u"payment.card_rest.pending_link"_s, {{u"amount"_s, formatCents(rest.linked)}});
    return i18n(u"payment.card_rest.pending_both"_s,
                {{u"terminal"_s, formatCents(rest.pending - rest.linked)}, {u"link"_s, formatCents(rest.linked)}});
}

QCoro::Task<std::optional<qint64>> cardRestToCharge(QString orderId)
{
    std::optional<qint64> rest = co_await restToChargeAtTap(orderId, u"Card"_s);
    co_return rest;
}

QCoro::Task<std::optional<RestWithdrawal>> restTakenBefore(QString orderId, QString paymentId, qint64 cents)
{
    const std::optional<CardRest> rest = co_await fetchCardRest(orderId, paymentId);
    if (!rest)
        co_return RestWithdrawal{.reason = u"the order could not be read again before asking the terminal"_s};
    if (rest->rest() >= cents)
        co_return std::nullopt;
    if (rest->undecided > 0 && rest->rest() + rest->undecided >= cents)
        co_return RestWithdrawal{
            .reason = u"a card payment of the rest recorded at a time that cannot be told from this one's is pending"_s,
            .banner = i18n(u"payment.card_rest.which_first"_s, {{u"amount"_s, formatCents(rest->undecided)}})};
    if (rest->pending > 0)
        co_return RestWithdrawal{.reason = u"a card payment of the rest recorded before this one is pending"_s,
                                 .banner = pendingCardReason(*rest)};
    co_return RestWithdrawal{.reason = u"less was left to pay than this payment when the terminal was to be asked"_s,
                             .banner = i18n(u"payment.card_rest.changed"_s)};
}
