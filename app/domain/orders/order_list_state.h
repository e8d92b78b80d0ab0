#pragma once
// The order list's state, the same for both layouts: its filters (large layout), the entries of the
// last listing and their rows. A listing starts when the screen opens (`loadOrders`) and when a filter
// changes, never on paint. Listings may overlap; each carries a generation number and only the answer
// of the newest one is shown, whatever the order the answers arrive in.

#include "core/load_tag.h"
#include "domain/orders/order_data_source.h"
#include "domain/orders/order_listing.h"

#include <QObject>

class OrderListState : public QObject
{
    Q_OBJECT
public:
    // The large layout's filters start from the organisation settings; the phone layout has none.
    explicit OrderListState(Layout layout, QObject* parent = nullptr);

    Layout layout() const { return m_layout; }
    const OrderListFilters& filters() const { return m_filters; }
    // A different set of filters starts a new listing at once.
    void setFilters(const OrderListFilters& filters);

    // Starts a listing with the current filters.
    void loadOrders();
    // The first listing of the screen has completed (the grid replaces the loading indicator).
    bool loaded() const { return m_loaded; }
    // The number of the newest listing started.
    quint64 generation() const { return m_generation.current(); }

    const OrderDataSource& dataSource() const { return m_source; }
    const QJsonArray& orders() const { return m_source.entries(); }

    // Opens the order of row `row` of the data source (see openListedOrder); a row without an order
    // does nothing.
    void openOrder(qsizetype row);

Q_SIGNALS:
    // New rows to show.
    void changed();
    void filtersChanged();

private:
    Layout m_layout;
    OrderListFilters m_filters;
    bool m_loaded = false;
    LoadTag m_generation;
    OrderDataSource m_source;
};
