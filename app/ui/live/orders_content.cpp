#include "ui/live/orders_content.h"

#include "core/json_path.h"
#include "ui/common/json_list_model.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_card.h"

using namespace Qt::StringLiterals;

QJsonArray ordersShown(const QJsonArray& orders, bool onlyWaitingPreparation)
{
    if (!onlyWaitingPreparation)
        return orders;
    QJsonArray waiting;
    for (const QJsonValue& order : orders)
        if (getInBool(order, u"atLeastOneWaitingPreparation"))
            waiting.append(order);
    return waiting;
}

QWidget* makeOrdersContent(const QJsonArray& orders, bool onlyWaitingPreparation)
{
    auto* model = new JsonListModel;
    model->setRecords(ordersShown(orders, onlyWaitingPreparation));
    CardGridView::PlacedFactory factory;
    if (onlyWaitingPreparation)
        factory = [](const QJsonObject& order, QWidget* parent) -> QWidget* {
            return new PreparationLiveCard(order, parent);
        };
    else
        factory = [](const QJsonObject& order, QWidget* parent) -> QWidget* { return new LiveCard(order, parent); };
    auto* view = new CardGridView(model, std::move(factory), {.columns = 0, .cellWidth = 250, .spacing = 10});
    view->setObjectName(onlyWaitingPreparation ? u"preparationContent"_s : u"ordersContent"_s);
    view->setContentsMargins(5, 10, 5, 10);
    return view;
}
