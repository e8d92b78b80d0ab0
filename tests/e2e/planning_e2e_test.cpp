// The planning against the demo back-end, journal checked: the day's bodies of both layouts, its load
// without a reading fault in the log, a free slot booked on a new order, refusals that stop with a
// banner, closing and reopening a slot (each also refused), the shared laser slot's list and its
// add-order tile (refused, then booked), the listing's PDF, and the flows switch.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/net/api_helper.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/planning/calendar_taps.h"
#include "domain/planning/planning_page_model.h"
#include "ui/common/pdf_print.h"
#include "ui/flows/room_flows.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/slot_action_tile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PlanningE2e : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"rooms", "products", "attributes", "attributeValues", "customerCategories"});
        premisesBox().put("list", seed("premises.json"));
        clearJournal();
    }
    void TearDown() override
    {
        delete window;
        testenv::processEvents();
        LoggedInBackendFixture::TearDown();
    }

    static QJsonArray seed(const char* file)
    {
        QFile f(testenv::sourceDir() + QStringLiteral("/backend/seed/") + QString::fromLatin1(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).array();
    }

    // The planning page of `model` with `devicePremises`, shown in a window.
    PlanningPageBase* open(const QString& model, QJsonValue devicePremises = QJsonValue())
    {
        testenv::setDeviceModel(model);
        devicesBox().put("device_premises", devicePremises);
        window = new QMainWindow;
        auto* page = qobject_cast<PlanningPageBase*>(PlanningPageController::render());
        window->setCentralWidget(page);
        window->resize(1280, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return page;
    }

    // The calendar of the body shown, once loaded (a day step makes the body again).
    PlanningCalendarView* calendar(PlanningPageBase* page)
    {
        QWidget* body = page->body();
        auto* view = qobject_cast<PlanningCalendarView*>(body);
        if (!view && body)
            view = body->findChild<PlanningCalendarView*>();
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_TRUE(testenv::waitFor([view] { return !view->loading(); }));
        }
        return view;
    }

    // The first event the view holds that `match` accepts; -1 when none.
    static int find(PlanningCalendarView* view, const std::function<bool(const CalendarEvent&)>& match)
    {
        const auto& events = view->day().events;
        for (int i = 0; i < events.size(); ++i)
            if (match(events[i]) && calendarTap(events[i]) != CalendarTap::Nothing)
                return i;
        return -1;
    }

    static void tap(PlanningCalendarView* view, int event)
    {
        for (const CalendarLayout::Tile& tile : view->layout().tiles())
            if (tile.event == event) {
                view->tapAt(tile.rect.center());
                return;
            }
        ADD_FAILURE() << "no tile for event " << event;
    }

    // The first free slot `match` accepts that starts more than an hour from now: today's or, late in the
    // evening, tomorrow's (the page then steps to the next day and `view` becomes its calendar).
    int freeSlot(PlanningPageBase* page, PlanningCalendarView*& view,
                 const std::function<bool(const CalendarEvent&)>& match = {})
    {
        const QDateTime soon = appclock::now().addSecs(3600).toTimeZone(parisZone());
        const QDateTime wall(soon.date(), soon.time(), Qt::UTC);
        const auto accept = [&](const CalendarEvent& e) {
            return e.className == "empty-event" && e.start > wall && (!match || match(e));
        };
        int slot = find(view, accept);
        if (slot < 0) {
            page->model()->nextDay();
            view = calendar(page);
            slot = view ? find(view, accept) : -1;
        }
        return slot;
    }
    int freePirates(PlanningPageBase* page, PlanningCalendarView*& view)
    {
        return freeSlot(page, view, [](const CalendarEvent& e) { return e.roomId == "room_pirates"; });
    }

    QJsonArray bodiesOf(const QString& path)
    {
        QJsonArray out;
        for (const QJsonValue& entry : requests(api(path)))
            out.append(entry[u"body"]);
        return out;
    }

    QMainWindow* window = nullptr;
    RecordingUiServices ui;
};

TEST_F(PlanningE2e, DayBodiesOfBothLayouts)
{
    struct Case
    {
        const char* model;
        QJsonArray devicePremises;
    };
    const Case cases[] = {{"WINDOWS", QJsonArray{"prem_main", "prem_annex"}}, {"E800", QJsonArray{"prem_main"}}};
    for (const Case& c : cases) {
        QJsonArray rooms;
        for (const QJsonValue& room : roomsBox().get("list").toArray())
            if (c.devicePremises.contains(room[u"premise"]))
                rooms.append(room[u"_id"]);
        clearJournal();
        PlanningPageBase* page = open(c.model, c.devicePremises);
        ASSERT_NE(page, nullptr);
        PlanningCalendarView* view = calendar(page);
        const QJsonArray bodies = bodiesOf("/planning/json");
        ASSERT_EQ(bodies.size(), 1) << c.model;
        const QJsonObject body = bodies[0].toObject();
        const QString day = appclock::now().toTimeZone(parisZone()).toString("yyyy-MM-dd");
        EXPECT_TRUE(body["start"].toString().startsWith(day + " ")) << body["start"].toString().toStdString();
        EXPECT_EQ(body["start"].toString().size(), QString("yyyy-MM-dd HH:mm:ss.zzz").size());
        EXPECT_EQ(body["end"], body["start"]);
        EXPECT_EQ(body["premises"], c.devicePremises) << c.model;
        EXPECT_EQ(body["rooms"], rooms) << "the device's premises' rooms, in the rooms' order";
        EXPECT_EQ(body["rooms"].toArray().contains("room_laser"), c.devicePremises.contains("prem_annex"));
        EXPECT_EQ(body["slotDisabledDetails"], true);
        EXPECT_EQ(view->layout().resources().size(), rooms.size());
        view->viewport()->repaint();
        EXPECT_EQ(requests(api("/planning/json")).size(), 1) << "never on paint";
        delete window;
        window = nullptr;
    }

    clearJournal();
    PlanningPageBase* phone = open("A920");
    calendar(phone);
    const QJsonArray bodies = bodiesOf("/planning/json");
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(bodies[0].toObject().keys(), (QStringList{"end", "rooms", "start"}));
    EXPECT_EQ(bodies[0][u"rooms"], QJsonArray{roomsBox().get("list")[0][u"_id"]});
}

// The demo's day holds many free slots, which come without a booking: the desktop's and the phone's
// loads and paints of the day write no reading fault to the log (it goes up to the server's logger).
TEST_F(PlanningE2e, ADaysLoadWritesNoReadingFaultToTheLog)
{
    const auto faults = [] {
        int count = 0;
        for (const QJsonValue& entry : logBox().values())
            count += entry[u"message"] == QJsonValue("POS: getIn error") ? 1 : 0;
        return count;
    };
    for (const char* model : {"WINDOWS", "A920"}) {
        SCOPED_TRACE(model);
        PlanningCalendarView* view = calendar(open(model));
        ASSERT_NE(view, nullptr);
        int free = 0;
        for (const CalendarEvent& event : view->day().events)
            free += event.hasBooking() ? 0 : 1;
        EXPECT_GT(free, 0) << "the day holds free slots";
        view->viewport()->repaint();
        view->reload();
        ASSERT_TRUE(testenv::waitFor([view] { return !view->loading(); }));
        view->viewport()->repaint();
        EXPECT_EQ(faults(), 0);
        delete window;
        window = nullptr;
    }
}

TEST_F(PlanningE2e, FreeSlotBookedOnANewOrder)
{
    PlanningPageBase* page = open("WINDOWS");
    PlanningCalendarView* view = calendar(page);
    const int slot = freePirates(page, view);
    ASSERT_GE(slot, 0);
    clearJournal();
    tap(view, slot);
    auto* dialog = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
    ASSERT_NE(dialog, nullptr);
    auto* create = dialog->findChild<SlotActionTile*>("createOrderTile");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    const QString orderId = orderBox().get("id").toString();
    ASSERT_FALSE(orderId.isEmpty());
    QStringList seen = paths(journal());
    seen.removeIf([](const QString& p) { return p.contains("/planning/json") || p.contains("listing"); });
    EXPECT_EQ(seen, (QStringList{api("/orders/add"), api("/pos/orders/" + orderId + "/create-customer-pos"),
                                 api("/pos/orders/" + orderId + "/fetch"), api("/bookings/save"),
                                 api("/pos/orders/" + orderId + "/fetch"), api("/pos/products/stock")}))
        << "one order for a double tap";
    const QJsonObject save = bodiesOf("/bookings/save")[0].toObject();
    EXPECT_EQ(save, (QJsonObject{{"room", "room_pirates"},
                                 {"order", orderId},
                                 {"slot", view->day().events[slot].slot[u"_id"]},
                                 {"mode", "validate"},
                                 {"players", QJsonArray{QJsonObject{{"_id", "cc_adult"}, {"value", 4}}}}}));
    bool booked = false;
    for (const QJsonValue& line : orderBox().get("order")[u"lines"].toArray())
        booked = booked || line[u"booking"][u"slot"] == view->day().events[slot].slot[u"_id"];
    EXPECT_TRUE(booked) << "the order holds the booking";
}

TEST_F(PlanningE2e, RefusalsStopWithABannerAndGiveTheTileBack)
{
    PlanningPageBase* page = open("WINDOWS");
    PlanningCalendarView* view = calendar(page);
    const int slot = freePirates(page, view);
    ASSERT_GE(slot, 0);
    struct Case
    {
        const char* path;
        QStringList sent;
    };
    const Case cases[] = {{"/orders/add", {api("/orders/add")}},
                          {"/bookings/save", {api("/orders/add"), api("/bookings/save")}}};
    for (const Case& c : cases) {
        clearJournal();
        ui.banners.clear();
        failNext(FailRule{.method = "POST",
                          .path = api(c.path),
                          .status = 200,
                          .body = QJsonObject{{"success", false}, {"error", "Refus du serveur"}}});
        tap(view, slot);
        auto* dialog = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
        ASSERT_NE(dialog, nullptr);
        auto* create = dialog->findChild<SlotActionTile*>("createOrderTile");
        QTest::mouseClick(create, Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
        testenv::waitFor([] { return false; }, 200);
        EXPECT_TRUE(ui.banners.last().text.contains("Refus du serveur")) << c.path;
        EXPECT_TRUE(ui.routes.isEmpty()) << "the planning stays";
        QStringList sent;
        for (const QString& p : paths(journal()))
            if (p == api("/orders/add") || p == api("/bookings/save"))
                sent.append(p);
        EXPECT_EQ(sent, c.sent) << "nothing after the refusal";
        EXPECT_FALSE(create->busy()) << "the create tile is given back";
        EXPECT_FALSE(dialog->createInProgress());
        dialog->reject();
        testenv::processEvents();
    }
}

TEST_F(PlanningE2e, CloseAndReopenASlot)
{
    PlanningPageBase* page = open("WINDOWS");
    PlanningCalendarView* view = calendar(page);
    int slot = freePirates(page, view);
    ASSERT_GE(slot, 0);
    const CalendarEvent free = view->day().events[slot];

    // A refused close says why; the calendar loads again all the same.
    for (const bool refused : {true, false}) {
        clearJournal();
        ui.banners.clear();
        if (refused)
            failNext(FailRule{.method = "POST",
                              .path = api("/bookings/closing-json"),
                              .status = 200,
                              .body = QJsonObject{{"success", false}, {"error", "Fermeture impossible"}}});
        tap(view, slot);
        auto* dialog = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
        EXPECT_EQ(dialog->choiceSelected(), "close_slot");
        dialog->findChild<QPlainTextEdit*>("closeSlotComment")->setPlainText("Panne");
        QTest::mouseClick(dialog->findChild<QPushButton*>("largeCloseSlot"), Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/planning/json")).size() == 1 && !view->loading(); }));
        const QJsonArray bodies = bodiesOf("/bookings/closing-json");
        ASSERT_EQ(bodies.size(), 1);
        EXPECT_EQ(bodies[0].toObject(), (QJsonObject{{"rooms", QJsonArray{"room_pirates"}},
                                                     {"start", free.start.toString("yyyy-MM-dd HH:mm:ss.zzz")},
                                                     {"end", free.end.toString("yyyy-MM-dd HH:mm:ss.zzz")},
                                                     {"observations", "Panne"}}));
        EXPECT_EQ(ui.banners.size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(ui.banners[0].text.contains("Fermeture impossible"));
        }
    }

    const int closed =
        find(view, [&](const CalendarEvent& e) { return e.has(u"closing-event") && e.start == free.start; });
    ASSERT_GE(closed, 0) << "the closing shows where the slot was";
    const QString closingId = view->day().events[closed].booking[u"_id"].toString();
    const QString reopenPath = "/bookings/" + closingId + "/closing-remove-json";

    // A refused reopen says why and the calendar loads again, the slot still closed; then it reopens.
    for (const bool refused : {true, false}) {
        clearJournal();
        ui.banners.clear();
        if (refused)
            failNext(FailRule{.method = "POST",
                              .path = api(reopenPath),
                              .status = 200,
                              .body = QJsonObject{{"success", false}, {"error", "Réouverture impossible"}}});
        const int closing =
            find(view, [&](const CalendarEvent& e) { return e.has(u"closing-event") && e.start == free.start; });
        ASSERT_GE(closing, 0) << "refused: " << refused;
        tap(view, closing);
        auto* dialog = openDialog<SuperDialog>("closedSlotDialog");
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->findChild<QPushButton*>("removeClosing"), Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/planning/json")).size() == 1 && !view->loading(); }));
        EXPECT_EQ(bodiesOf(reopenPath), QJsonArray{QJsonObject()});
        QStringList sent = paths(journal());
        sent.removeIf([](const QString& p) { return p.contains("listing"); });
        EXPECT_EQ(sent, (QStringList{api(reopenPath), api("/planning/json")})) << "the reload comes after the answer";
        ASSERT_EQ(ui.banners.size(), refused ? 1 : 0);
        if (refused) {
            EXPECT_TRUE(ui.banners[0].text.contains(QString::fromUtf8("Réouverture impossible")));
            EXPECT_EQ(ui.banners[0].color, banner_colors::redAccent);
        }
        EXPECT_EQ(find(view,
                       [&](const CalendarEvent& e) {
                           return e.has(u"empty-event") && e.start == free.start && e.roomId == "room_pirates";
                       })
                      >= 0,
                  !refused)
            << (refused ? "still closed" : "free again");
    }
}

TEST_F(PlanningE2e, PhoneCloseButtonIsOffUntilARefusalBringsItBack)
{
    PlanningPageBase* page = open("A920");
    PlanningCalendarView* view = calendar(page);
    const int slot = freeSlot(page, view);
    ASSERT_GE(slot, 0);
    failNext(FailRule{.method = "POST",
                      .path = api("/bookings/closing-json"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Non"}}});
    tap(view, slot);
    auto* dialog = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
    auto* close = dialog->findChild<QPushButton*>("phoneCloseSlot");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(close->isEnabled()) << "off from its tap";
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return close->isEnabled(); })) << "a refusal brings it back";
    EXPECT_EQ(requests(api("/bookings/closing-json")).size(), 1) << "the second tap sent nothing";
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return requests(api("/bookings/closing-json")).size() == 2; }));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_FALSE(close->isEnabled()) << "closed: it stays off";
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
    dialog->reject();
}

TEST_F(PlanningE2e, SharedLaserSlotListsItsTeamsAndAddsOneOrder)
{
    PlanningPageBase* page = open("WINDOWS");
    PlanningCalendarView* view = calendar(page);
    auto laser = [&] {
        return find(view, [](const CalendarEvent& e) { return e.roomId == "room_laser" && e.nbPlayers == 10; });
    };
    int slot = laser();
    if (slot < 0) { // the seeded laser slot is tomorrow when today's sessions are over
        page->model()->nextDay();
        view = calendar(page);
        slot = laser();
    }
    ASSERT_GE(slot, 0);
    const QJsonValue slotRecord = view->day().events[slot].slot;
    const QString current = orderBox().get("id").toString();

    // A failed bookings request opens nothing.
    failNext("GET", api("/slots/" + slotRecord[u"_id"].toString() + "/bookings"), 500);
    tap(view, slot);
    testenv::waitFor([] { return false; }, 400);
    EXPECT_EQ(testenv::openDialog<SuperDialog>("sharedSlotDialog"), nullptr);

    clearJournal();
    tap(view, slot);
    auto* dialog = openDialog<SuperDialog>("sharedSlotDialog");
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListView*>("slotBookings");
    ASSERT_EQ(list->model()->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QJsonObject booking = list->model()->index(row, 0).data(Qt::UserRole).toJsonObject();
        EXPECT_GT(booking.value("real_orders_payments")[u"leftToPay"].toDouble(), 0);
        EXPECT_FALSE(booking.value("real_orders_payments")[u"leftToPayFormatted"].toString().isEmpty());
    }
    int fetches = 0;
    for (const QString& p : paths(journal()))
        fetches += p.endsWith("/fetch") ? 1 : 0;
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(orderBox().get("id").toString(), current) << "the current order stays";
    auto* tile = dialog->findChild<SlotActionTile*>("addOrderTile");
    ASSERT_NE(tile, nullptr) << "8 default players fit in the 10 places left";

    // A refusal stops with a banner where it happens and gives the tile back.
    struct Refusal
    {
        const char* path;
        QStringList steps; // the order's and the booking's requests sent
    };
    const Refusal refusals[] = {{"/orders/add", {api("/orders/add")}},
                                {"/bookings/save", {api("/orders/add"), api("/bookings/save")}}};
    for (const Refusal& r : refusals) {
        clearJournal();
        ui.banners.clear();
        failNext(FailRule{.method = "POST",
                          .path = api(r.path),
                          .status = 200,
                          .body = QJsonObject{{"success", false}, {"error", "Refus du serveur"}}});
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); })) << r.path;
        testenv::waitFor([] { return false; }, 200);
        ASSERT_EQ(ui.banners.size(), 1) << r.path;
        EXPECT_TRUE(ui.banners[0].text.contains("Refus du serveur")) << r.path;
        EXPECT_TRUE(ui.routes.isEmpty()) << r.path << ": the planning stays";
        const QStringList sent = paths(journal());
        ASSERT_FALSE(sent.isEmpty()) << r.path;
        EXPECT_EQ(sent.last(), api(r.path)) << r.path << ": nothing after the refusal";
        QStringList steps = sent;
        steps.removeIf([](const QString& p) { return p != api("/orders/add") && p != api("/bookings/save"); });
        EXPECT_EQ(steps, r.steps) << r.path;
        EXPECT_FALSE(tile->busy()) << r.path << ": the tile is given back";
        EXPECT_TRUE(dialog->isVisible()) << r.path;
    }

    // The tile given back books on a new order.
    clearJournal();
    QTest::mouseClick(tile, Qt::LeftButton);
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_EQ(requests(api("/orders/add")).size(), 1) << "one order for a double tap";
    EXPECT_FALSE(bodiesOf("/bookings/save")[0].toObject().contains("players")) << "the server books the defaults";
    dialog->reject();
    testenv::processEvents();

    // 10 + 8 = 18 of 20: no more room for 8.
    view->reload();
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
    const int full = find(view, [&](const CalendarEvent& e) { return e.slot[u"_id"] == slotRecord[u"_id"]; });
    ASSERT_GE(full, 0);
    EXPECT_EQ(view->day().events[full].nbPlayers, 18);
    tap(view, full);
    dialog = openDialog<SuperDialog>("sharedSlotDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QListView*>("slotBookings")->model()->rowCount(), 3);
    EXPECT_EQ(dialog->findChild<SlotActionTile*>("addOrderTile"), nullptr);
    dialog->reject();
}

TEST_F(PlanningE2e, ListingOfBookingCardsReachesThePrintStep)
{
    PlanningPageBase* page = open("WINDOWS", QJsonArray{"prem_main"});
    QByteArray printed;
    ui::setPdfPrintSeam([&](const QByteArray& bytes, const QString&) {
        printed = bytes;
        return ui::PdfPrint::Printed;
    });
    page->model()->setView("timeline");
    auto* print = page->findChild<QWidget*>("planningPrint");
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);
    // The print button opens its menu; its one entry prints.
    auto* menu = page->findChild<QMenu*>("planningPrintMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->findChild<QAction*>("menu_bookings_pdf")->trigger();
    menu->close();
    ASSERT_TRUE(testenv::waitFor([&] { return !printed.isEmpty(); }));
    EXPECT_TRUE(printed.startsWith("%PDF"));
    const QJsonArray asked = requests(api("/bookings/listing-cards-pdf"));
    ASSERT_EQ(asked.size(), 1);
    const QString day = page->model()->shownDay().toString("yyyy-MM-dd");
    const QJsonObject query = asked[0][u"query"].toObject();
    EXPECT_EQ(query["start"], day);
    EXPECT_EQ(query["end"], day);
    EXPECT_EQ(query["premises"], "prem_main");
}

TEST_F(PlanningE2e, FlowsSwitchReachesTheFlowsRequest)
{
    PlanningPageBase* page = open("WINDOWS");
    page->model()->setView("flows");
    ASSERT_NE(page->findChild<PlanningFlowsView*>(), nullptr);
    // The view's first request, before the switch (a loaded machine may send it late).
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/rooms/flows")).isEmpty(); }, 10000));
    EXPECT_EQ(requests(api("/rooms/flows")).first()[u"body"][u"onlyAvailableFlow"], QJsonValue(false));
    page->model()->setOnlyAvailableFlow(true);
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            const QJsonArray flows = requests(api("/rooms/flows"));
            return flows.last()[u"body"][u"onlyAvailableFlow"] == QJsonValue(true);
        },
        10000));
}

} // namespace
