#pragma once
// The live screen's current orders: one row of order cards, or with the waiting-preparation switch
// on, of preparation cards for the orders whose lines wait. The orders come with their display lines
// already parsed by the load (LivePageState), so a redraw or a switch parses nothing.
//
// The open screen keeps its orders view from one load to the next (KeptOrdersContent): a load after
// an order event brings back the same orders but one or two, and only their cards are made again.

#include <QJsonArray>
#include <QLocale>
#include <QPointer>

class CardGridView;
class QWidget;

// The orders the view shows: all of them, or only those with a line waiting for preparation.
QJsonArray ordersShown(const QJsonArray& orders, bool onlyWaitingPreparation);

// The row of cards over `orders`, each 250 pixels wide and as tall as the view.
QWidget* makeOrdersContent(const QJsonArray& orders, bool onlyWaitingPreparation);

// What an order card shows besides its order: the customer tags' names and colours, the texts, the
// locale, and whether the preparation marks are on.
struct OrderCardFacts
{
    quint64 tags = 0;
    quint64 texts = 0;
    QLocale locale;
    bool preparation = false;

    static OrderCardFacts now();
    bool operator==(const OrderCardFacts& other) const;
};

// The orders view of the open screen, kept between loads:
//
//     QWidget* view = m_orders.show(data.orders, onlyWaiting); // the kept view, or a new one
//
// The kept view is brought to the new orders in place (its model matches orders by "_id"): a card
// whose order is the same stays, a changed order gets a new card, a gone order's card goes. It is
// kept only for the same switch position and the same OrderCardFacts; a card with its drawer open is
// made again closed, and the row starts again from its first card, as a view made anew would show.
class KeptOrdersContent
{
public:
    QWidget* show(const QJsonArray& orders, bool onlyWaitingPreparation);
    // The view last given, while it lives.
    CardGridView* view() const;

private:
    QPointer<CardGridView> m_view;
    bool m_onlyWaiting = false;
    OrderCardFacts m_facts;
};
