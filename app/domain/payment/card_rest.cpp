#include "domain/payment/card_rest.h"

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

bool pendingCardPayment(const Payment& payment)
{
    if (payment.debit || payment.status != u"pending")
        return false;
    return payment.mode == u"credit-card" || payment.provider == u"nepting" || payment.provider == u"zaroruziveri";
}

std::optional<CardRest> cardRestOf(qint64 leftToPay, const QJsonArray& payments, const QString& before)
{
    CardRest rest{.left = leftToPay};
    for (const QJsonValue& value : payments) {
        const Payment payment(value);
        if (!before.isEmpty() && payment.id == before)
            return rest;
        if (pendingCardPayment(payment))
            rest.pending += payment.cents;
    }
    if (!before.isEmpty())
        return std::nullopt;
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
    if (rest->pending > 0)
        co_return RestWithdrawal{.reason = u"a card payment of the rest recorded before this one is pending"_s,
                                 .banner = pendingCardReason(rest->pending)};
    co_return RestWithdrawal{.reason = u"less was left to pay than this payment when the terminal was to be asked"_s,
                             .banner = i18n(u"payment.card_rest.changed"_s)};
}
