// The planning's timeline, departures and attendance views against the demo back-end, journal
// checked: their queries with repeated premises and rooms, the attendance body and chart, a plus
// button's availability (one request at a time, a refusal's error), a slot booked on a new order with
// the room's players, and a slot closed, after which both day requests go again.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/planning/planning_page_model.h"
#include "ui/common/theme.h"
#include "ui/planning/departure_availability_dialog.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/planning_timeline_view.h"
#include "ui/planning/slot_action_tile.h"

#include <QAbstractButton>
#include <QAreaSeries>
#include <QChart>
#include <QFile>
#include <QJsonDocument>
#include <QLegend>
#include <QLineSeries>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

namespace {

class PlanningViewsE2e : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"rooms", "products", "attributes", "attributeValues", "customerCategories"});
        QFile f(testenv::sourceDir() + "/backend/seed/premises.json");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        premisesBox().put("list", QJsonDocument::fromJson(f.readAll()).array());
        clearJournal();
    }
    void TearDown() override
    {
        delete window;
        testenv::processEvents();
        LoggedInBackendFixture::TearDown();
    }

    // The large planning of both premises (every room selected) on `view`.
    PlanningPageBase* open(const QString& view)
    {
        testenv::setDeviceModel("WINDOWS");
        devicesBox().put("device_premises", QJsonArray{"prem_main", "prem_annex"});
        window = new QMainWindow;
        auto* page = qobject_cast<PlanningPageBase*>(PlanningPageController::render());
        window->setCentralWidget(page);
        window->resize(1400, 900);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        clearJournal();
        page->model()->setView(view);
        return page;
    }

    template <typename View>
    View* loaded(PlanningPageBase* page)
    {
        auto* view = page->findChild<View*>();
        EXPECT_NE(view, nullptr);
        if (view) {
            EXPECT_TRUE(testenv::waitFor([view] { return !view->loading(); }, 10000));
        }
        return view;
    }

    static QStringList ids(const QJsonValue& value)
    {
        QStringList out;
        for (const QJsonValue& id : value.toArray())
            out.append(id.toString());
        return out;
    }

    void expectListingQuery(const QDate& day)
    {
        const QJsonArray asked = requests(api("/bookings/listing/order-payments"));
        ASSERT_GE(asked.size(), 1);
        const QJsonObject query = asked.last()[u"query"].toObject();
        EXPECT_EQ(query["start"], day.toString("yyyy-MM-dd"));
        EXPECT_EQ(query["end"], day.toString("yyyy-MM-dd"));
        EXPECT_EQ(ids(query["premises"]), (QStringList{"prem_main", "prem_annex"})) << "repeated, in order";
        EXPECT_GE(ids(query["rooms"]).size(), 6);
    }

    // The step of the departures that starts at `hour`:00.
    static int stepAt(PlanningDeparturesView* view, int hour)
    {
        const QList<DepartureStep>& steps = view->grid().steps;
        for (int i = 0; i < steps.size(); ++i)
            if (steps[i].start.time() == QTime(hour, 0))
                return i;
        ADD_FAILURE() << "no step at " << hour;
        return -1;
    }

    // The availability dialog of that step, and its button for a slot of `roomId`.
    std::pair<DepartureAvailabilityDialog*, QAbstractButton*> availability(PlanningDeparturesView* view, int step,
                                                                           const QString& roomId)
    {
        view->requestStep(step);
        auto* dialog = openDialog<DepartureAvailabilityDialog>("departureAvailabilityDialog");
        if (!dialog)
            return {nullptr, nullptr};
        int index = 0;
        for (const RoomSlots& group : dialog->groups()) {
            if (group.roomId == roomId)
                break;
            index += int(group.slotList.size());
        }
        const QList<QAbstractButton*> buttons = dialog->findChildren<QAbstractButton*>("availabilitySlot");
        return {dialog, index < buttons.size() ? buttons[index] : nullptr};
    }

    QMainWindow* window = nullptr;
    RecordingUiServices ui;
};

TEST_F(PlanningViewsE2e, TimelineQueryGroupsAndTap)
{
    PlanningPageBase* page = open("timeline");
    auto* view = loaded<PlanningTimelineView>(page);
    ASSERT_NE(view, nullptr);
    expectListingQuery(page->model()->shownDay());
    ASSERT_FALSE(view->day().groups.isEmpty());
    int biggest = 0;
    for (const TimelineGroup& group : view->day().groups)
        biggest = std::max(biggest, int(group.bookings.size()));
    EXPECT_GE(biggest, 4) << "the seed's shared start";
    QJsonObject tapped;
    view->setTapHandler([&](const QJsonObject& payload) { tapped = payload; });
    view->verticalScrollBar()->setValue(0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->cardRect(0, 0).center());
    const QJsonObject first = view->day().groups[0].bookings[0];
    EXPECT_EQ(tapped["booking"].toObject(), first);
    EXPECT_EQ(tapped["startTime"].toString(), wallText(parisWallOf(first["start"].toString())));
    EXPECT_FALSE(tapped["booking"].toObject().contains("currentDate"));
}

TEST_F(PlanningViewsE2e, AttendanceBodyAndChart)
{
    PlanningPageBase* page = open("statistic");
    auto* view = loaded<PlanningAttendanceView>(page);
    ASSERT_NE(view, nullptr);
    const QJsonArray asked = requests(api("/statistics/attendance"));
    ASSERT_EQ(asked.size(), 1);
    const QString text = wallText(parisWall(page->model()->currentDate()));
    EXPECT_EQ(asked[0][u"body"].toObject(), (QJsonObject{{"start", text}, {"end", text}}));
    EXPECT_GT(view->attendance().points.size(), 20);
    EXPECT_GT(view->axisTop(), 0);

    // The chart: the title, the legend on top, the places drawn before the players, each a step area.
    QChart* chart = view->chart();
    EXPECT_EQ(chart->title(), i18n("planning.attendance"));
    EXPECT_EQ(chart->legend()->alignment(), Qt::AlignTop);
    const QList<QAbstractSeries*> series = chart->series();
    ASSERT_EQ(series.size(), 2);
    EXPECT_EQ(series[0]->name(), i18n("planning.attendance_max_players"));
    EXPECT_EQ(series[1]->name(), i18n("planning.attendance_players"));
    auto* players = qobject_cast<QAreaSeries*>(series[1]);
    ASSERT_NE(players, nullptr);
    EXPECT_EQ(players->brush().color(), theme::color(app_colors::primary));
    const QList<QPointF> edge = players->upperSeries()->points();
    const QList<AttendancePoint>& points = view->attendance().points;
    ASSERT_EQ(edge.size(), 2 * points.size() - 1) << "a value holds until the next start";
    EXPECT_EQ(edge[1], QPointF(double(points[1].start.toMSecsSinceEpoch()), points[0].players));
    const auto axes = chart->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    auto* count = qobject_cast<QValueAxis*>(axes[0]);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->max(), view->axisTop());
    EXPECT_EQ(count->tickAnchor(), 0);
    EXPECT_EQ(count->tickInterval(), attendanceLabelStep(view->axisTop(), chart->plotArea().height()));
    EXPECT_FALSE(count->isLineVisible());

    // An empty answer with a top of 12: no point, the axis up to 12.
    failNext(FailRule{.method = "POST",
                      .path = api("/statistics/attendance"),
                      .status = 200,
                      .body = QJsonObject{{"success", true}, {"datas", QJsonArray()}, {"maxPeriodPlayers", 12}}});
    view->reload();
    ASSERT_TRUE(testenv::waitFor([view] { return !view->loading(); }));
    EXPECT_TRUE(view->attendance().points.isEmpty());
    EXPECT_EQ(view->axisTop(), 12);
    EXPECT_EQ(qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical)[0])->max(), 12);
    EXPECT_EQ(qobject_cast<QAreaSeries*>(view->chart()->series()[0])->upperSeries()->count(), 0);
}

TEST_F(PlanningViewsE2e, DeparturesQueriesPlusCreateWithTheRoomsPlayers)
{
    PlanningPageBase* page = open("departure");
    // The first day's load is over (its request could otherwise reach the server after the next day's).
    ASSERT_NE(loaded<PlanningDeparturesView>(page), nullptr);
    page->model()->nextDay();
    const QDate day = page->model()->shownDay();
    // The next day's own load has reached the server (not only the first day's) before the journal is cleared.
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            for (const QJsonValue& asked : requests(api("/planning/json")))
                if (asked[u"body"][u"start"] == day.toString("yyyy-MM-dd"))
                    return true;
            return false;
        },
        10000));
    auto* view = loaded<PlanningDeparturesView>(page);
    ASSERT_NE(view, nullptr);
    clearJournal();
    view->reload();
    ASSERT_TRUE(testenv::waitFor([view] { return !view->loading(); }));
    const QJsonArray planning = requests(api("/planning/json"));
    ASSERT_EQ(planning.size(), 1) << "the days asked: " << [&] {
        QStringList days;
        for (const QJsonValue& asked : planning)
            days << asked[u"body"][u"start"].toString();
        return days.join(u", ").toStdString();
    }();
    EXPECT_EQ(requests(api("/bookings/listing/order-payments")).size(), 1);
    const QJsonObject body = planning[0][u"body"].toObject();
    EXPECT_EQ(body["start"], day.toString("yyyy-MM-dd"));
    EXPECT_EQ(ids(body["premises"]), (QStringList{"prem_main", "prem_annex"}));
    expectListingQuery(day);
    EXPECT_GE(view->grid().rooms.size(), 6);
    EXPECT_EQ(view->grid().steps.first().start.time(), QTime(0, 0)) << "rooms open round the clock";

    const int step = stepAt(view, 15);
    clearJournal();
    // Two taps on a plus: one request.
    view->requestStep(step);
    auto [dialog, slot] = availability(view, step, "room_pirates");
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(slot, nullptr);
    const QJsonArray asked = requests(api("/pos/bookings/availability"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0][u"query"].toObject()["date"], day.toString("yyyy-MM-dd") + " 15:00:00.000");
    EXPECT_EQ(asked[0][u"query"].toObject()["slotDisabledDetails"], "true");
    EXPECT_EQ(asked[0][u"query"].toObject()["viewDuration"], "1");
    EXPECT_GE(dialog->groups().size(), 6) << "every room whose slot starts at 15:00";

    QTest::mouseClick(slot, Qt::LeftButton);
    auto* empty = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
    ASSERT_NE(empty, nullptr);
    QTest::mouseClick(empty->findChild<SlotActionTile*>("createOrderTile"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 10000));
    EXPECT_EQ(ui.routes.last(), routes::order);
    const QJsonArray saves = requests(api("/bookings/save"));
    ASSERT_EQ(saves.size(), 1);
    const QJsonObject save = saves[0][u"body"].toObject();
    EXPECT_EQ(save["room"], "room_pirates");
    EXPECT_EQ(save["players"], 4) << "the room's default_players, never the category list";
    EXPECT_TRUE(save["slot"].toString().startsWith("pirates") || !save["slot"].toString().isEmpty());
}

TEST_F(PlanningViewsE2e, DeparturesCloseReloadsAndARefusalShowsItsError)
{
    PlanningPageBase* page = open("departure");
    page->model()->nextDay();
    auto* view = loaded<PlanningDeparturesView>(page);
    ASSERT_NE(view, nullptr);
    const int step = stepAt(view, 16);

    // A refusal: its error in a banner, no dialog, and the plus works again.
    failNext(FailRule{.method = "GET",
                      .path = api("/pos/bookings/availability"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Planning indisponible"}}});
    view->requestStep(step);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_TRUE(ui.banners.last().text.contains("Planning indisponible"));
    ASSERT_TRUE(testenv::waitFor([&] { return !view->availabilityBusy(); }));

    auto [dialog, slot] = availability(view, step, "room_bank");
    ASSERT_NE(slot, nullptr);
    QTest::mouseClick(slot, Qt::LeftButton);
    auto* empty = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
    ASSERT_NE(empty, nullptr);
    clearJournal();
    QTest::mouseClick(empty->findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
    empty->findChild<QPlainTextEdit*>("closeSlotComment")->setPlainText("Travaux");
    QTest::mouseClick(empty->findChild<QPushButton*>("largeCloseSlot"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/planning/json")).isEmpty() && !view->loading(); }));
    const QJsonArray closings = requests(api("/bookings/closing-json"));
    ASSERT_EQ(closings.size(), 1);
    const QJsonObject closing = closings[0][u"body"].toObject();
    EXPECT_EQ(closing["rooms"].toArray(), QJsonArray{"room_bank"});
    EXPECT_EQ(closing["start"], page->model()->shownDay().toString("yyyy-MM-dd") + " 16:00:00.000");
    EXPECT_EQ(closing["observations"], "Travaux");
    EXPECT_EQ(requests(api("/bookings/listing/order-payments")).size(), 1) << "both day requests again";
    const int bank = [&] {
        for (int r = 0; r < view->grid().rooms.size(); ++r)
            if (view->grid().rooms[r]["_id"] == "room_bank")
                return r;
        return -1;
    }();
    ASSERT_GE(bank, 0);
    EXPECT_EQ(view->grid().cell(bank, step).availability.section(" / ", 1), "0") << "the closed slot's places left";
}

} // namespace
