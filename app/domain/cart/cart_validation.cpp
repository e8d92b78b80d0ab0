#include "domain/cart/cart_validation.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/line_actions.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

std::optional<QString> routeAfterCartValidation(const QJsonValue& setting)
{
    // "none", an absent setting and a text no version of the setting knows all stay: a route the
    // navigation cannot open would leave the screen on its loader after the lines went through.
    if (!setting.isString())
        return std::nullopt;
    return routes::ofAction(setting.toString());
}

QCoro::Task<bool> validateCart(QJsonArray lines, AssignResource assignResource)
{
    if (lines.isEmpty())
        co_return false;
    if (!orderBox().get(u"order"_s).isObject()) {
        std::optional<QString> resource;
        if (settings::showResourceAfterOrderCreated() && assignResource)
            resource = co_await assignResource();
        const std::optional<QJsonValue> created = co_await createOrder(resource);
        // Without an order the lines would be posted nowhere; they stay in the cart instead (a creation
        // that fetched emptied the box, so they are put back as they were).
        if (!created || currentOrderId().isEmpty()) {
            if (cartLines().isEmpty())
                cartBox().put(u"lines"_s, lines);
            co_return false;
        }
    }
    const QJsonObject prepared = prepareCartLines(lines);
    CartSave save;
    // The server shows the attribute titles the cart showed: they travel with the posted lines.
    save.cartLines = withAttributeTitles(prepared.value(u"cartLines"_s).toArray());
    save.orderLines = withAttributeTitles(prepared.value(u"orderLines"_s).toArray(), true);
    save.slotLines = withAttributeTitles(prepared.value(u"slotLines"_s).toArray());
    // As the cart now holds them, with the ids they were posted under: put back after a failure, they
    // keep them.
    save.validatedLines = prepared.value(u"validatedLines"_s).toArray();
    save.redirectRoute = routeAfterCartValidation(settings::actionAfterCardValidated());
    eventBus().fire(std::move(save));
    co_return true;
}
