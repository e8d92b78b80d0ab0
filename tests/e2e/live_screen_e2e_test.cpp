// The live screen against the demo back-end, both layouts offscreen: what each load asks for under
// each setting, the view buttons and their badges, the reload on an order event, a failed availability,
// overlapping loads, the history's request; the tap on a free table (seats, one order for two taps, no
// right, a refused creation); the preparation card; and the show-order actions that open nothing when
// the fetch fails.
#include "core/clock.h"
#include "core/config/deployment_settings.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/live/live_page_state.h"
#include "domain/live/table_tap.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/orders/linked_orders.h"
#include "domain/realtime/realtime_handlers.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "ui/live/live_card.h"
#include "ui/live/live_page.h"
#include "ui/live/resource_tiles.h"
#include "ui/live/slide_drawer.h"
#include "ui/payment/dialog_assign_seats.h"

#include <QAbstractButton>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString today() { return appclock::now().date().toString(u"yyyy-MM-dd"_s); }

QJsonObject queryOf(const QJsonValue& entry) { return entry[u"query"_s].toObject(); }

class LiveScreenTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("E800");
        testenv::run(fetchAccount());
        clearJournal();
    }

    void TearDown() override
    {
        page.reset();
        if (SocketIoClient* client = SocketIoHelper::instance().current())
            client->disconnectFromServer();
    }

    // The screen of "/live", shown, with its first load done.
    void openLive()
    {
        page.reset(new LivePage);
        page->resize(1280, 800);
        page->show();
        ASSERT_TRUE(waitLoaded());
    }

    bool waitLoaded()
    {
        return testenv::waitFor([this] { return page->state()->loadedOnce() && !page->state()->loading(); }, 10000);
    }

    QStringList livePaths() { return paths(journal()); }

    QStringList buttons() const
    {
        QStringList out;
        for (const auto& button : page->state()->navButtons())
            out.append(button.entry);
        return out;
    }

    void logInAsUser(const QString& name, const QString& code)
    {
        ASSERT_FALSE(logInAs(name, code).isEmpty());
        testenv::run(fetchAccount());
    }

    RecordingUiServices ui;
    std::unique_ptr<LivePage> page;
};

// The request of a free table of the seed with 6 seats, as the availability gives it.
QJsonObject tableOf(const LivePageState& state, const QString& id)
{
    for (const QJsonValue& table : state.data().tables)
        if (table[u"_id"_s].toString() == id)
            return table.toObject();
    return {};
}

} // namespace

TEST_F(LiveScreenTest, EachSettingAsksForItsPartsAndDrawsItsButtons)
{
    struct Case
    {
        const char* name;
        QJsonObject settings;
        QStringList requests;
        QStringList buttons;
        QString context;
    };
    const QString live = api(u"/orders/live"_s);
    const QString availability = api(u"/resources/availability"_s);
    const QString bookings = api(u"/bookings/listing/order-payments"_s);
    const Case cases[] = {
        {"unset",
         {},
         {live, availability, bookings},
         {"current-orders", "resources-physical-space", "resources-table"},
         "orders"},
        {"tables first",
         {{"posLiveDisplayOrder", QJsonArray{"resources-table", "current-orders"}}},
         {live, availability, bookings},
         {"resources-table", "current-orders"},
         "table_resources"},
        {"first entry unknown",
         {{"posLiveDisplayOrder", QJsonArray{"dashboard"}}},
         {live, availability, bookings},
         {},
         ""},
        {"spaces off",
         {{"posLiveResourcePhysicalSpaceEnabled", false}},
         {live, availability},
         {"current-orders", "resources-table"},
         "orders"},
        {"spaces and tables off",
         {{"posLiveResourcePhysicalSpaceEnabled", false}, {"posLiveResourceTableEnabled", false}},
         {live},
         {"current-orders"},
         "orders"},
    };
    for (const char* model : {"E800", "MOBILE"}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(model) + " " + c.name);
            configBox().removeAll(
                {"posLiveDisplayOrder", "posLiveResourcePhysicalSpaceEnabled", "posLiveResourceTableEnabled"});
            for (auto it = c.settings.begin(); it != c.settings.end(); ++it)
                configBox().put(it.key(), it.value());
            clearJournal();
            openLive();
            EXPECT_EQ(livePaths(), c.requests);
            const QJsonArray sent = requests(live);
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(queryOf(sent.at(0)), (QJsonObject{{"play_date", today()}, {"limit", "100"}}));
            if (c.requests.contains(availability)) {
                EXPECT_TRUE(queryOf(requests(availability).at(0)).isEmpty());
            }
            if (c.requests.contains(bookings)) {
                EXPECT_EQ(queryOf(requests(bookings).at(0)), (QJsonObject{{"start", today()}, {"end", today()}}));
            }
            EXPECT_EQ(buttons(), c.buttons);
            EXPECT_EQ(page->state()->currentContext(), c.context);
            // The badges: every live order; the tables and spaces with at least one order.
            const LiveData& data = page->state()->data();
            for (const auto& button : page->state()->navButtons()) {
                auto* widget = page->findChild<QPushButton*>(u"liveNav_"_s + button.entry);
                ASSERT_TRUE(widget) << button.entry.toStdString();
                if (button.entry == u"current-orders") {
                    EXPECT_EQ(button.badge, data.orders.size());
                }
            }
            if (c.requests.contains(availability)) {
                EXPECT_GT(data.tablesWithOrders, 0);
                EXPECT_LT(data.tablesWithOrders, data.tables.size());
            }
        }
    }
}

TEST_F(LiveScreenTest, OrdersWithLinesFirstParsedOncePagersNowhere)
{
    openLive();
    const LiveData& data = page->state()->data();
    ASSERT_GT(data.orders.size(), 3);
    bool seenEmpty = false;
    for (const QJsonValue& order : data.orders) {
        const bool empty = order[u"lines"_s].toArray().isEmpty();
        EXPECT_FALSE(seenEmpty && !empty) << "an order with lines after one without";
        seenEmpty = seenEmpty || empty;
        // Display lines: the parse set the print flag on every order.
        EXPECT_TRUE(order.toObject().contains(u"atLeastOneNotPrint"_s));
    }
    EXPECT_TRUE(seenEmpty);
    for (const QJsonArray* list : {&data.tables, &data.spaces})
        for (const QJsonValue& resource : *list)
            EXPECT_NE(resource[u"type"_s].toString(), u"pager"_s);
    // The lounge's sessions are placed there by their room.
    EXPECT_FALSE(data.bookings.isEmpty());
}

TEST_F(LiveScreenTest, AnOrderEventReloadsOnce)
{
    DeploymentSettings settings;
    settings.realtimeUrl = backend().baseUrl();
    DeploymentSettings::setForTests(settings);
    testenv::run(initSocketIo());
    ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));
    openLive();
    clearJournal();
    emitEvent(u"order:status:updated"_s, QJsonObject{{"orderId", "nope"}});
    ASSERT_TRUE(testenv::waitFor([this] { return requests(api(u"/orders/live"_s)).size() == 1; }, 10000));
    ASSERT_TRUE(waitLoaded());
    QTest::qWait(300);
    EXPECT_EQ(requests(api(u"/orders/live"_s)).size(), 1);
}

TEST_F(LiveScreenTest, AFailedAvailabilityLeavesTheOrdersAndZeroBadges)
{
    failNext(u"GET"_s, api(u"/resources/availability"_s), 500);
    openLive();
    const LiveData& data = page->state()->data();
    EXPECT_FALSE(data.orders.isEmpty());
    EXPECT_TRUE(data.tables.isEmpty());
    EXPECT_EQ(data.tablesWithOrders, 0);
    EXPECT_EQ(data.spacesWithOrders, 0);
    EXPECT_FALSE(data.bookings.isEmpty());
}

TEST_F(LiveScreenTest, OfTwoOverlappingLoadsTheNewerShows)
{
    openLive();
    ASSERT_FALSE(page->state()->data().orders.isEmpty());
    // The older load's requests are slow and answered; the newer one's live request is answered at once
    // with no order (the back-end applies its rule after the delay, so the newer request meets it
    // first).
    clearJournal();
    latency(std::chrono::milliseconds(700));
    failNext(FailRule{.method = u"GET"_s,
                      .path = api(u"/orders/live"_s),
                      .status = 200,
                      .body = QJsonObject{{u"success"_s, true}, {u"orders"_s, QJsonArray()}}});
    page->state()->reload();
    ASSERT_TRUE(testenv::waitFor([this] { return requests(api(u"/orders/live"_s)).size() == 1; }));
    latency(std::chrono::milliseconds(0));
    page->state()->reload();
    ASSERT_TRUE(testenv::waitFor([this] { return requests(api(u"/orders/live"_s)).size() == 2; }));
    ASSERT_TRUE(waitLoaded());
    // The older answer arrives afterwards with every order: it must change nothing.
    QTest::qWait(1500);
    EXPECT_TRUE(page->state()->data().orders.isEmpty());
    EXPECT_FALSE(page->state()->data().tables.isEmpty());
    EXPECT_FALSE(page->state()->loading());
}

TEST_F(LiveScreenTest, HistoryAsksForTheDeviceOrdersAndLeavingItStops)
{
    openLive();
    page->state()->showHistory();
    ASSERT_TRUE(waitLoaded());
    const QJsonArray listing = requests(api(u"/pos/orders/listing"_s));
    ASSERT_EQ(listing.size(), 1);
    EXPECT_EQ(queryOf(listing.at(0)),
              (QJsonObject{{"play_date", today()}, {"limit", "100"}, {"pos_serial_number", "VIRTUALDEVICE"}}));
    EXPECT_NE(page->findChild<QWidget*>(u"tableHistoryContent"_s), nullptr);
    clearJournal();
    page->state()->showTables();
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(requests(api(u"/pos/orders/listing"_s)).isEmpty());
    // Tapping the current orders while shown does not reload; tapping the tables while shown does.
    page->state()->showCurrentOrders();
    ASSERT_TRUE(waitLoaded());
    clearJournal();
    page->state()->showCurrentOrders();
    QTest::qWait(200);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(LiveScreenTest, AFreeTableSeatsANewOrderWithTheSeatsChosen)
{
    openLive();
    const QJsonObject table = tableOf(*page->state(), u"res_table_6"_s);
    ASSERT_FALSE(table.isEmpty());
    clearJournal();
    int asked = 0;
    AskSeats four = [&asked](int maximum) -> QCoro::Task<std::optional<int>> {
        EXPECT_EQ(maximum, 6);
        ++asked;
        co_return 4;
    };
    EXPECT_TRUE(testenv::run(seatNewOrderAtTable(table, four)));
    EXPECT_EQ(asked, 1);
    const QJsonArray sent = journal();
    QStringList posted;
    for (const QJsonValue& entry : sent)
        if (entry[u"method"_s].toString() == u"POST")
            posted.append(entry[u"path"_s].toString().section(u'/', -1));
    EXPECT_EQ(posted, (QStringList{"add", "assign-resource", "create-customer-pos"}));
    const QJsonArray assign = requests(api(u"/orders/"_s + currentOrderId() + u"/assign-resource"_s));
    ASSERT_EQ(assign.size(), 1);
    EXPECT_EQ(assign.at(0)[u"body"_s].toObject(),
              (QJsonObject{{"resource", "res_table_6"}, {"quantity", 1}, {"method", "teams"}, {"seats", 4}}));
    EXPECT_FALSE(requests(api(u"/pos/orders/"_s + currentOrderId() + u"/fetch"_s)).isEmpty());
    EXPECT_EQ(ui.routes, QStringList{routes::order});

    // No seats: no question, "seats" null.
    ui.routes.clear();
    clearJournal();
    const QJsonObject high = tableOf(*page->state(), u"res_table_high"_s);
    EXPECT_TRUE(testenv::run(seatNewOrderAtTable(high, four)));
    EXPECT_EQ(asked, 1);
    const QJsonArray noSeats = requests(api(u"/orders/"_s + currentOrderId() + u"/assign-resource"_s));
    ASSERT_EQ(noSeats.size(), 1);
    EXPECT_TRUE(noSeats.at(0)[u"body"_s][u"seats"_s].isNull());
    EXPECT_EQ(ui.routes, QStringList{routes::order});

    // Closing the question does nothing.
    clearJournal();
    AskSeats closed = [](int) -> QCoro::Task<std::optional<int>> { co_return std::nullopt; };
    EXPECT_FALSE(testenv::run(seatNewOrderAtTable(table, closed)));
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(LiveScreenTest, ADoubleTapOnAFreeTableMakesOneOrder)
{
    openLive();
    const QJsonObject table = tableOf(*page->state(), u"res_table_high"_s);
    clearJournal();
    latency(std::chrono::milliseconds(200));
    auto first = seatNewOrderAtTable(table, {});
    auto second = seatNewOrderAtTable(table, {});
    EXPECT_FALSE(testenv::run(std::move(second)));
    EXPECT_TRUE(testenv::run(std::move(first)));
    EXPECT_EQ(requests(api(u"/orders/add"_s)).size(), 1);
    EXPECT_FALSE(tableTapRunning(u"res_table_high"_s));
}

TEST_F(LiveScreenTest, WithoutTheRightOrWithARefusalNothingOpens)
{
    openLive();
    const QJsonObject table = tableOf(*page->state(), u"res_table_high"_s);
    // The game master alone may not add orders: the tap sends nothing.
    logInAsUser(u"max"_s, u"678901"_s);
    clearJournal();
    EXPECT_FALSE(testenv::run(seatNewOrderAtTable(table, {})));
    EXPECT_TRUE(journal().isEmpty());
    TableResourceCard tile(table, {});
    tile.tap();
    QTest::qWait(200);
    EXPECT_TRUE(journal().isEmpty());
    // An occupied table does not open its drawer either; a history tile still does.
    const QJsonObject order = page->state()->data().orders.at(0).toObject();
    TableResourceCard occupied(table, QJsonArray{order});
    occupied.resize(250, 150);
    occupied.show();
    occupied.tap();
    EXPECT_FALSE(occupied.drawer()->isOpen());
    TableResourceHistoryCard history(table, QJsonArray{order});
    history.resize(300, 400);
    history.show();
    auto* historyTile = history.findChild<DrawerTile*>();
    ASSERT_TRUE(historyTile);
    QTest::mouseClick(historyTile, Qt::LeftButton);
    EXPECT_TRUE(historyTile->drawer()->isOpen());
    EXPECT_NE(historyTile->findChild<QWidget*>(u"liveShowOrder"_s), nullptr);

    logInAsUser(u"claire"_s, u"123456"_s);
    clearJournal();
    failNext(u"POST"_s, api(u"/orders/add"_s), 500);
    EXPECT_FALSE(testenv::run(seatNewOrderAtTable(table, {})));
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(LiveScreenTest, ANewOrderWhoseFetchFailsDoesNotOpenAnother)
{
    openLive();
    // Another order is current; the new one cannot be fetched.
    const QString other = page->state()->data().orders.at(0)[u"_id"_s].toString();
    ASSERT_TRUE(testenv::run(fetchOrder(other)));
    const QJsonObject table = tableOf(*page->state(), u"res_table_high"_s);
    failNext(FailRule{.method = u"GET"_s, .path = api(u"/pos/orders/*"_s), .status = 500});
    EXPECT_FALSE(testenv::run(seatNewOrderAtTable(table, {})));
    EXPECT_EQ(currentOrderId(), other);
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(LiveScreenTest, ShowOrderAndPaymentsOpenOnlyTheOrderFetched)
{
    openLive();
    const QString first = page->state()->data().orders.at(0)[u"_id"_s].toString();
    const QString second = page->state()->data().orders.at(1)[u"_id"_s].toString();
    ASSERT_TRUE(testenv::run(fetchOrder(first)));
    struct Case
    {
        const char* name;
        std::function<QCoro::Task<void>(QString)> action;
        QString route;
    };
    const Case cases[] = {{"show order", showOrderFromCard, routes::order},
                          {"show payments", showPaymentsFromCard, routes::orderPayments}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.routes.clear();
        failNext(u"GET"_s, api(u"/pos/orders/"_s + second + u"/fetch"_s), 500);
        testenv::run(c.action(second));
        EXPECT_TRUE(ui.routes.isEmpty());
        EXPECT_EQ(currentOrderId(), first);
        testenv::run(c.action(second));
        EXPECT_EQ(ui.routes, QStringList{c.route});
        EXPECT_EQ(currentOrderId(), second);
        ASSERT_TRUE(testenv::run(fetchOrder(first)));
    }
}

TEST_F(LiveScreenTest, APreparationCardValidatesAndTheScreenReloads)
{
    configBox().put("posLivePreparationEnabled", true);
    openLive();
    QJsonObject waiting;
    for (const QJsonValue& order : page->state()->data().orders)
        if (order[u"atLeastOneWaitingPreparation"_s].toBool())
            waiting = order.toObject();
    ASSERT_FALSE(waiting.isEmpty());
    // The card lists only the waiting lines; the record itself keeps them all.
    const QJsonObject copy = LiveCard::waitingCopy(waiting);
    EXPECT_LT(copy[u"lines"_s].toArray().size(), waiting[u"lines"_s].toArray().size());
    page->state()->setOnlyWaitingPreparation(true);
    auto* card = new PreparationLiveCard(waiting);
    card->resize(250, 600);
    card->show();
    clearJournal();
    auto* validate = card->findChild<QPushButton*>(u"liveValidatePreparation"_s);
    ASSERT_TRUE(validate);
    QTest::mouseClick(validate, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([this] { return requests(api(u"/orders/live"_s)).size() == 1; }, 10000));
    EXPECT_EQ(requests(api(u"/pos/orders/"_s + waiting[u"_id"_s].toString() + u"/validate-preparation"_s)).size(), 1);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(ui.banners.size(), 1);
    for (const QJsonValue& order : page->state()->data().orders) {
        if (order[u"_id"_s] == waiting[u"_id"_s]) {
            EXPECT_FALSE(order[u"atLeastOneWaitingPreparation"_s].toBool());
        }
    }
    delete card;
}

TEST_F(LiveScreenTest, TheTablesTileAsksTheSeatsAndOpensTheNewOrder)
{
    openLive();
    page->state()->showTables();
    ASSERT_TRUE(waitLoaded());
    ASSERT_TRUE(testenv::waitFor([this] { return page->findChild<TableResourceCard*>(u"tableTile_res_table_6"_s); }));
    auto* tile = page->findChild<TableResourceCard*>(u"tableTile_res_table_6"_s);
    ASSERT_TRUE(tile->isFree());
    clearJournal();
    tile->click();
    auto* dialog = openDialog<DialogAssignSeats>(u"dialogAssignSeats"_s);
    ASSERT_TRUE(dialog);
    EXPECT_NE(dialog->findChild<QPushButton*>(u"seat_6"_s), nullptr);
    EXPECT_EQ(dialog->findChild<QPushButton*>(u"seat_7"_s), nullptr);
    dialog->findChild<QPushButton*>(u"seat_4"_s)->click();
    ASSERT_TRUE(testenv::waitFor([this] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    const QJsonArray assign = requests(api(u"/orders/"_s + currentOrderId() + u"/assign-resource"_s));
    ASSERT_EQ(assign.size(), 1);
    EXPECT_EQ(assign.at(0)[u"body"_s][u"seats"_s].toInt(), 4);
}

namespace {

// A live order with one line and what is left to pay.
QJsonObject liveOrder(const QString& id, int leftToPay)
{
    return QJsonObject{
        {"_id", id},
        {"reference", id.toUpper()},
        {"status", "pending"},
        {"amount_charged", 4200},
        {"leftToPay", leftToPay},
        {"leftToPayFormatted", QString::number(leftToPay / 100) + u",00 €"_s},
        {"customer", QJsonObject{{"tags", QJsonArray{"tag_vip"}}}},
        {"lines", QJsonArray{QJsonObject{{"_id", id + u"_l1"_s},
                                         {"type", "product"},
                                         {"quantity", 1},
                                         {"amount_charged", 4200},
                                         {"product", QJsonObject{{"_id", "prd_1"}, {"name", "Menu"}}}}}}};
}

QString footerText(QWidget* card)
{
    auto* footer = card ? card->findChild<QLabel*>(u"liveCardFooter"_s) : nullptr;
    return footer ? footer->text() : QString();
}

} // namespace

// The open screen keeps its order cards between loads: the card of an unchanged order stays, a changed
// order gets a new card with its new facts, a gone order's card goes; an open drawer comes back closed,
// and renamed tags (a look-up the card reads besides its order) give every card anew.
TEST_F(LiveScreenTest, AReloadKeepsTheCardsOfUnchangedOrdersOnly)
{
    tagsBox().put("list", QJsonArray{QJsonObject{{"_id", "tag_vip"}, {"name", "VIP"}, {"color", "#22C55E"}}});
    const auto answerWith = [this](const QJsonArray& orders) {
        failNext(FailRule{.method = u"GET"_s,
                          .path = api(u"/orders/live"_s),
                          .status = 200,
                          .body = QJsonObject{{u"success"_s, true}, {u"orders"_s, orders}}});
    };
    answerWith({liveOrder(u"a"_s, 1200), liveOrder(u"b"_s, 1200), liveOrder(u"c"_s, 1200), liveOrder(u"e"_s, 0)});
    openLive();
    const auto cardsNow = [this] {
        QHash<QString, QPointer<LiveCard>> cards;
        // A card let go is hidden at once and deleted on a later turn.
        for (LiveCard* card : page->findChildren<LiveCard*>(u"liveCard"_s))
            if (!card->isHidden())
                cards.insert(card->order()[u"_id"_s].toString(), card);
        return cards;
    };
    const auto reloadWith = [&](const QJsonArray& orders) {
        answerWith(orders);
        page->state()->reload();
        ASSERT_TRUE(waitLoaded());
        QTest::qWait(50);
    };
    ASSERT_TRUE(testenv::waitFor([&] { return cardsNow().size() == 4; }));
    const QHash<QString, QPointer<LiveCard>> first = cardsNow();
    const QPointer<QWidget> view = page->findChild<QWidget*>(u"ordersContent"_s);
    first[u"c"_s]->openDrawer();

    reloadWith({liveOrder(u"a"_s, 1200), liveOrder(u"b"_s, 3400), liveOrder(u"c"_s, 1200), liveOrder(u"d"_s, 500)});
    QHash<QString, QPointer<LiveCard>> second = cardsNow();
    EXPECT_EQ(page->findChild<QWidget*>(u"ordersContent"_s), view.data());
    EXPECT_EQ(second.size(), 4);
    EXPECT_EQ(second[u"a"_s], first[u"a"_s]) << "an unchanged order keeps its card";
    ASSERT_TRUE(second[u"b"_s]);
    EXPECT_NE(second[u"b"_s], first[u"b"_s]);
    EXPECT_EQ(footerText(second[u"b"_s]), u"34,00 €"_s);
    ASSERT_TRUE(second[u"c"_s]);
    EXPECT_NE(second[u"c"_s], first[u"c"_s]);
    EXPECT_FALSE(second[u"c"_s]->drawerOpen());
    EXPECT_TRUE(second.contains(u"d"_s));
    EXPECT_FALSE(second.contains(u"e"_s)) << "a gone order's card goes";
    EXPECT_TRUE(testenv::waitFor([&] { return first[u"e"_s].isNull(); }));

    tagsBox().put("list", QJsonArray{QJsonObject{{"_id", "tag_vip"}, {"name", "Habitué"}, {"color", "#22C55E"}}});
    reloadWith({liveOrder(u"a"_s, 1200), liveOrder(u"b"_s, 3400), liveOrder(u"c"_s, 1200), liveOrder(u"d"_s, 500)});
    const QHash<QString, QPointer<LiveCard>> third = cardsNow();
    ASSERT_EQ(third.size(), 4);
    for (auto it = third.constBegin(); it != third.constEnd(); ++it)
        EXPECT_NE(it.value(), second.value(it.key())) << qPrintable(it.key()) << ": renamed tags give a new card";
}

// The spaces only count the live orders; back on the current orders, a load whose live request fails
// shows again the orders last shown, with their display lines like any load's.
TEST_F(LiveScreenTest, OrdersShownAfterTheSpacesAndAFailedLoadHaveTheirDisplayLines)
{
    openLive();
    const int count = int(page->state()->data().orders.size());
    ASSERT_GT(count, 0);
    page->state()->showPhysicalSpaces();
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(page->state()->data().orders.size(), count);
    EXPECT_EQ(page->state()->navButtons().first().badge, count);

    failNext(u"GET"_s, api(u"/orders/live"_s), 500);
    page->state()->showCurrentOrders();
    ASSERT_TRUE(waitLoaded());
    const QJsonArray orders = page->state()->data().orders;
    ASSERT_EQ(orders.size(), count);
    for (const QJsonValue& order : orders) {
        EXPECT_TRUE(order.toObject().contains(u"atLeastOneNotPrint"_s)) << qPrintable(order[u"_id"_s].toString());
        for (const QJsonValue& line : order[u"lines"_s].toArray())
            EXPECT_TRUE(line.toObject().contains(u"customer_category_title"_s));
    }
}
