#include "ui/order/catalogue_standin.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_screen_model.h"
#include "ui/common/json_list_model.h"
#include "ui/common/touch_scroll.h"

#include <QListView>
#include <QStyle>

QWidget* createCatalogueStandin(QWidget* parent)
{
    auto* view = new QListView(parent);
    view->setObjectName(QStringLiteral("catalogueStandin"));
    auto* model = new JsonListModel(view);
    model->setRoles({{Qt::DisplayRole, QStringLiteral("name")}});
    model->setRecords(productsBox().get(QStringLiteral("list")).toArray());
    view->setModel(model);
    view->setUniformItemSizes(true);
    view->setStyleSheet(QStringLiteral("QListView::item { min-height: 48px; padding-left: 12px; }"));
    ui::touchScroll(view);
    auto add = [model](const QModelIndex& index) {
        // The product's first price makes a plain line, as a product tile does for a simple product.
        if (const std::optional<QJsonObject> line = scannedProductLine(model->record(index.row())))
            cartAddLine(*line);
    };
    // Enter activates; a click activates too only where the style says so.
    QObject::connect(view, &QListView::activated, view, add);
    if (!view->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, view))
        QObject::connect(view, &QListView::clicked, view, add);
    return view;
}
