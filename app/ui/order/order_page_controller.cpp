#include "ui/order/order_page_controller.h"

#include "core/routing/routes.h"
#include "ui/common/by_layout.h"
#include "ui/order/large/order_page.h"
#include "ui/order/phone/order_page.h"
#include "ui/orders/order_list.h"
#include "ui/shell/pages.h"

QWidget* OrderPageController::render() { return orEmptyPage(byLayout<phone::OrderPage, large::OrderPage>()); }

QWidget* OrderCreatePageController::render()
{
    // The phone layout has no new-order screen of its own: it shows its order screen.
    return orEmptyPage(byLayout<phone::OrderPage, large::CreateOrderPage>());
}

QWidget* OrderListPageController::render() { return buildOrderListPage(); }

void registerOrderPages()
{
    registerPage(routes::order, OrderPageController::render);
    registerPage(routes::orderCreate, OrderCreatePageController::render);
    registerPage(routes::orders, OrderListPageController::render);
}
