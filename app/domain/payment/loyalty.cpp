#include "domain/payment/loyalty.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/ui_services.h"
#include "domain/order/order_requests.h"

namespace {

using namespace Qt::StringLiterals;

// Puts the card's text under `to` when it has one.
void copyText(const QJsonObject& card, const QString& from, QJsonObject& into, const QString& to)
{
    const QJsonValue value = card.value(from);
    if (value.isString() && !value.toString().trimmed().isEmpty())
        into.insert(to, value);
}

} // namespace

std::optional<QJsonObject> customerFromLoyaltyCard(const QJsonValue& answer)
{
    const QJsonValue cardValue = getIn(answer, u"loyaltyCard", QJsonValue());
    if (!cardValue.isObject())
        return std::nullopt;
    const QJsonObject card = cardValue.toObject();
    QJsonObject name;
    copyText(card, u"family_name"_s, name, u"family_name"_s);
    copyText(card, u"given_name"_s, name, u"given_name"_s);
    QJsonObject user;
    if (!name.isEmpty())
        user.insert(u"name"_s, name);
    copyText(card, u"email"_s, user, u"email"_s);
    copyText(card, u"phone"_s, user, u"phone_mobile"_s);
    copyText(card, u"postal_code"_s, user, u"postal_code"_s);
    if (user.isEmpty())
        return std::nullopt;
    return QJsonObject{{u"user"_s, user}};
}

QCoro::Task<void> associateLoyaltyCard(QString cardUuid)
{
    if (cardUuid.isEmpty())
        co_return;
    const QString orderId = currentOrderId();
    if (orderId.isEmpty()) {
        // A card picked where there is no order (a scan on the new-order screen) would go nowhere:
        // the user must know it was not attached.
        alertBanner(i18n(u"loyalty.no_current_order"_s), banner_colors::red);
        co_return;
    }
    const QJsonObject body{{u"uuid"_s, cardUuid}};
    const QString associatePath = apiPath({u"orders"_s, orderId, u"loyalty-card"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().post(associatePath, body);
    if (!answer) // already reported by the client
        co_return;
    if (const ServerAnswer reply(answer); !reply.accepted()) {
        alertBanner(reply.error(), banner_colors::red);
        co_return;
    }

    const QString cardPath = apiPath({u"loyalty-cards"_s, cardUuid});
    const std::optional<QJsonValue> card = co_await baseApi().get(cardPath);
    const std::optional<QJsonObject> customer = card ? customerFromLoyaltyCard(*card) : std::nullopt;
    // The customer update goes to the current order: only while it is still the one the card went to.
    if (currentOrderId() == orderId) {
        if (customer)
            co_await editCustomer(*customer);
        else
            co_await refreshCurrentOrder(orderId);
        if (currentOrderId() == orderId)
            eventBus().fire(LoyaltyCardUpdate{});
    }
    alertBanner(i18n(u"loyalty.applied"_s), banner_colors::green600);
}
