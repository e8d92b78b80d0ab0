#include "ui/order/order_bar_standin.h"

#include "ui/nav/large/dashboard_app_nav.h"

QWidget* createOrderBar(QWidget* parent)
{
    auto* bar = new large::DashboardAppNav({.pageName = QStringLiteral("order")}, parent);
    bar->setObjectName(QStringLiteral("orderBar"));
    return bar;
}
