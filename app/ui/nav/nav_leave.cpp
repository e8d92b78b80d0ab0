#include "ui/nav/nav_leave.h"

#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"

QCoro::Task<void> leaveByNavButton(QString route)
{
    uiServices().navigate(route);
    co_return;
}

QCoro::Task<void> startNewOrder()
{
    co_await clearOrderData();
    co_await leaveByNavButton(routes::orderCreate);
}
