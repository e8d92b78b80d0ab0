// Pictures of the planning's bars and views, written to docs/ with POS_WRITE_SCREENSHOTS=1: the large
// bar with its eye and print menus open, the phone bar, the timeline (today, the current group marked),
// the attendance chart, the departures and the availability dialog of one step, from sample data; the
// timeline in French with a card's row of tags dragged sideways.
#include "planning_samples.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/pointer_drags.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/store/hive_helper.h"
#include "domain/planning/planning_page_model.h"
#include "ui/common/dialog_host.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/departure_availability_dialog.h"
#include "ui/planning/planning_app_nav.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/planning_timeline_view.h"

#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kit_test;

struct Screen
{
    Screen(const QString& model, const QSize& size, const QString& view = "calendar")
    {
        testenv::setDeviceModel(model);
        configBox().put("posDefaultCalendarView", view);
        page = qobject_cast<PlanningPageBase*>(PlanningPageController::render());
        window.setCentralWidget(page);
        window.resize(size);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
    }
    void save(const QString& name, const QList<QWidget*>& over = {})
    {
        QTest::qWait(80);
        const QImage image = grab::composeWindow(&window, over);
        EXPECT_FALSE(image.isNull());
        grab::save(image, name);
    }
    QMainWindow window;
    PlanningPageBase* page = nullptr;
};

// Paris wall-clock text of `day` at hh:mm, as the listing writes a booking's start.
QString at(QDate day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute), parisZone()).toUTC().toString(Qt::ISODateWithMs);
}

QJsonArray sampleBookings(QDate day)
{
    const QJsonArray rooms = planning_samples::rooms();
    const QStringList customers{"Alice Martin", "Bruno Lefèvre", "Chloé Garnier", "David Roux", "Emma Petit",
                                "Farid Benali", "Gaëlle Morel",  "Hugo Blanc",    "Inès Faure", "Jules Girard"};
    const struct
    {
        int hour;
        int minute;
        int room;
        int players;
        int left;
    } rows[] = {{9, 0, 0, 4, 0},  {9, 0, 1, 6, 4500}, {10, 30, 2, 3, 0},  {14, 0, 0, 5, 0},    {14, 0, 1, 4, 1200},
                {14, 0, 2, 6, 0}, {14, 0, 3, 8, 0},   {15, 15, 3, 10, 0}, {17, 0, 1, 2, 2000}, {18, 30, 0, 5, 0}};
    QJsonArray out;
    int i = 0;
    for (const auto& r : rows) {
        const QJsonObject room = rooms[r.room].toObject();
        out.append(planning_samples::booking(
            QString("bk%1").arg(i), customers[i],
            QJsonObject{
                {"start", at(day, r.hour, r.minute)},
                {"end", at(day, r.hour + 1, r.minute)},
                {"room", QJsonObject{{"_id", room["_id"]}, {"name", room["name"]}, {"color", room["color"]}}},
                {"room_players", r.players},
                {"real_orders_payments",
                 QJsonObject{{"leftToPay", r.left}, {"leftToPayFormatted", QString("%1,00 €").arg(r.left / 100)}}}}));
        ++i;
    }
    return out;
}

} // namespace

TEST(PlanningViewsScreenshot, BarsAndTheirMenus)
{
    const ThemeApplied themed;
    TempStore store;
    planning_samples::fillBoxes();
    {
        Screen large("WINDOWS", grab::kLarge, "timeline");
        auto* bar = large.page->findChild<large::PlanningAppNav*>();
        ASSERT_NE(bar, nullptr);
        bar->openViewsMenu();
        large.save("planning_bar_large_views_menu", {bar->viewsMenu()});
        bar->viewsMenu()->close();
        bar->openPrintMenu();
        large.save("planning_bar_large_print_menu", {bar->printMenu()});
        bar->printMenu()->close();
        large.page->model()->nextDay();
        large.save("planning_bar_large_other_day");
    }
    Screen phone("A920", grab::kPhone);
    phone.save("planning_bar_phone");
}

TEST(PlanningViewsScreenshot, TimelineAttendanceDepartures)
{
    const ThemeApplied themed;
    TempStore store;
    planning_samples::fillBoxes();
    configBox().put("posDefaultCalendarTimelineCardByRow", 0);
    const QDate day = appclock::now().toTimeZone(parisZone()).date();
    const QDateTime afternoon(day, QTime(14, 5), parisZone());
    {
        Screen screen("WINDOWS", grab::kLarge, "timeline");
        auto* view = screen.page->findChild<PlanningTimelineView*>();
        ASSERT_NE(view, nullptr);
        view->applyBookings(sampleBookings(day), afternoon);
        screen.save("planning_timeline");
    }
    {
        Screen screen("WINDOWS", grab::kLarge, "statistic");
        auto* view = screen.page->findChild<PlanningAttendanceView*>();
        ASSERT_NE(view, nullptr);
        QJsonArray datas;
        for (int m = 10 * 60; m <= 22 * 60; m += 30)
            datas.append(QJsonObject{{"start", at(day, m / 60, m % 60)},
                                     {"maxPlayers", 20 + (m / 60 % 3) * 8},
                                     {"nbPlayers", (m * 7 / 30) % 23}});
        view->applyAttendance(parseAttendance(QJsonValue(QJsonObject{{"datas", datas}, {"maxPeriodPlayers", 36}})));
        screen.save("planning_attendance");
    }
    // The departures and the availability dialog in French.
    const LanguageApplied french(QStringLiteral("fr"));
    Screen screen("WINDOWS", grab::kLarge, "departure");
    auto* view = screen.page->findChild<PlanningDeparturesView*>();
    ASSERT_NE(view, nullptr);
    QJsonArray events;
    for (const QJsonValue& room : planning_samples::rooms())
        for (int h = 9; h < 20; ++h)
            events.append(QJsonObject{{"roomId", room["_id"]},
                                      {"start", QDateTime(day, QTime(h, 0), Qt::UTC).toString("yyyy-MM-ddTHH:mm:ss")},
                                      {"nbPlayers", (h * 3) % 7},
                                      {"slot", QJsonObject{{"maximum_players", 8}}}});
    const QJsonObject planning{{"eventsData", events}, {"minTime", "0.09:00:00"}, {"maxTime", "0.20:00:00"}};
    // Three teams leave La Banque at 14:00: its cell is dragged sideways to the second.
    QJsonArray bookings = sampleBookings(day);
    const QJsonObject bank = planning_samples::rooms()[1].toObject();
    const struct
    {
        const char* id;
        const char* customer;
        int minute;
    } teams[] = {{"bk_team2", "Karim Dubois", 5}, {"bk_team3", "Léa Moreau", 10}};
    for (const auto& team : teams)
        bookings.append(planning_samples::booking(
            team.id, team.customer,
            QJsonObject{{"start", at(day, 14, team.minute)},
                        {"end", at(day, 15, team.minute)},
                        {"room", QJsonObject{{"_id", bank["_id"]}, {"name", bank["name"]}, {"color", bank["color"]}}},
                        {"room_players", 4},
                        {"real_orders_payments", QJsonObject{{"leftToPay", 0}, {"leftToPayFormatted", "0,00 €"}}}}));
    view->applyDay(parseDepartures(QJsonValue(planning), bookings), QDateTime(day, QTime(14, 5), parisZone()));
    QTest::qWait(20); // the grid's bar shows on the next turn of the event loop and narrows the columns
    ASSERT_EQ(view->grid().cell(1, 20).bookings.size(), 3);
    // The mouse drags La Banque's cell left by a card, as a finger would, and holds still before it
    // lets go so that the row stops there: the second team's card where the first was.
    QWidget* viewport = view->viewport();
    QWindow* window = screen.window.windowHandle();
    const auto inWindow = [&](const QRect& content) {
        return viewport->mapTo(&screen.window, content.center() - QPoint(0, view->verticalScrollBar()->value()));
    };
    const QPoint from = inWindow(view->cardRect(1, 20, 0));
    const QPoint by(-(PlanningDeparturesView::kCardWidth + PlanningDeparturesView::kCardGap), 0);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int i = 1; i <= 8; ++i) {
        QTest::qWait(20);
        QTest::mouseMove(window, from + by * i / 8);
    }
    QTest::qWait(200);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
    EXPECT_TRUE(testenv::waitFor([&] { return QScroller::scroller(viewport)->state() == QScroller::Inactive; }));
    EXPECT_GT(view->cellOffset(1, 20), 0);
    EXPECT_TRUE(view->cellRect(1, 20).contains(view->cardRect(1, 20, 1).center())) << "the second team in view";
    screen.save("planning_departures");

    QJsonArray offered;
    for (const QJsonValue& room : planning_samples::rooms())
        for (int m : {0, 5})
            offered.append(QJsonObject{{"roomId", room["_id"]},
                                       {"slotId", room["_id"].toString() + QString::number(m)},
                                       {"start", at(day, 14, m)},
                                       {"end", at(day, 15, m)},
                                       {"booked", m == 5},
                                       {"private", room["_id"] == "room_lab"},
                                       {"booking_groupby_method", "players"},
                                       {"maximumPlayers", 8},
                                       {"remainingPlayers", 5}});
    QCoro::Task<int> shown = showDialog(new DepartureAvailabilityDialog(offered, hostWindow()));
    auto* dialog = openDialog<DepartureAvailabilityDialog>("departureAvailabilityDialog");
    ASSERT_NE(dialog, nullptr);
    screen.save("planning_departure_availability", {dialog});
    dialog->reject();
    QCoro::waitFor(shown);
}

// A customer with more tags than the card's row holds: the mouse drags the row sideways, holding still
// before it lets go, and the tags past the edge come in view; the other cards' rows stay.
TEST(PlanningViewsScreenshot, TimelineTagsScrolledSideways)
{
    const ThemeApplied themed;
    TempStore store;
    const LanguageApplied french(QStringLiteral("fr"));
    planning_samples::fillBoxes();
    planning_samples::addLongTags();
    configBox().put("posDefaultCalendarTimelineCardByRow", 0);
    const QDate day = appclock::now().toTimeZone(parisZone()).date();
    QJsonArray bookings = sampleBookings(day);
    for (int i = 0; i < bookings.size(); ++i) {
        QJsonObject booking = bookings[i].toObject();
        QJsonObject customer = booking["customer"].toObject();
        customer["tags"] = i == 4 ? QJsonArray{"tag_vip", "tag_bday", "tag_evjf", "tag_school", "tag_loyal"}
                                  : QJsonArray{i % 2 ? "tag_vip" : "tag_bday"};
        booking["customer"] = customer;
        bookings[i] = booking;
    }
    Screen screen("WINDOWS", grab::kLarge, "timeline");
    auto* view = screen.page->findChild<PlanningTimelineView*>();
    ASSERT_NE(view, nullptr);
    view->applyBookings(bookings, QDateTime(day, QTime(14, 5), parisZone()));
    // The fifth booking, La Banque at 14:00, is the second card of the current group.
    ASSERT_EQ(view->day().groups.at(view->day().current).bookings.at(1)["_id"], "bk4");
    const int group = view->day().current;
    const QRect card = view->cardRect(group, 1).translated(0, -view->verticalScrollBar()->value());
    ASSERT_GT(view->chipMaximum(group, 1), 0) << "the tags overflow the row";
    const QPoint from = booking_card::chipRow(card).center().toPoint() + QPoint(card.width() / 4, 0);
    QWidget* viewport = view->viewport();
    testenv::act(testenv::Pointer::Mouse, testenv::Act::Press, viewport, from);
    for (int i = 1; i <= 8; ++i) {
        QTest::qWait(20);
        testenv::act(testenv::Pointer::Mouse, testenv::Act::Move, viewport, from - QPoint(20 * i, 0));
    }
    QTest::qWait(200);
    testenv::act(testenv::Pointer::Mouse, testenv::Act::Release, viewport, from - QPoint(160, 0));
    EXPECT_TRUE(testenv::waitFor([&] { return QScroller::scroller(viewport)->state() == QScroller::Inactive; }));
    EXPECT_GT(view->chipOffset(group, 1), 0);
    EXPECT_EQ(view->chipOffset(group, 0), 0);
    screen.save("planning_timeline_tags_scrolled");
}
