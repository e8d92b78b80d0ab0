#include "domain/payment/order_payments_read.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"

using namespace Qt::StringLiterals;

QCoro::Task<std::optional<QJsonArray>> readOrderPayments(QString orderId)
{
    if (orderId.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    co_return answerList(answer, u"payments", path);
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
