#pragma once
// The order list of "/orders": the day's orders in a grid (a table view over the rows of the list's
// state, sorted by a header tap) under the dashboard bar of the layout. A tap on a reference, or Enter
// on it, opens that row's order. The large layout adds a filter panel opened from its bar.

#include <QWidget>

class OrderListState;
class OrderListModel;
class OrderListSortProxy;
class OrderListFilterDrawer;
class QBoxLayout;
class QStackedWidget;
class QTableView;

// Sets `grid` up as the list shows it on `large` or phone layouts: its delegate and header, no grid lines,
// no selection, the list's table look and touch scrolling.
void setUpOrderGrid(QTableView& grid, bool large);

class OrderListView : public QWidget
{
    Q_OBJECT
public:
    OrderListState* state() const { return m_state; }
    QTableView* grid() const { return m_grid; }
    OrderListModel* model() const { return m_model; }
    OrderListSortProxy* proxy() const { return m_proxy; }

protected:
    // Starts the first listing.
    OrderListView(bool large, QWidget* parent);
    // The page: `bar` above the body (the loading indicator, then the grid) inset by `inset`.
    void arrange(QWidget* bar, int inset);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    void openAt(const QModelIndex& index);

    OrderListState* m_state;
    OrderListModel* m_model;
    OrderListSortProxy* m_proxy;
    QTableView* m_grid;
    QStackedWidget* m_body;
    // The body's box, inset by the twin.
    QBoxLayout* m_bodyBox;
};

namespace phone {
class OrderList final : public OrderListView
{
    Q_OBJECT
public:
    explicit OrderList(QWidget* parent = nullptr);
};
} // namespace phone

namespace large {
class OrderList final : public OrderListView
{
    Q_OBJECT
public:
    explicit OrderList(QWidget* parent = nullptr);
    OrderListFilterDrawer* drawer() const { return m_drawer; }
    QWidget* bar() const { return m_bar; }

private:
    // The bar, made once; its filter button shows whether a filter is at work.
    void makeBar();

    OrderListFilterDrawer* m_drawer = nullptr;
    QWidget* m_bar = nullptr;
};
} // namespace large

// The order list of the device's layout (an empty page on a model without one).
QWidget* buildOrderListPage();
