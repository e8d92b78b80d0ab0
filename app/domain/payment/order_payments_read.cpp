#include "domain/payment/order_payments_read.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QJsonArray>> readOrderPayments(QString orderId)
{
    const std::optional<QJsonObject> order = co_await readOrderForMoney(orderId);
    if (!order)
        co_return std::nullopt;
    co_return order->value(u"payments"_s).toArray();
}

QCoro::Task<bool> refundMadeOnRecord(QString paymentId)
{
    const QString orderId = currentOrderId();
    const std::optional<QJsonArray> payments = co_await readOrderPayments(orderId);
    if (!payments || paymentId.isEmpty())
        co_return false;
    bool made = false;
    for (const QJsonValue& payment : *payments)
        if (payment.toObject().value(u"_id"_s).toString() == paymentId)
            made = payment.toObject().value(u"status"_s).toString() == u"captured"_s;
    if (currentOrderId() == orderId) {
        co_await fetchOrder(orderId);
        eventBus().fire(PaymentSended{});
    }
    co_return made;
}
