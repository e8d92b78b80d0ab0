#pragma once
// The order list's grid model: the rows of an OrderDataSource as a table, with what each cell shows
// (text, colour, badge, lock) as roles the delegate paints and tests read. Sorting goes through
// OrderListSortProxy, which cycles a column ascending, descending and unsorted.

#include "core/colors.h"
#include "domain/orders/order_data_source.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>

class OrderListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role {
        SortRole = Qt::UserRole + 1, // what the sort compares: cents and instants, not the texts shown
        ColumnNameRole,              // the cell's column name ("reference", ...)
        LockedRole,                  // reference cells: the order is locked
        BadgeColorRole,              // status cells: the badge's colour (Argb)
        FirstLineRole,               // customer cells: the till's observations shown above the name
        StripeRole,                  // the row's tint (Argb, 0 for none), by position in the grid
    };

    explicit OrderListModel(QObject* parent = nullptr);

    void setSource(const OrderDataSource& source);
    const OrderDataSource& source() const { return m_source; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    OrderDataSource m_source;
    Layout m_layout = Layout::Phone;
};

// Sorting by one column at a time; `cycle(column)` is a header tap.
class OrderListSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit OrderListSortProxy(QObject* parent = nullptr);

    // Ascending on a new column, then descending, then back to the server's order.
    void cycle(int column);
    int sortedColumn() const { return m_column; }
    Qt::SortOrder order() const { return m_order; }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
