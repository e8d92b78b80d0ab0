#pragma once
// The live screen without its widgets: the settings read once when the screen is made, the view shown,
// the view buttons with their badges, and the load of the day's orders, resources, space bookings and
// (while it is shown) the device's history. Loads are tagged: a load overtaken by a newer one shows
// nothing, and each load gathers its lists and badges by itself before they are shown together.
//
//     LivePageState state;          // reads the settings, hears SocketIoOrderEvents
//     state.reload();               // what the screen does when it opens
//     connect(&state, &LivePageState::changed, ...);

#include "core/event_bus.h"
#include "core/load_tag.h"
#include "domain/order/parse_inputs.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <QCoroTask>

#include <optional>

struct LiveSettings
{
    bool currentOrders = true;
    bool physicalSpaces = true;
    bool tables = true;
    bool floorPlan = false;
    bool preparation = false;
    QStringList displayOrder{QStringLiteral("current-orders"), QStringLiteral("resources-physical-space"),
                             QStringLiteral("resources-table")};

    // From the config box (see settings.h for each key's default).
    static LiveSettings read();
};

// What one load gathered.
struct LiveData
{
    // The live orders, those with lines first. Under the views that show them (the current orders,
    // the tables) each comes with its display lines parsed once ("lines", "atLeastOneNotPrint",
    // "atLeastOneWaitingPreparation"); the spaces and the history only count them, and a switch to
    // another view loads again, so there they are as the server gave them.
    QJsonArray orders;
    // The device's orders of the day, only while the history is shown.
    QJsonArray allOrders;
    // Today's bookings whose order is pending, on hold or completed.
    QJsonArray bookings;
    QJsonArray spaces;
    QJsonArray tables;
    int spacesWithOrders = 0;
    int tablesWithOrders = 0;
};

// The live orders with their display lines, each order's parse kept while the live screen is open: a
// load comes after an order event and brings back the same orders but one or two, and parsing every
// order's lines again was most of a load's own time. A kept parse is taken again only for an order
// whose raw record (lines and all) is the same and while the parse's look-ups (catalogue boxes, texts,
// locale) are as they were; an order missing from a load is dropped then.
//
//     LiveOrderParses parses;         // one per live screen
//     data.orders = parses.parse(LivePageState::withLinesFirst(raw));
class LiveOrderParses
{
public:
    // `orders` in their order, each one's raw lines replaced by its display lines (as
    // LivePageState::parsedOrders gives them).
    QJsonArray parse(const QJsonArray& orders);
    // How many orders the last parse() parsed anew; the others were kept ones.
    int parsedLast() const { return m_parsedLast; }
    // How many orders' parses are kept now.
    int kept() const { return int(m_kept.size()); }

private:
    struct Kept
    {
        QJsonObject raw;
        QJsonObject parsed;
    };
    QHash<QString, Kept> m_kept;
    OrderParseInputs m_inputs;
    int m_parsedLast = 0;
};

// The view names behind the buttons.
namespace live_views {
inline const QString orders = QStringLiteral("orders");
inline const QString spaces = QStringLiteral("physical_space_resources");
inline const QString tables = QStringLiteral("table_resources");
inline const QString history = QStringLiteral("table_resources_history");
} // namespace live_views

class LivePageState : public QObject
{
    Q_OBJECT
public:
    explicit LivePageState(LiveSettings settings = LiveSettings::read(), QObject* parent = nullptr);

    const LiveSettings& settings() const { return m_settings; }

    // The view shown: one of live_views, or empty when the first display entry is none of the three.
    const QString& currentContext() const { return m_context; }
    // The view that a display-order entry opens; empty for an unknown entry.
    static QString contextOf(const QString& entry);

    struct NavButton
    {
        QString entry;   // "current-orders", ...
        QString context; // the view it opens
        QString label;   // the translation key
        int badge = 0;
        bool highlighted = false;
    };
    // The button of one display-order entry; nothing for an unknown entry or a view not offered.
    std::optional<NavButton> buildNav(const QString& entry) const;
    // The buttons of the display order, in its order.
    QList<NavButton> navButtons() const;

    // Whether the view is offered by the settings (the history with the tables).
    bool offers(const QString& context) const;
    // The history button beside the tables and their history.
    bool showsHistoryButton() const;
    // The waiting-preparation switch in the orders view.
    bool showsPreparationSwitch() const;

    bool loading() const { return m_loading; }
    bool loadedOnce() const { return m_loadedOnce; }
    const LiveData& data() const { return m_data; }

    bool onlyWaitingPreparation() const { return m_onlyWaiting; }
    // Redraws the orders view only: nothing is loaded.
    void setOnlyWaitingPreparation(bool on);

    // The view buttons: the current orders only when not shown; spaces and tables always reload;
    // the history only when not shown.
    void showCurrentOrders();
    void showPhysicalSpaces();
    void showTables();
    void showHistory();

    // Starts a whole load (entry, refresh, SocketIoOrderEvents).
    void reload();
    // The load itself, awaited by tests and benchmarks.
    QCoro::Task<void> load();

    // Orders with at least one line first, then the others, each group in the given order.
    static QJsonArray withLinesFirst(const QJsonArray& orders);
    // Whether `context` shows the live orders themselves (the current orders, the tables): only then
    // are their display lines parsed.
    static bool showsOrders(const QString& context);
    // Replaces each order's raw lines by its display lines.
    static QJsonArray parsedOrders(const QJsonArray& orders);
    // One order of parsedOrders.
    static QJsonObject parsedOrder(QJsonObject order);
    // Today's bookings whose order is pending, on hold or completed (a booking without order is dropped).
    static QJsonArray keptBookings(const QJsonArray& bookings);

Q_SIGNALS:
    // A load started or ended, or the view changed: the screen redraws the whole body.
    void changed();
    // Only the waiting-preparation switch changed: the orders view redraws.
    void preparationFilterChanged(bool on);

private:
    void switchTo(const QString& context);

    LiveSettings m_settings;
    QString m_context;
    LiveData m_data;
    bool m_loading = false;
    bool m_loadedOnce = false;
    bool m_onlyWaiting = false;
    LoadTag m_loadTag;
    LiveOrderParses m_parses;
    // The live orders last shown, lines first, as the server gave them: what a load whose request
    // fails shows again.
    QJsonArray m_rawOrders;
    Subscription m_orderEvents;
};
