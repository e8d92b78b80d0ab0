#include "ui/live/orders_content.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"
#include "ui/common/json_list_model.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_card.h"

#include <QScrollBar>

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

OrderCardFacts OrderCardFacts::now()
{
    return {tagsBox().revision(), Translator::instance().loads(), appLocale(), settings::livePreparationEnabled()};
}

bool OrderCardFacts::operator==(const OrderCardFacts& other) const
{
    return tags == other.tags && texts == other.texts && locale == other.locale && preparation == other.preparation;
}

CardGridView* KeptOrdersContent::view() const { return m_view.data(); }

QWidget* KeptOrdersContent::show(const QJsonArray& orders, bool onlyWaitingPreparation)
{
    const OrderCardFacts facts = OrderCardFacts::now();
    if (!m_view || m_onlyWaiting != onlyWaitingPreparation || !(m_facts == facts)) {
        m_view = static_cast<CardGridView*>(makeOrdersContent(orders, onlyWaitingPreparation));
        m_onlyWaiting = onlyWaitingPreparation;
        m_facts = facts;
        return m_view;
    }
    JsonListModel* model = m_view->records();
    model->setRecords(ordersShown(orders, onlyWaitingPreparation));
    // A view made anew shows every drawer closed and starts from its first card.
    for (int row = 0; row < model->count(); ++row) {
        const auto* card = qobject_cast<LiveCard*>(m_view->cardAt(row));
        if (card && card->drawerOpen())
            m_view->dropCard(row);
    }
    m_view->horizontalScrollBar()->setValue(0);
    return m_view;
}
