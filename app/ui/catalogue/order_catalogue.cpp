#include "ui/catalogue/order_catalogue.h"

#include "core/store/hive_helper.h"
#include "ui/catalogue/grid_layouts_view.h"
#include "ui/catalogue/products_browser_view.h"

#include <QJsonArray>

QWidget* createOrderCatalogue(QWidget* parent)
{
    return createOrderCatalogue(parent, [] {});
}

QWidget* createOrderCatalogue(QWidget* parent, std::function<void()> onAdded)
{
    if (!gridLayoutsBox().get(QStringLiteral("list")).toArray().isEmpty())
        return new BuildGridLayouts({.onAdded = std::move(onAdded)}, parent);
    return new OrderProductsContainerPage(std::move(onAdded), parent);
}
