// The live screen's rules without widgets: the settings and their defaults, the view buttons and
// their badges, the orders with lines first, the bookings kept, and where orders and bookings sit.
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/live/live_page_state.h"
#include "domain/live/live_places.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QStringList labels(const LivePageState& state)
{
    QStringList out;
    for (const LivePageState::NavButton& button : state.navButtons())
        out.append(button.label);
    return out;
}

QStringList ids(const QJsonArray& records)
{
    QStringList out;
    for (const QJsonValue& record : records)
        out.append(record[u"_id"_s].toString());
    return out;
}

} // namespace

TEST(LiveSettings, UnsetFlagsAreTrueAndADisplayOrderThatIsNoListGivesTheDefault)
{
    TempStore store;
    const QStringList defaultOrder{"current-orders", "resources-physical-space", "resources-table"};
    struct Case
    {
        QJsonValue flag;
        bool enabled;
        QJsonValue order;
        QStringList expected;
    };
    const QJsonValue absent(QJsonValue::Undefined);
    const Case cases[] = {
        {absent, true, absent, defaultOrder},
        {QJsonValue(QJsonValue::Null), true, QJsonValue(QJsonValue::Null), defaultOrder},
        {u""_s, true, u""_s, defaultOrder},
        {false, false, QJsonArray(), defaultOrder},
        {u"false"_s, false, u"resources-table"_s, defaultOrder},
        {true, true, QJsonArray{"resources-table", "current-orders"}, QStringList{"resources-table", "current-orders"}},
    };
    for (const Case& c : cases) {
        for (const char* key : {"posLiveCurrentOrderEnabled", "posLiveResourcePhysicalSpaceEnabled",
                                "posLiveResourceTableEnabled", "posLiveDisplayOrder"})
            configBox().remove(QString::fromLatin1(key));
        if (!c.flag.isUndefined())
            for (const char* key :
                 {"posLiveCurrentOrderEnabled", "posLiveResourcePhysicalSpaceEnabled", "posLiveResourceTableEnabled"})
                configBox().put(QString::fromLatin1(key), c.flag);
        if (!c.order.isUndefined())
            configBox().put(u"posLiveDisplayOrder"_s, c.order);
        const LiveSettings s = LiveSettings::read();
        EXPECT_EQ(s.currentOrders, c.enabled) << c.flag.toVariant().toString().toStdString();
        EXPECT_EQ(s.physicalSpaces, c.enabled);
        EXPECT_EQ(s.tables, c.enabled);
        EXPECT_EQ(s.displayOrder, c.expected);
    }
    EXPECT_FALSE(LiveSettings::read().floorPlan);
    EXPECT_FALSE(LiveSettings::read().preparation);
    // The waiting-preparation switch: only a stored boolean true.
    const struct
    {
        QJsonValue stored;
        bool offered;
    } preparation[] = {{true, true}, {u"true"_s, false}, {1, false}, {u"1"_s, false}, {false, false}};
    for (const auto& c : preparation) {
        configBox().put(u"posLivePreparationEnabled"_s, c.stored);
        EXPECT_EQ(LiveSettings::read().preparation, c.offered) << c.stored.toVariant().toString().toStdString();
    }
}

TEST(LivePageState, ButtonsFollowTheDisplayOrderAndTheOfferedViews)
{
    TempStore store;
    struct Case
    {
        const char* name;
        LiveSettings settings;
        QString context;
        QStringList labels;
        bool historyButton;
    };
    LiveSettings tablesFirst;
    tablesFirst.displayOrder = {"resources-table", "current-orders"};
    LiveSettings unknownFirst;
    unknownFirst.displayOrder = {"dashboard", "current-orders"};
    LiveSettings tablesOff;
    tablesOff.tables = false;
    tablesOff.displayOrder = {"resources-table", "current-orders", "resources-physical-space"};
    const Case cases[] = {
        {"unset", LiveSettings(), "orders", {"live.current_orders", "live.physical_spaces", "live.tables"}, false},
        {"tables first", tablesFirst, "table_resources", {"live.tables", "live.current_orders"}, true},
        {"unknown first", unknownFirst, "", {"live.current_orders"}, false},
        {"first not offered", tablesOff, "table_resources", {"live.current_orders", "live.physical_spaces"}, true},
    };
    for (const Case& c : cases) {
        const LivePageState state(c.settings);
        EXPECT_EQ(state.currentContext(), c.context) << c.name;
        EXPECT_EQ(labels(state), c.labels) << c.name;
        EXPECT_EQ(state.showsHistoryButton(), c.historyButton) << c.name;
        EXPECT_FALSE(state.buildNav(u"dashboard"_s)) << c.name;
    }
    LiveSettings preparation;
    preparation.preparation = true;
    EXPECT_TRUE(LivePageState(preparation).showsPreparationSwitch());
    EXPECT_FALSE(LivePageState(LiveSettings()).showsPreparationSwitch());
}

TEST(LivePageState, OrdersWithLinesFirstEachGroupInItsOrder)
{
    const QJsonArray orders{QJsonObject{{"_id", "a"}},
                            QJsonObject{{"_id", "b"}, {"lines", QJsonArray{QJsonObject{{"_id", "l1"}}}}},
                            QJsonObject{{"_id", "c"}, {"lines", QJsonArray()}},
                            QJsonObject{{"_id", "d"}, {"lines", QJsonArray{QJsonObject{{"_id", "l2"}}}}}};
    EXPECT_EQ(ids(LivePageState::withLinesFirst(orders)), (QStringList{"b", "d", "a", "c"}));
}

TEST(LivePageState, BookingsOfKeptOrdersOnly)
{
    const auto booking = [](const char* id, QJsonValue order) { return QJsonObject{{"_id", id}, {"order", order}}; };
    const QJsonArray bookings{
        booking("pending", QJsonObject{{"status", "pending"}}),
        booking("hold", QJsonObject{{"status", "on-hold"}}),
        booking("done", QJsonObject{{"status", "completed"}}),
        booking("cancelled", QJsonObject{{"status", "cancelled"}}),
        booking("failed", QJsonObject{{"status", "failed"}}),
        booking("none", QJsonValue(QJsonValue::Null)),
        QJsonObject{{"_id", "absent"}},
    };
    EXPECT_EQ(ids(LivePageState::keptBookings(bookings)), (QStringList{"pending", "hold", "done"}));
}

TEST(LivePlaces, OrdersAtAResourceInTheirOrder)
{
    const auto order = [](const char* id, QJsonArray used) {
        return QJsonObject{{"_id", id}, {"resources_used", used}};
    };
    const QJsonArray orders{order("a", {QJsonObject{{"resource", "t1"}}}),
                            order("b", {QJsonObject{{"resource", "t2"}}, QJsonObject{{"resource", "t1"}}}),
                            QJsonObject{{"_id", "c"}}, order("d", {QJsonObject{{"resource", "t2"}}})};
    EXPECT_EQ(ids(ordersAtResource(orders, u"t1"_s)), (QStringList{"a", "b"}));
    EXPECT_EQ(ids(ordersAtResource(orders, u"t3"_s)), QStringList());
}

TEST(LivePlaces, ASpaceBookingsInTheirTabsBothBoundsIncluded)
{
    const QTimeZone paris("Europe/Paris");
    const QDateTime now(QDate(2026, 12, 15), QTime(15, 0), paris);
    const auto booking = [](const char* id, QJsonValue start, QJsonValue end, QJsonArray used, QJsonArray needed) {
        QJsonObject b{{"_id", id},
                      {"order", QJsonObject{{"resources_used", used}}},
                      {"room", QJsonObject{{"resources_needed", needed}}}};
        if (!start.isUndefined())
            b.insert("start", start);
        if (!end.isUndefined())
            b.insert("end", end);
        return b;
    };
    const QJsonArray lounge{QJsonObject{{"resource", "lounge"}}};
    const QJsonArray terrace{QJsonObject{{"resource", "terrace"}}};
    const QJsonArray none;
    const QJsonArray bookings{
        booking("ends-now", "2026-12-15T13:00:00.000Z", "2026-12-15T14:00:00.000Z", none, lounge),
        booking("ended-a-second-ago", "2026-12-15T13:00:00.000Z", "2026-12-15T13:59:59.000Z", lounge, none),
        booking("starts-now", "2026-12-15T14:00:00.000Z", "2026-12-15T15:00:00.000Z", lounge, terrace),
        booking("later", "2026-12-15T16:00:00.000Z", "2026-12-15T17:00:00.000Z", none, lounge),
        // The order's resources decide when there are any.
        booking("order-elsewhere", "2026-12-15T13:30:00.000Z", "2026-12-15T14:30:00.000Z", terrace, lounge),
        booking("no-end", "2026-12-15T13:30:00.000Z", QJsonValue(QJsonValue::Undefined), lounge, none),
        booking("unreadable", "demain", "2026-12-15T14:30:00.000Z", lounge, none),
    };
    const SpaceBookings tabs = bookingsOfSpace(bookings, u"lounge"_s, now);
    EXPECT_EQ(ids(tabs.current), (QStringList{"ends-now", "starts-now"}));
    EXPECT_EQ(ids(tabs.past), (QStringList{"ended-a-second-ago"}));
    EXPECT_EQ(ids(tabs.future), (QStringList{"later"}));
    EXPECT_EQ(ids(bookingsOfSpace(bookings, u"terrace"_s, now).current), (QStringList{"order-elsewhere"}));
    EXPECT_TRUE(bookingsOfSpace(bookings, u"cellar"_s, now).isEmpty());
}

namespace {

// An order of the live list with two lines, the first of an adult at the "Cuisson" attribute's value.
QJsonObject liveOrder(const char* id, int quantity = 2)
{
    const QJsonObject product{{"_id", "burger"}, {"name", "Burger"}, {"pos_is_printable", true}};
    return QJsonObject{{"_id", id},
                       {"lines", QJsonArray{QJsonObject{{"_id", QString::fromLatin1(id) + u"_l1"_s},
                                                        {"quantity", quantity},
                                                        {"product", product},
                                                        {"pos_is_printed", false},
                                                        {"price", QJsonObject{{"customer_category", "cc_adult"},
                                                                              {"attribute", "a_cook"},
                                                                              {"attribute_value", "v_medium"}}}},
                                            QJsonObject{{"_id", QString::fromLatin1(id) + u"_l2"_s},
                                                        {"quantity", 1},
                                                        {"product", product},
                                                        {"pos_is_printed", true}}}}};
}

QString firstLineText(const QJsonArray& orders, int order, const char* key)
{
    return orders.at(order)[u"lines"_s][0][QString::fromLatin1(key)].toString();
}

} // namespace

// The open screen keeps each order's parse between loads: an unchanged order is not parsed again, and
// what a load shows is always what a parse of its orders from scratch gives.
TEST(LiveOrderParses, AChangedOrderAChangedLookUpAndAGoneOrderEachGiveFreshDisplayLines)
{
    TempStore store;
    customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Adulte"}}});
    attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "a_cook"}, {"name", "Cuisson"}}});
    attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "v_medium"}, {"name", "À point"}}});

    LiveOrderParses parses;
    QJsonArray raw{liveOrder("a"), liveOrder("b"), liveOrder("c")};
    QJsonArray shown = parses.parse(raw);
    EXPECT_EQ(parses.parsedLast(), 3);
    EXPECT_EQ(shown, LivePageState::parsedOrders(raw));
    EXPECT_EQ(firstLineText(shown, 0, "customer_category_title"), u"2 Adulte"_s);
    EXPECT_EQ(firstLineText(shown, 0, "attribute_name"), u"Cuisson"_s);

    struct Case
    {
        const char* what;
        std::function<void()> change;
        int parsedAgain;
        std::function<void(const QJsonArray&)> check;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 0, [](const QJsonArray&) {}},
        {"one order's line changed", [&] { raw.replace(1, liveOrder("b", 5)); }, 1,
         [](const QJsonArray& orders) {
             EXPECT_EQ(firstLineText(orders, 1, "customer_category_title"), u"5 Adulte"_s);
         }},
        {"an order printed",
         [&] {
             QJsonObject c = raw.at(2).toObject();
             QJsonArray lines = c.value("lines").toArray();
             QJsonObject line = lines.at(0).toObject();
             line.insert("pos_is_printed", true);
             lines.replace(0, line);
             c.insert("lines", lines);
             raw.replace(2, c);
         },
         1, [](const QJsonArray& orders) { EXPECT_FALSE(orders.at(2)[u"atLeastOneNotPrint"_s].toBool()); }},
        {"the category renamed",
         [] {
             customerCategoriesBox().put("list", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"name", "Senior"}}});
         },
         3,
         [](const QJsonArray& orders) {
             for (int i = 0; i < 3; ++i)
                 EXPECT_TRUE(firstLineText(orders, i, "customer_category_title").endsWith(u" Senior"_s));
         }},
        {"the products changed",
         [] {
             productsBox().put("list", QJsonArray{QJsonObject{{"_id", "burger"}, {"name", "Burger maison"}}});
         },
         3, [](const QJsonArray&) {}},
        {"the attribute renamed",
         [] {
             attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "a_cook"}, {"name", "Cuisson (viande)"}}});
         },
         3,
         [](const QJsonArray& orders) {
             EXPECT_EQ(firstLineText(orders, 0, "attribute_name"), u"Cuisson (viande)"_s);
         }},
        {"the attribute's value renamed",
         [] {
             attributeValuesBox().put("list", QJsonArray{QJsonObject{{"_id", "v_medium"}, {"name", "Saignant"}}});
         },
         3,
         [](const QJsonArray& orders) { EXPECT_EQ(firstLineText(orders, 0, "attribute_value_name"), u"Saignant"_s); }},
        {"the texts loaded again", [] { ASSERT_TRUE(Translator::instance().load(Translator::instance().language())); },
         3, [](const QJsonArray&) {}},
        {"an order gone", [&] { raw.removeAt(0); }, 0,
         [&](const QJsonArray& orders) {
             EXPECT_EQ(ids(orders), (QStringList{"b", "c"}));
         }},
        {"a new order and the gone one back",
         [&] {
             raw.append(liveOrder("d"));
             raw.append(liveOrder("a"));
         },
         2,
         [&](const QJsonArray& orders) {
             EXPECT_EQ(ids(orders), (QStringList{"b", "c", "d", "a"}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        shown = parses.parse(raw);
        EXPECT_EQ(parses.parsedLast(), c.parsedAgain);
        EXPECT_EQ(shown, LivePageState::parsedOrders(raw));
        EXPECT_EQ(parses.kept(), raw.size());
        c.check(shown);
    }
}
