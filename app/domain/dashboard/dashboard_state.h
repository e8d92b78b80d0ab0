#pragma once
// The home screen without its widgets, for both layouts: the premise and room filters (first from the
// device's premises), the own-device switch of the orders, the on-hold alert, the statistics right, and
// on the phone the view shown (bookings, tables, tables' history) with the tables' own lists. The
// loads go through the three day stores; the page reloads on open, on every filter change, on a view
// switch and on refresh, never on a resize.
//
//     DashboardState state(Layout::Large);
//     state.reload();
//     connect(&state, &DashboardState::changed, ...);

#include "core/device.h"
#include "core/load_tag.h"
#include "domain/stores/bookings_model.h"

#include <QJsonArray>
#include <QObject>
#include <QString>

#include <QCoroTask>

namespace dashboard_views {
inline const QString bookings = QStringLiteral("bookings");
inline const QString tables = QStringLiteral("tables");
inline const QString history = QStringLiteral("tables_history");
} // namespace dashboard_views

class DashboardState : public QObject
{
    Q_OBJECT
public:
    explicit DashboardState(Layout layout, QObject* parent = nullptr);

    Layout layout() const { return m_layout; }

    // The premises and rooms boxes' lists, and the device's own premises.
    const QJsonArray& premises() const { return m_premises; }
    const QJsonArray& rooms() const { return m_rooms; }
    bool hasDevicePremises() const { return !m_devicePremises.isEmpty(); }
    const StoreSelection& selectedPremises() const { return m_selectedPremises; }
    const StoreSelection& selectedRooms() const { return m_selectedRooms; }
    bool premiseSelected(const QString& id) const;
    bool roomSelected(const QString& id) const;
    // At least one premise or room is selected.
    bool filterInUse() const;

    // "premises" or "rooms": every entry of that list set to `value`; any other kind does nothing.
    void actionFilters(const QString& kind, bool value);
    void togglePremise(const QString& id);
    void toggleRoom(const QString& id);

    // Large: only this device's orders ("posFilterOwnOrder", absent = true).
    bool filterOwn() const { return m_filterOwn; }
    void setFilterOwn(bool on);
    // "posOrderOnHoldAlert", read once.
    bool onHoldAlert() const { return m_onHoldAlert; }
    // The "viewStatistic" right, read once.
    bool statisticsAllowed() const { return m_statisticsAllowed; }
    // The statistics tiles shown, as (store value name, label key), in order.
    QList<std::pair<QString, QString>> statisticsTiles() const;

    // Phone: "posLiveResourceTableEnabled" (absent = true) and the view shown.
    bool tablesEnabled() const { return m_tablesEnabled; }
    const QString& activeDashboard() const { return m_active; }
    // Switches view and reloads; the history only from another view; nothing without tables.
    void setActiveDashboard(const QString& view);

    // The body's loader: shown until the first load has ended (answered or not).
    bool loadedOnce() const { return m_loadedOnce; }
    // Phone tables: the loader shows while their load runs.
    bool tablesLoading() const { return m_tablesLoading; }
    const QJsonArray& currentResources() const { return m_currentResources; }
    const QJsonArray& currentOrders() const { return m_currentOrders; }
    const QJsonArray& currentAllOrders() const { return m_currentAllOrders; }

    // The load of the view shown (what every rebuild of the page starts).
    void reload();
    // Phone: bookings then the day's orders of every device; large: orders (own device or not),
    // bookings, statistics; each awaited in that order.
    QCoro::Task<void> loadDashboardData();
    // Phone tables: live orders, tables' availability and, in the history, the device's orders of the
    // day.
    QCoro::Task<void> loadOrdersResourcesData();

Q_SIGNALS:
    // Filters, view or the page's own lists changed: the page redraws what depends on them.
    void changed();

private:
    static void setAll(StoreSelection& selection, bool value);
    static void toggle(StoreSelection& selection, const QString& id);

    Layout m_layout;
    QJsonArray m_premises;
    QJsonArray m_rooms;
    QJsonArray m_devicePremises;
    StoreSelection m_selectedPremises;
    StoreSelection m_selectedRooms;
    bool m_filterOwn = true;
    bool m_onHoldAlert = false;
    bool m_statisticsAllowed = false;
    bool m_tablesEnabled = true;
    QString m_active = dashboard_views::bookings;
    bool m_loadedOnce = false;
    bool m_tablesLoading = false;
    LoadTag m_tablesTag;
    QJsonArray m_currentResources;
    QJsonArray m_currentOrders;
    QJsonArray m_currentAllOrders;
};
