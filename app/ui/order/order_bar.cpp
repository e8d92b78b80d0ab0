#include "ui/order/order_bar.h"

#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "ui/order/order_app_nav.h"

QWidget* createOrderBar(QWidget* parent)
{
    auto* bar = new large::OrderAppNav(parent);
    bar->setObjectName(QStringLiteral("orderBar"));
    const auto refresh = [bar] { bar->setInputs(orderAppNavInputsFromBoxes(true)); };
    QObject::connect(&orderBox(), &Box::changed, bar, refresh);
    QObject::connect(&paymentBox(), &Box::changed, bar, refresh);
    return bar;
}
