#include "domain/catalogue/add_line_page.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/cart/product_taps.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_print.h"
#include "domain/order/order_requests.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace add_line {

bool orderOpenToChanges(const QJsonObject& order)
{
    if (order.isEmpty())
        return true;
    if (getInBool(order, u"locked"))
        return false;
    const QString source = getInString(order, u"source", u"public"_s);
    return !(source == u"public" && !getIn(order, u"expires_on", QJsonValue()).isNull());
}

QCoro::Task<bool> saveCart(CartSave save)
{
    const std::optional<QString> route = save.redirectRoute;
    const CartHandOverResult result = co_await handOverCart(std::move(save));
    if (!result.ok()) {
        // Only a refusal is a failure: a post still to check was told so (the lines wait in the cart).
        if (result.status == CartHandOverResult::Status::Failed)
            alertBanner(i18n(u"general.error_occurred"_s) + u' ' + result.error, banner_colors::red);
        co_return false;
    }
    if (settings::sendProductsAfterCardValidation()) {
        const QString orderId = getInString(orderBox().get(u"order"_s), u"_id");
        const std::optional<QJsonValue> printed = co_await orderPrintToDevice(orderId);
        Q_UNUSED(printed);
        const std::optional<QJsonObject> fetched = co_await fetchOrder(currentOrderId());
        Q_UNUSED(fetched);
    }
    if (!route) {
        co_await backToOrder();
        co_return true;
    }
    if (*route == routes::orderCreate && hasPermission(u"pos"_s, u"addOrder"_s))
        co_await clearOrderData();
    uiServices().navigate(*route);
    co_return true;
}

void addScannedProduct(const QJsonObject& product)
{
    const QJsonObject line = directProductLine(product);
    if (line.isEmpty())
        return;
    cartAddLine(line);
}

namespace {
void resultBanner(const std::optional<QJsonValue>& answer, const QString& successKey)
{
    const ServerAnswer read(answer);
    if (!read.arrived())
        return;
    if (read.accepted())
        alertBanner(i18n(successKey), banner_colors::green);
    else
        alertBanner(read.banner(), banner_colors::red);
}
} // namespace

QCoro::Task<void> applyCoupon(QString reference)
{
    if (currentOrderId().isEmpty())
        co_return;
    const std::optional<QJsonValue> answer = co_await addCouponToOrder(std::move(reference));
    resultBanner(answer, u"discount.added"_s);
}

QCoro::Task<void> applyDiscount(QJsonObject discount)
{
    if (currentOrderId().isEmpty())
        co_return;
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(std::move(discount));
    resultBanner(answer, u"order.discount_applied"_s);
}

QCoro::Task<void> backToOrder()
{
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
}

} // namespace add_line
