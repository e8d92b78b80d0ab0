#include "domain/dashboard/dashboard_state.h"

#include "core/clock.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/settings.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"

#include <QPointer>

using namespace Qt::StringLiterals;

DashboardState::DashboardState(Layout layout, QObject* parent) : QObject(parent), m_layout(layout)
{
    m_premises = premisesBox().get(u"list"_s).toArray();
    m_rooms = roomsBox().get(u"list"_s).toArray();
    m_devicePremises = devicesBox().get(u"device_premises"_s).toArray();
    m_filterOwn = settings::filterOwnOrder();
    m_onHoldAlert = settings::orderOnHoldAlert();
    m_statisticsAllowed = hasPermission(u"pos"_s, u"viewStatistic"_s);
    m_tablesEnabled = settings::liveTableEnabled();

    // The device's premises and their rooms; a device without premises of its own sees everything.
    QStringList own;
    for (const QJsonValue& id : m_devicePremises)
        own.append(jsonToText(id));
    for (const QJsonValue& premise : m_premises) {
        const QString id = jsonToText(getIn(premise, u"_id"));
        m_selectedPremises.append({id, own.isEmpty() || own.contains(id)});
    }
    for (const QJsonValue& room : m_rooms) {
        const QString id = jsonToText(getIn(room, u"_id"));
        m_selectedRooms.append({id, own.isEmpty() || own.contains(jsonToText(getIn(room, u"premise")))});
    }
}

bool DashboardState::premiseSelected(const QString& id) const
{
    for (const auto& [key, on] : m_selectedPremises)
        if (key == id)
            return on;
    return false;
}

bool DashboardState::roomSelected(const QString& id) const
{
    for (const auto& [key, on] : m_selectedRooms)
        if (key == id)
            return on;
    return false;
}

bool DashboardState::filterInUse() const
{
    for (const auto& entry : m_selectedPremises)
        if (entry.second)
            return true;
    for (const auto& entry : m_selectedRooms)
        if (entry.second)
            return true;
    return false;
}

void DashboardState::setAll(StoreSelection& selection, bool value)
{
    for (auto& entry : selection)
        entry.second = value;
}

void DashboardState::toggle(StoreSelection& selection, const QString& id)
{
    for (auto& entry : selection)
        if (entry.first == id)
            entry.second = !entry.second;
}

void DashboardState::actionFilters(const QString& kind, bool value)
{
    if (kind == u"premises")
        setAll(m_selectedPremises, value);
    else if (kind == u"rooms")
        setAll(m_selectedRooms, value);
    else
        return;
    Q_EMIT changed();
    reload();
}

void DashboardState::togglePremise(const QString& id)
{
    toggle(m_selectedPremises, id);
    Q_EMIT changed();
    reload();
}

void DashboardState::toggleRoom(const QString& id)
{
    toggle(m_selectedRooms, id);
    Q_EMIT changed();
    reload();
}

void DashboardState::setFilterOwn(bool on)
{
    m_filterOwn = on;
    Q_EMIT changed();
    reload();
}

QList<std::pair<QString, QString>> DashboardState::statisticsTiles() const
{
    QList<std::pair<QString, QString>> tiles;
    if (m_statisticsAllowed) {
        tiles.append({u"amountPeriodPayments"_s, u"dashboard.statistics.amount_payments"_s});
        tiles.append({u"amountPeriodOrders"_s, u"dashboard.statistics.amount_orders"_s});
    }
    tiles.append({u"nbPeriodBookings"_s, u"dashboard.statistics.total_bookings"_s});
    tiles.append({u"nbPeriodPlayers"_s, u"dashboard.statistics.total_players"_s});
    tiles.append({u"periodFillRate"_s, u"dashboard.statistics.fill_rate"_s});
    tiles.append({u"periodPlayerFillRate"_s, u"dashboard.statistics.players_fill_rate"_s});
    return tiles;
}

void DashboardState::setActiveDashboard(const QString& view)
{
    if (!m_tablesEnabled || view == m_active)
        return;
    m_active = view;
    Q_EMIT changed();
    reload();
}

void DashboardState::reload()
{
    if (m_layout == Layout::Phone && m_active != dashboard_views::bookings)
        fireAndForget(loadOrdersResourcesData(), "dashboard: tables");
    else
        fireAndForget(loadDashboardData(), "dashboard: load");
}

QCoro::Task<void> DashboardState::loadDashboardData()
{
    QPointer<DashboardState> self(this);
    const StoreSelection premises = m_selectedPremises;
    const StoreSelection rooms = m_selectedRooms;
    if (m_layout == Layout::Phone) {
        co_await bookingsModel().loadBookings(premises, rooms);
        co_await ordersModel().loadOrders(false);
    } else {
        co_await ordersModel().loadOrders(m_filterOwn);
        co_await bookingsModel().loadBookings(premises, rooms);
        co_await statisticsModel().loadStatistics();
    }
    // Whatever the answers, the panels now show what the stores hold: a failed load never leaves
    // the loader up.
    if (!self || m_loadedOnce)
        co_return;
    m_loadedOnce = true;
    Q_EMIT changed();
}

QCoro::Task<void> DashboardState::loadOrdersResourcesData()
{
    QPointer<DashboardState> self(this);
    const LoadTag::Tag tag = m_tablesTag.next();
    const bool history = m_active == dashboard_views::history;
    m_tablesLoading = true;
    Q_EMIT changed();
    const QString day = appclock::now().date().toString(u"yyyy-MM-dd"_s);
    const QJsonObject liveQuery{{u"play_date"_s, day}, {u"limit"_s, 100}};
    const QString livePath = u"/orders/live"_s;
    const std::optional<QJsonValue> live = co_await baseApi().get(livePath, liveQuery);
    if (!self)
        co_return;
    const std::optional<QJsonArray> orders = answerList(live, u"orders", livePath);
    const QJsonObject typeQuery{{u"type"_s, u"table"_s}};
    const QString resourcesPath = u"/resources/availability"_s;
    const std::optional<QJsonValue> availability = co_await baseApi().get(resourcesPath, typeQuery);
    if (!self)
        co_return;
    const std::optional<QJsonArray> resources = answerList(availability, u"resources", resourcesPath);
    std::optional<QJsonArray> all = QJsonArray();
    if (history && m_tablesEnabled) {
        const QJsonObject query{{u"play_date"_s, day},
                                {u"limit"_s, 100},
                                {u"pos_serial_number"_s, configBox().get(u"SN"_s)}};
        const QString listingPath = u"/pos/orders/listing"_s;
        const std::optional<QJsonValue> listing = co_await baseApi().get(listingPath, query);
        if (!self)
            co_return;
        all = answerList(listing, u"orders", listingPath);
    }
    // Loads are never cancelled; the newest one's lists are the ones kept.
    if (!m_tablesTag.isCurrent(tag))
        co_return;
    // A list whose request failed (reported once) keeps what it showed: emptied, the tables would
    // read as free.
    m_currentOrders = orders.value_or(m_currentOrders);
    m_currentResources = resources.value_or(m_currentResources);
    m_currentAllOrders = all.value_or(m_currentAllOrders);
    m_tablesLoading = false;
    Q_EMIT changed();
}
