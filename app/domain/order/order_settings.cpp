#include "domain/order/order_settings.h"

#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/checked_post.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/order/order_requests.h"

namespace {

using namespace Qt::StringLiterals;

void showRefusal(const ServerAnswer& answer) { acceptedElseBanner(answer, banner_colors::redAccent); }

} // namespace

QString counterCustomerEmail() { return DeploymentSettings::current().counterCustomerEmail; }

bool isCounterCustomer(const QJsonValue& customer)
{
    if (!customer.isObject())
        return false;
    const QString counter = counterCustomerEmail();
    const QJsonValue email = getIn(customer, u"user.email", QJsonValue());
    return !counter.isEmpty() && email.isString() && email.toString() == counter;
}

QCoro::Task<QJsonArray> searchCustomers(QString text)
{
    const QJsonObject query{{u"q"_s, text}};
    const std::optional<QJsonValue> answer = co_await baseApi().get(u"/customers/json"_s, query);
    if (!ServerAnswer(answer).accepted())
        co_return QJsonArray();
    co_return (*answer)[u"results"_s].toArray();
}

QCoro::Task<std::optional<QJsonObject>> fetchLoyaltyCardHolder(QJsonValue card)
{
    const QString id = card.isObject() ? jsonToText(card[u"uuid"_s]) : jsonToText(card);
    if (id.isEmpty())
        co_return std::nullopt;
    const QString path = apiPath({u"loyalty-cards"_s, id});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!ServerAnswer(answer).accepted())
        co_return std::nullopt;
    co_return (*answer)[u"loyaltyCard"_s].toObject();
}

QCoro::Task<std::optional<QJsonValue>> sendCustomerChange(QJsonObject result, QString kind)
{
    if (kind == u"customer")
        co_return co_await editCustomer(result);
    if (kind == u"tags")
        co_return co_await editCustomerTags(result);
    co_return co_await editPosObservation(result);
}

QCoro::Task<void> saveCustomerDialogResult(QJsonObject result, QString kind)
{
    const std::optional<QJsonValue> answer = co_await sendCustomerChange(std::move(result), std::move(kind));
    showRefusal(answer);
}

QCoro::Task<std::optional<QJsonValue>> saveOrderDiscount(QJsonObject discount)
{
    std::optional<QJsonValue> answer = co_await addDiscountToOrder(discount);
    showRefusal(answer);
    co_return answer;
}

QCoro::Task<std::optional<QJsonArray>> listOrderComments(QString orderId)
{
    const QString path = apiPath({u"comments"_s, u"listing"_s, u"order"_s, orderId});
    const std::optional<QJsonValue> answer = co_await baseApi().readByPost(path, QJsonObject());
    if (!answer)
        co_return std::nullopt;
    co_return (*answer)[u"comments"_s].toArray();
}

QCoro::Task<bool> createOrderComment(QString orderId, QString message)
{
    const QJsonObject body{{u"order"_s, orderId}, {u"message"_s, message}};
    const std::optional<QJsonValue> answer = co_await baseApi().post(u"/comments/create-json"_s, body);
    if (ServerAnswer(answer).accepted()) {
        alertBanner(i18n(u"order.comment_added"_s), tw_colors::green600);
        co_return true;
    }
    showRefusal(answer);
    co_return false;
}
