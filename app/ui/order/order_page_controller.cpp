#include "ui/order/order_page_controller.h"

#include "core/device.h"
#include "core/routing/routes.h"
#include "ui/common/by_layout.h"
#include "ui/order/large/order_page.h"
#include "ui/order/phone/order_page.h"
#include "ui/orders/order_list.h"
#include "ui/shell/pages.h"

namespace {
// A phone has one order screen for both routes: the order, with the cart on the add-line page.
QWidget* byModel(QWidget* (*large)())
{
    switch (currentLayout()) {
    case Layout::Large:
        return large();
    case Layout::Phone:
        return new phone::OrderPage;
    case Layout::None:
        break;
    }
    return orEmptyPage(nullptr);
}
} // namespace

QWidget* OrderPageController::render()
{
    return byModel([] { return static_cast<QWidget*>(new large::OrderPage); });
}

QWidget* OrderCreatePageController::render()
{
    // The phone layout has no new-order screen of its own: it shows its order screen.
    return byModel([] { return static_cast<QWidget*>(new large::CreateOrderPage); });
}

QWidget* OrderListPageController::render() { return buildOrderListPage(); }

void registerOrderPages()
{
    registerPage(routes::order, OrderPageController::render);
    registerPage(routes::orderCreate, OrderCreatePageController::render);
    registerPage(routes::orders, OrderListPageController::render);
}
