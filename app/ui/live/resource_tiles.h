#pragma once
// The venue's resources on the live screen and the phone's dashboard: table tiles in a grid, the
// tables' history panels, and the space panels with their bookings in three tabs. Each occupied tile,
// history tile and booking tile opens a drawer: show the order, and (tables and spaces) the kiosk
// actions of the resource.

#include "core/colors.h"
#include "ui/common/tile_button.h"

#include <QDateTime>
#include <QFrame>
#include <QJsonArray>
#include <QJsonObject>

#include <functional>

class CardGridView;
class SlideDrawer;

// A tile whose tap opens a drawer of actions over it (the face reacts through `tapped`).
class DrawerTile : public QWidget
{
    Q_OBJECT
public:
    DrawerTile(QWidget* face, std::function<QWidget*()> drawerContent, int drawerTop, QWidget* parent = nullptr);
    // The drawer, made when first asked for: a list of tiles shows none of them until one is tapped.
    SlideDrawer* drawer();
    void openDrawer();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<QWidget*()> m_drawerContent;
    int m_drawerTop;
    SlideDrawer* m_drawer = nullptr;
};

// The "live.show_order" button of the drawers, in `color`: opens the order when its fetch gives it.
QWidget* showOrderButton(const QString& orderId, Argb color);

class TableResourceCard final : public TileButton
{
    Q_OBJECT
public:
    TableResourceCard(QJsonObject table, QJsonArray orders, QWidget* parent = nullptr);

    const QJsonObject& table() const { return m_table; }
    // The first order placed at the table; empty when it is free.
    const QJsonObject& currentOrder() const { return m_order; }
    bool isFree() const { return m_order.isEmpty(); }
    // The drawer of an occupied table, made when first asked for (a grid of tables builds none it does
    // not show); none for a free table.
    SlideDrawer* drawer();
    // What a tap does: nothing without the right to add orders; a free table seats a new order;
    // an occupied one opens its drawer.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_table;
    QJsonObject m_order;
    SlideDrawer* m_drawer = nullptr;
};

// The grid of table tiles.
QWidget* makeTableResourceContent(const QJsonArray& tables, const QJsonArray& orders, int columns);

class TableResourceHistoryCard final : public QFrame
{
    Q_OBJECT
public:
    TableResourceHistoryCard(QJsonObject table, QJsonArray orders, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_table;
};

// The grid of history panels.
QWidget* makeTableResourceHistoryContent(const QJsonArray& tables, const QJsonArray& orders, int columns);

class PhysicalSpaceResourceCard final : public QFrame
{
    Q_OBJECT
public:
    PhysicalSpaceResourceCard(QJsonObject space, const QJsonArray& bookings, const QDateTime& now,
                              QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QJsonObject m_space;
};

// The row of space panels.
QWidget* makePhysicalSpaceResourceContent(const QJsonArray& spaces, const QJsonArray& bookings);
