#include "domain/flows/cart_to_new_order.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"

#include <QJsonArray>
#include <QJsonObject>

QString routeAfterImmediateOrder(const QJsonValue& setting)
{
    return routes::ofAction(setting.toString()).value_or(routes::order);
}

QCoro::Task<CartToNewOrderResult> cartToNewOrder(std::function<QCoro::Task<std::optional<QString>>()> assignResource)
{
    const QString route = routeAfterImmediateOrder(settings::actionAfterCardValidated());
    std::optional<QString> resource;
    if (settings::showResourceAfterOrderCreated() && assignResource)
        resource = co_await assignResource();

    const QJsonArray lines = cartLines();
    if (lines.isEmpty())
        co_return CartToNewOrderResult{};
    const std::optional<QJsonValue> created = co_await createOrder(resource);
    if (!created || currentOrderId().isEmpty()) {
        // The creation's fetch may have emptied the cart: the lines go back as they were. A failed
        // request has shown its banner; a refusal shows the server's reason.
        if (cartLines().isEmpty())
            cartBox().put(QStringLiteral("lines"), lines);
        if (created) {
            const QString error = created->toObject().value(u"error").toString();
            alertBanner(i18n(QStringLiteral("general.error_occurred")) + u' ' + error, banner_colors::red);
        }
        co_return CartToNewOrderResult{};
    }

    const QJsonObject prepared = prepareCartLines(lines);
    CartSave save;
    save.cartLines = prepared.value(u"cartLines").toArray();
    save.orderLines = prepared.value(u"orderLines").toArray();
    save.slotLines = prepared.value(u"slotLines").toArray();
    save.validatedLines = lines;
    const CartHandOverResult handed = co_await handOverCart(std::move(save));
    if (!handed.ok()) {
        if (handed.status == CartHandOverResult::Status::Failed)
            alertBanner(i18n(QStringLiteral("general.error_occurred")) + u' ' + handed.error, banner_colors::red);
        co_return CartToNewOrderResult{};
    }
    uiServices().navigate(route);
    co_return CartToNewOrderResult{true, route};
}
