#include "domain/live/live_page_state.h"

#include "core/clock.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_lines.h"
#include "domain/settings.h"
#include "domain/stores/kept_orders.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

const QString kCurrentOrders = u"current-orders"_s;
const QString kSpaces = u"resources-physical-space"_s;
const QString kTables = u"resources-table"_s;

} // namespace

LiveSettings LiveSettings::read()
{
    LiveSettings s;
    s.currentOrders = settings::liveCurrentOrderEnabled();
    s.physicalSpaces = settings::livePhysicalSpaceEnabled();
    s.tables = settings::liveTableEnabled();
    s.floorPlan = settings::floorPlanEnabled();
    s.preparation = settings::livePreparationSwitchEnabled();
    s.displayOrder = settings::liveDisplayOrder();
    return s;
}

LivePageState::LivePageState(LiveSettings settings, QObject* parent) : QObject(parent), m_settings(std::move(settings))
{
    if (m_settings.displayOrder.isEmpty())
        m_settings.displayOrder = LiveSettings().displayOrder;
    // The first entry decides the view shown on entry, offered or not.
    m_context = contextOf(m_settings.displayOrder.first());
    m_orderEvents = eventBus().subscribe<SocketIoOrderEvents>([this](const SocketIoOrderEvents&) { reload(); });
}

QString LivePageState::contextOf(const QString& entry)
{
    if (entry == kCurrentOrders)
        return live_views::orders;
    if (entry == kSpaces)
        return live_views::spaces;
    if (entry == kTables)
        return live_views::tables;
    return {};
}

bool LivePageState::offers(const QString& context) const
{
    if (context == live_views::orders)
        return m_settings.currentOrders;
    if (context == live_views::spaces)
        return m_settings.physicalSpaces;
    if (context == live_views::tables || context == live_views::history)
        return m_settings.tables;
    return false;
}

std::optional<LivePageState::NavButton> LivePageState::buildNav(const QString& entry) const
{
    const QString context = contextOf(entry);
    if (context.isEmpty() || !offers(context))
        return std::nullopt;
    NavButton button{.entry = entry, .context = context};
    if (context == live_views::orders) {
        button.label = u"live.current_orders"_s;
        button.badge = int(m_data.orders.size());
    } else if (context == live_views::spaces) {
        button.label = u"live.physical_spaces"_s;
        button.badge = m_data.spacesWithOrders;
    } else {
        button.label = u"live.tables"_s;
        button.badge = m_data.tablesWithOrders;
    }
    button.highlighted = m_context == context;
    return button;
}

QList<LivePageState::NavButton> LivePageState::navButtons() const
{
    QList<NavButton> buttons;
    for (const QString& entry : m_settings.displayOrder)
        if (const std::optional<NavButton> button = buildNav(entry))
            buttons.append(*button);
    return buttons;
}

bool LivePageState::showsHistoryButton() const
{
    return m_context == live_views::tables || m_context == live_views::history;
}

bool LivePageState::showsPreparationSwitch() const { return m_context == live_views::orders && m_settings.preparation; }

void LivePageState::setOnlyWaitingPreparation(bool on)
{
    if (on == m_onlyWaiting)
        return;
    m_onlyWaiting = on;
    Q_EMIT preparationFilterChanged(on);
}

void LivePageState::switchTo(const QString& context)
{
    m_context = context;
    reload();
}

void LivePageState::showCurrentOrders()
{
    if (m_context != live_views::orders)
        switchTo(live_views::orders);
}

void LivePageState::showPhysicalSpaces() { switchTo(live_views::spaces); }

void LivePageState::showTables() { switchTo(live_views::tables); }

void LivePageState::showHistory()
{
    if (m_context != live_views::history)
        switchTo(live_views::history);
}

void LivePageState::reload() { fireAndForget(load(), "live screen: load"); }

QJsonArray LivePageState::withLinesFirst(const QJsonArray& orders)
{
    QJsonArray with;
    QJsonArray without;
    for (const QJsonValue& order : orders)
        (getIn(order, u"lines", QJsonArray()).toArray().isEmpty() ? without : with).append(order);
    for (const QJsonValue& order : without)
        with.append(order);
    return with;
}

bool LivePageState::showsOrders(const QString& context)
{
    return context == live_views::orders || context == live_views::tables;
}

QJsonObject LivePageState::parsedOrder(QJsonObject order)
{
    QJsonArray raw;
    for (const QJsonValue& line : order.value(u"lines"_s).toArray())
        if (!isDiscountLine(line))
            raw.append(line);
    return parseOrderLines(std::move(order), raw);
}

QJsonArray LivePageState::parsedOrders(const QJsonArray& orders)
{
    QJsonArray parsed;
    for (const QJsonValue& value : orders)
        parsed.append(parsedOrder(value.toObject()));
    return parsed;
}

QJsonArray LiveOrderParses::parse(const QJsonArray& orders)
{
    const OrderParseInputs inputs = OrderParseInputs::now();
    if (!(inputs == m_inputs)) {
        // A renamed category or attribute, new texts or another locale: every kept parse may read wrong.
        m_kept.clear();
        m_inputs = inputs;
    }
    QHash<QString, Kept> kept;
    kept.reserve(orders.size());
    QJsonArray parsed;
    m_parsedLast = 0;
    for (const QJsonValue& value : orders) {
        const QJsonObject raw = value.toObject();
        const QJsonValue id = raw.value(u"_id"_s);
        const QString key = id.isString() ? id.toString() : QString();
        const auto found = key.isEmpty() ? m_kept.constEnd() : m_kept.constFind(key);
        if (found != m_kept.constEnd() && found->raw == raw) {
            parsed.append(found->parsed);
            kept.insert(key, *found);
            continue;
        }
        const QJsonObject order = LivePageState::parsedOrder(raw);
        ++m_parsedLast;
        parsed.append(order);
        if (!key.isEmpty())
            kept.insert(key, Kept{raw, order});
    }
    // Only the orders of this load are kept: one that is gone is not held any longer.
    m_kept = std::move(kept);
    return parsed;
}

QJsonArray LivePageState::keptBookings(const QJsonArray& bookings)
{
    QJsonArray kept;
    for (const QJsonValue& booking : bookings) {
        const QJsonValue order = getIn(booking, u"order", QJsonValue());
        if (!order.isObject())
            continue;
        if (isKeptOrderStatus(getIn(order, u"status")))
            kept.append(booking);
    }
    return kept;
}

QCoro::Task<void> LivePageState::load()
{
    const LoadTag::Tag tag = m_loadTag.next();
    QPointer<LivePageState> self(this);
    m_loading = true;
    Q_EMIT changed();

    // Everything this load shows is gathered here first, and shown only when it is still the newest.
    LiveData data;
    const QString day = appclock::now().date().toString(u"yyyy-MM-dd"_s);
    QJsonObject query{{u"play_date"_s, day}, {u"limit"_s, 100}};
    const LiveSettings settings = m_settings;
    const bool history = m_context == live_views::history;
    const bool parse = showsOrders(m_context);

    const QString livePath = u"/orders/live"_s;
    const std::optional<QJsonValue> live = co_await baseApi().get(livePath, query);
    if (!self || !m_loadTag.isCurrent(tag))
        co_return;
    // A list whose request failed (reported once) keeps what it showed: orders and tables that vanish
    // would read as a quiet venue.
    const std::optional<QJsonArray> orders = answerList(live, u"orders", livePath);
    const QJsonArray rawOrders = orders ? withLinesFirst(*orders) : m_rawOrders;
    data.orders = parse ? m_parses.parse(rawOrders) : rawOrders;

    if (settings.physicalSpaces || settings.tables) {
        const QString path = u"/resources/availability"_s;
        const std::optional<QJsonValue> availability = co_await baseApi().get(path);
        if (!self || !m_loadTag.isCurrent(tag))
            co_return;
        const std::optional<QJsonArray> resources = answerList(availability, u"resources", path);
        if (!resources) {
            data.spaces = m_data.spaces;
            data.tables = m_data.tables;
            data.spacesWithOrders = m_data.spacesWithOrders;
            data.tablesWithOrders = m_data.tablesWithOrders;
        }
        for (const QJsonValue& resource : resources.value_or(QJsonArray())) {
            const QString type = getInString(resource, u"type");
            const bool withOrders = !getIn(resource, u"orders", QJsonArray()).toArray().isEmpty();
            if (type == u"physical-space") {
                data.spaces.append(resource);
                data.spacesWithOrders += withOrders ? 1 : 0;
            } else if (type == u"table") {
                data.tables.append(resource);
                data.tablesWithOrders += withOrders ? 1 : 0;
            }
        }
    }

    if (settings.physicalSpaces) {
        const QJsonObject days{{u"start"_s, day}, {u"end"_s, day}};
        const QString path = u"/bookings/listing/order-payments"_s;
        const std::optional<QJsonValue> answer = co_await baseApi().get(path, days);
        if (!self || !m_loadTag.isCurrent(tag))
            co_return;
        const std::optional<QJsonArray> bookings = answerList(answer, u"bookings", path);
        data.bookings = bookings ? keptBookings(*bookings) : m_data.bookings;
    }

    if (history && settings.tables) {
        query.insert(u"pos_serial_number"_s, configBox().get(u"SN"_s));
        const QString path = u"/pos/orders/listing"_s;
        const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
        if (!self || !m_loadTag.isCurrent(tag))
            co_return;
        const std::optional<QJsonArray> all = answerList(answer, u"orders", path);
        data.allOrders = all.value_or(m_data.allOrders);
    }

    m_data = std::move(data);
    m_rawOrders = rawOrders;
    m_loading = false;
    m_loadedOnce = true;
    Q_EMIT changed();
}
