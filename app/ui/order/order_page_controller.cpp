#include "ui/order/order_page_controller.h"

#include "core/device.h"
#include "core/routing/routes.h"
#include "ui/common/by_layout.h"
#include "ui/nav/placeholder_pages.h"
#include "ui/order/large/order_page.h"
#include "ui/orders/order_list.h"
#include "ui/shell/pages.h"

namespace {
// The phone order screens come later: their routes keep the placeholder with the bar.
QWidget* byModel(const QString& route, QWidget* (*large)())
{
    switch (currentLayout()) {
    case Layout::Large:
        return large();
    case Layout::Phone:
        return buildBarredPlaceholderPage(route);
    case Layout::None:
        break;
    }
    return orEmptyPage(nullptr);
}
} // namespace

QWidget* OrderPageController::render()
{
    return byModel(routes::order, [] { return static_cast<QWidget*>(new large::OrderPage); });
}

QWidget* OrderCreatePageController::render()
{
    // The phone layout has no new-order screen of its own: it shows its order screen.
    return byModel(routes::order, [] { return static_cast<QWidget*>(new large::CreateOrderPage); });
}

QWidget* OrderListPageController::render() { return buildOrderListPage(); }

void registerOrderPages()
{
    registerPage(routes::order, OrderPageController::render);
    registerPage(routes::orderCreate, OrderCreatePageController::render);
    registerPage(routes::orders, OrderListPageController::render);
}
