#pragma once
// The family of an order (its main order and its linked orders) as order cards, and the creation of a
// new linked order: a bottom sheet on the phone layout, a dialog on the large one. Each view loads the
// family once, when it is made, into its own copy of the given order.
//
//     co_await presentLinkedOrders(orderBox().get("order").toObject());

#include "domain/orders/linked_orders.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QWidget>

class LiveCard;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The views' shared state: the own copy of the order, the load and the creation of a linked order.
class SubOrderViewState final : public QObject
{
    Q_OBJECT
public:
    explicit SubOrderViewState(QJsonObject order, QObject* parent = nullptr);

    // Starts the one load of the view.
    void load();
    bool loading() const { return m_loading; }
    const LinkOrdersResult& result() const { return m_result; }
    const QJsonObject& order() const { return m_order; }

    // "order.add_link_order": creates the linked order under this view's order and opens it; taps
    // while a creation runs are ignored. The work runs in the domain, whatever happens to the view.
    void addLinkOrder();
    bool creating() const { return m_creating; }

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_order;
    LinkOrdersResult m_result;
    bool m_loading = false;
    bool m_creating = false;
};

// The part both views share: the loader until the family is known, then "order.main" over the main
// order's card and "order.link_orders" over the others' cards, in a column (phone) or a row (large).
class SubOrderCards : public QWidget
{
    Q_OBJECT
public:
    SubOrderCards(SubOrderViewState* state, bool large, QWidget* parent = nullptr);

    static constexpr int kCardWidth = 300;

    // The cards shown once loaded: the main order's (nullptr when it is unknown) and the others'.
    LiveCard* mainCard() const { return m_mainCard; }
    const QList<LiveCard*>& linkCards() const { return m_linkCards; }

private:
    void rebuild();

    LiveCard* m_mainCard = nullptr;
    QList<LiveCard*> m_linkCards;

    SubOrderViewState* m_state;
    bool m_large;
    QVBoxLayout* m_box;
};

// The phone sheet's content; open it with presentLinkedOrders().
class BottomSheetSubOrder final : public QWidget
{
    Q_OBJECT
public:
    explicit BottomSheetSubOrder(QJsonObject order, QWidget* parent = nullptr);
    SubOrderViewState* state() const { return m_state; }
    SubOrderCards* cards() const { return m_cards; }

private:
    SubOrderViewState* m_state;
    SubOrderCards* m_cards;
};

class DialogSubOrder final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogSubOrder(QJsonObject order, QWidget* parent = nullptr);
    SubOrderViewState* state() const { return m_state; }
    SubOrderCards* cards() const { return m_cards; }

private:
    struct Parts
    {
        SubOrderViewState* state;
        SubOrderCards* content;
    };
    static Parts build(QJsonObject order);
    DialogSubOrder(Parts parts, QWidget* parent);
    SubOrderViewState* m_state;
    SubOrderCards* m_cards;
};

// Opens the layout's view of `order`'s family and completes once it has closed (at once, showing
// nothing, on a model without a layout).
QCoro::Task<void> presentLinkedOrders(QJsonObject order);
