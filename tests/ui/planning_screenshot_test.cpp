// Pictures of the planning in the app's theme, written to docs/ with POS_WRITE_SCREENSHOTS=1: the
// calendar in both layouts, the phone's room picker, the large filters panel, the empty-slot dialog's
// two steps (both layouts), the closed-slot dialog, a shared slot's list and the booking cards; the
// large calendar with a tile's row of markers dragged sideways.
#include "planning_samples.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/pointer_drags.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/store/hive_helper.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/planning_page_model.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_calendar_taps.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/slot_action_tile.h"

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace kit_test;

QCoro::Task<std::optional<QJsonValue>> sampleAnswer(QJsonObject body)
{
    co_return QJsonValue(planning_samples::answerTo(body));
}

// The samples answer each layout's request as the server would: each picture shows what its device receives.
void useSamples()
{
    planning_samples::fillBoxes();
    setPlanningSource([](QJsonObject body) { return sampleAnswer(std::move(body)); });
}

struct Screen
{
    Screen(const QString& model, const QSize& size)
    {
        testenv::setDeviceModel(model);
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

QJsonObject cardBooking(const QString& id, const QString& customer, int left, const QDateTime& now)
{
    return QJsonObject{{"_id", id},
                       {"start", now.addSecs(-1800).toUTC().toString(Qt::ISODate)},
                       {"end", now.addSecs(90 * 60).toUTC().toString(Qt::ISODate)},
                       {"room", QJsonObject{{"name", "Pirates"}, {"color", "#0F766E"}}},
                       {"room_players", 5},
                       {"is_nfc_ready", true},
                       {"observations", "Fauteuil roulant"},
                       {"customer", QJsonObject{{"tags", QJsonArray{"tag_vip", "tag_bday"}},
                                                {"user", QJsonObject{{"name", QJsonObject{{"full", customer}}}}}}},
                       {"game_master", QJsonArray{"acc_claire", "acc_hugo"}},
                       {"session", QJsonObject{{"status", left > 0 ? "playing" : "finished"}}},
                       {"order", QJsonObject{{"lines", QJsonArray{QJsonObject{{"product", "x"}, {"coupon", "c1"}}}}}},
                       {"real_orders_payments",
                        QJsonObject{{"leftToPay", left}, {"leftToPayFormatted", QString("%1,00 €").arg(left / 100)}}}};
}

} // namespace

TEST(PlanningScreenshot, CalendarBothLayoutsPickerAndFilters)
{
    const ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    useSamples();
    {
        Screen large("WINDOWS", grab::kLarge);
        auto* view = large.page->findChild<PlanningCalendarView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->layout().resources().size(), 4);
        large.save("planning_calendar_large");
        large.page->model()->setFiltersOpen(true);
        large.save("planning_filters");
    }
    {
        Screen phone("A920", grab::kPhone);
        phone.save("planning_calendar_phone");
        QTest::mouseClick(phone.page->findChild<QPushButton*>("planningRoom"), Qt::LeftButton);
        auto* picker = openDialog<QDialog>("roomPicker");
        ASSERT_NE(picker, nullptr);
        phone.save("planning_room_picker", {picker});
        picker->reject();
    }
}

// Famille Roux's 40 minutes in the Labo hold two of their six markers: the mouse drags the row to its
// end, holding still before it lets go, and the last markers come in view.
TEST(PlanningScreenshot, CalendarTileMarkersScrolledSideways)
{
    const ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    useSamples();
    Screen large("WINDOWS", grab::kLarge);
    auto* view = large.page->findChild<PlanningCalendarView*>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading() && !view->day().events.isEmpty(); }));
    int roux = -1;
    for (int i = 0; i < view->day().events.size(); ++i)
        if (view->day().events[i].title.contains("Famille Roux"))
            roux = i;
    ASSERT_GE(roux, 0);
    ASSERT_TRUE(view->markerRow(roux));
    ASSERT_GT(view->markerMaximum(roux), 0) << "the markers overflow the tile";
    QWidget* viewport = view->viewport();
    const QPoint from = view->markerRow(roux)->center();
    testenv::act(testenv::Pointer::Mouse, testenv::Act::Press, viewport, from);
    for (int i = 1; i <= 8; ++i) {
        QTest::qWait(20);
        testenv::act(testenv::Pointer::Mouse, testenv::Act::Move, viewport, from - QPoint(15 * i, 0));
    }
    QTest::qWait(200);
    testenv::act(testenv::Pointer::Mouse, testenv::Act::Release, viewport, from - QPoint(120, 0));
    EXPECT_TRUE(testenv::waitFor([&] { return QScroller::scroller(viewport)->state() == QScroller::Inactive; }));
    EXPECT_EQ(view->markerOffset(roux), view->markerMaximum(roux));
    large.save("planning_calendar_markers_scrolled");
}

// The past free slot of the Pirates room tapped on each layout's calendar, as that layout's request
// received it: the large layout asks for the reasons a slot is unavailable and shows them, the phone
// asks for none and shows none.
TEST(PlanningScreenshot, EmptySlotClosedSlotAndSharedList)
{
    const ThemeApplied themed;
    TempStore store;
    useSamples();
    for (const auto& [model, size, suffix, reason] :
         {std::tuple{QString("WINDOWS"), grab::kLarge, QString("large"), true},
          std::tuple{QString("A920"), grab::kPhone, QString("phone"), false}}) {
        const testenv::InFrench french;
        ASSERT_TRUE(french.loaded());
        Screen screen(model, size);
        auto* view = screen.page->findChild<PlanningCalendarView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return !view->loading() && !view->day().events.isEmpty(); }));
        const CalendarEvent* past = nullptr;
        for (const CalendarEvent& e : view->day().events)
            if (e.roomId == "room_pirates" && e.has(u"unavailable-booking-delay"))
                past = &e;
        ASSERT_NE(past, nullptr) << suffix.toStdString();
        handleCalendarTap(view, *past);
        auto* dialog = openDialog<EventEmptyDialogBase>("eventEmptyDialog");
        ASSERT_NE(dialog, nullptr);
        auto* reasons = dialog->findChild<QWidget*>("emptySlotReasons");
        ASSERT_NE(reasons, nullptr);
        EXPECT_EQ(reasons->isVisible(), reason) << suffix.toStdString();
        EXPECT_EQ(dialog->findChild<QLabel*>("emptySlotReason") != nullptr, reason) << suffix.toStdString();
        screen.save("planning_empty_slot_" + suffix, {dialog});
        QTest::mouseClick(dialog->findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
        dialog->findChild<QPlainTextEdit*>("closeSlotComment")->setPlainText("Panne du décor");
        screen.save("planning_empty_slot_comment_" + suffix, {dialog});
        dialog->reject();
        EXPECT_TRUE(testenv::waitFor([] { return !testenv::openDialog<EventEmptyDialogBase>("eventEmptyDialog"); }));
    }

    Screen screen("WINDOWS", grab::kLarge);
    const PlanningDay day = parsePlanningDay(QJsonValue(planning_samples::answer(QDate(2026, 12, 15))));
    for (const CalendarEvent& e : day.events)
        if (e.has(u"closing-event")) {
            QCoro::Task<int> shown = showDialog(makeClosedSlotDialog(e));
            auto* closed = openDialog<SuperDialog>("closedSlotDialog");
            ASSERT_NE(closed, nullptr);
            screen.save("planning_closed_slot", {closed});
            closed->reject();
            QCoro::waitFor(shown);
        }
    const QDateTime now = appclock::now();
    const QJsonArray bookings{cardBooking("b1", "Bruno Lefèvre", 4500, now),
                              cardBooking("b2", "Chloé Garnier", 0, now)};
    for (const CalendarEvent& e : day.events)
        if (e.roomId == "room_laser" && e.has(u"booked-event")) {
            QCoro::Task<int> shown = showDialog(makeSharedSlotDialog(e, bookings, true));
            auto* list = openDialog<SuperDialog>("sharedSlotDialog");
            ASSERT_NE(list, nullptr);
            screen.save("planning_shared_list", {list});
            list->reject();
            QCoro::waitFor(shown);
        }
}

TEST(PlanningScreenshot, Cards)
{
    const ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    ASSERT_TRUE(french.loaded());
    planning_samples::fillBoxes();
    planning_samples::addLongTags();
    MainWindow main;
    main.window.resize(820, 380);
    const QDateTime now = appclock::now();
    // More tags than its row holds: the last chip is cut where the card's lines end.
    QJsonObject manyTags = cardBooking("b1", "Bruno Lefèvre", 4500, now);
    manyTags["customer"] = QJsonObject{{"tags", QJsonArray{"tag_vip", "tag_bday", "tag_evjf", "tag_school"}},
                                       {"user", QJsonObject{{"name", QJsonObject{{"full", "Bruno Lefèvre"}}}}}};
    auto* withCountdown = new BookingCard(manyTags, true);
    EXPECT_EQ(withCountdown->countdown(), "01:30:00");
    auto* settled = new BookingCard(cardBooking("b2", "Chloé Garnier", 0, now));
    auto* departure = new DepartureCard(cardBooking("b3", "Team Photon", 4500, now));
    auto* departurePaid = new DepartureCard(cardBooking("b4", "Alice Moreau", 0, now));
    auto* grid = new QGridLayout(main.page);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(16);
    grid->addWidget(withCountdown, 0, 0);
    grid->addWidget(settled, 0, 1);
    grid->addWidget(departure, 1, 0);
    grid->addWidget(departurePaid, 1, 1);
    grid->setRowStretch(2, 1);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(80);
    const QImage image = grab::composeWindow(&main.window);
    EXPECT_FALSE(image.isNull());
    grab::save(image, "planning_cards");
}
