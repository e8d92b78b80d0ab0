// The planning's screens on real widgets, offscreen, over a planning day given by a test source: the
// bars' buttons by layout, the user's rights and the live setting, the phone's header with its clock
// and its room picker, the large filters panel, the calendar's tiles and taps, the empty-slot dialog by
// the user's rights, the closed-slot dialog, and the booking card.
#include "planning_samples.h"
#include "support/find_dialog.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/calendar_taps.h"
#include "domain/planning/planning_page_model.h"
#include "domain/planning/slot_helpers.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/common/super_dialog.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_app_nav.h"
#include "ui/planning/planning_calendar_taps.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/slot_action_tile.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

QCoro::Task<std::optional<QJsonValue>> sampleAnswer(QDate day, QJsonArray rooms)
{
    co_return QJsonValue(planning_samples::answer(day, rooms));
}
QCoro::Task<bool> done(bool value) { co_return value; }

struct PlanningWindow
{
    explicit PlanningWindow(const QString& model, QJsonValue devicePremises = QJsonValue())
    {
        planning_samples::fillBoxes();
        testenv::setDeviceModel(model);
        devicesBox().put("device_premises", devicePremises);
        setPlanningSource([](QJsonObject body) {
            return sampleAnswer(QDate::fromString(body["start"].toString().left(10), "yyyy-MM-dd"),
                                body["rooms"].toArray());
        });
        page = qobject_cast<PlanningPageBase*>(PlanningPageController::render());
        window.setCentralWidget(page);
        window.resize(model == "A920" ? QSize(480, 854) : QSize(1280, 800));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        testenv::processEvents();
    }
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return page->findChild<T*>(name);
    }
    QMainWindow window;
    PlanningPageBase* page = nullptr;
};

void allow(const QStringList& actions)
{
    QJsonArray pos;
    for (const QString& action : actions)
        pos.append(action);
    accountBox().put("permissions", QJsonObject{{"pos", pos}});
}

// The buttons a bar shows, in the order its row shows them (the large bar's centre is no button).
QStringList shownButtons(const QWidget* bar)
{
    QStringList names;
    for (int i = 0; i < bar->layout()->count(); ++i) {
        auto* button = qobject_cast<QAbstractButton*>(bar->layout()->itemAt(i)->widget());
        if (button && button->isVisibleTo(bar))
            names.append(button->objectName());
    }
    return names;
}

} // namespace

TEST(PlanningScreens, BarButtonsByLayoutRightAndLiveSetting)
{
    TempStore store;
    const QStringList gameMaster{"addBooking", "openSlot", "closeSlot"};
    struct Case
    {
        const char* what;
        const char* model;
        std::optional<QStringList> rights; // nothing: no rights stored, everything allowed
        std::optional<bool> liveEnabled;   // nothing: the setting is absent
        QStringList buttons;
    };
    const Case cases[] = {
        {"phone, every right",
         "A920",
         std::nullopt,
         std::nullopt,
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "refreshButton"}},
        {"phone, the right to add orders alone; no live button whatever the setting",
         "A920",
         QStringList{"addOrder"},
         true,
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "refreshButton"}},
        {"phone, no right to add orders",
         "A920",
         gameMaster,
         std::nullopt,
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "refreshButton"}},
        {"large, every right, live unset",
         "WINDOWS",
         std::nullopt,
         std::nullopt,
         {"avatarButton", "homeButton", "liveButton", "planningButton", "ordersButton", "addOrderButton",
          "refreshButton", "planningFilters", "planningViews"}},
        {"large, the right to add orders, live off",
         "E800",
         QStringList{"addOrder"},
         false,
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "addOrderButton", "refreshButton",
          "planningFilters", "planningViews"}},
        {"large, no right to add orders, live on",
         "WINDOWS",
         gameMaster,
         true,
         {"avatarButton", "homeButton", "liveButton", "planningButton", "ordersButton", "refreshButton",
          "planningFilters", "planningViews"}},
        {"large, no right at all, live off",
         "E800",
         QStringList{},
         false,
         {"avatarButton", "homeButton", "planningButton", "ordersButton", "refreshButton", "planningFilters",
          "planningViews"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        accountBox().clear();
        if (c.rights)
            allow(*c.rights);
        configBox().remove("posLiveEnabled");
        if (c.liveEnabled)
            configBox().put("posLiveEnabled", *c.liveEnabled);
        PlanningWindow w(c.model);
        auto* bar = w.find("planningAppNav");
        ASSERT_NE(bar, nullptr);
        const bool phone = QString::fromLatin1(c.model) == "A920";
        EXPECT_EQ(qobject_cast<phone::PlanningAppNav*>(bar) != nullptr, phone);
        EXPECT_EQ(qobject_cast<large::PlanningAppNav*>(bar) != nullptr, !phone);
        EXPECT_EQ(shownButtons(bar).join(u' ').toStdString(), c.buttons.join(u' ').toStdString());
    }
}

TEST(PlanningScreens, PhoneHeaderClockAndRoomPicker)
{
    TempStore store;
    PlanningWindow w("A920");
    auto* day = w.find<QPushButton>("planningDay");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text(), formatSkeleton(appclock::now(), u"MMMMEEEEd"));
    auto* clock = w.find<QLabel>("planningClock");
    ASSERT_NE(clock, nullptr) << "today shows the clock";
    EXPECT_EQ(clock->text(), formatSkeleton(appclock::now(), u"Hm"));
    // A whole number of ticks: a minute later the text has turned, and the last redraw fell at this
    // very time (61 seconds would leave it a second behind, a minute behind at :59).
    store.clock().advance(60s);
    EXPECT_EQ(clock->text(), formatSkeleton(appclock::now(), u"Hm")) << "kept up every 10 seconds";

    QTest::mouseClick(w.find<QPushButton>("planningNextDay"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(w.find<QLabel>("planningClock"), nullptr) << "another day has no clock";
    QTest::mouseClick(w.find<QPushButton>("planningPreviousDay"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_NE(w.find<QLabel>("planningClock"), nullptr);

    auto* room = w.find<QPushButton>("planningRoom");
    EXPECT_EQ(room->text(), "Pirates");
    auto* view = w.find<PlanningCalendarView>("planningCalendarView");
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
    EXPECT_EQ(view->layout().hourExtent(), 150);
    QTest::mouseClick(room, Qt::LeftButton);
    auto* picker = openDialog<QDialog>("roomPicker");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->findChildren<QPushButton*>(QRegularExpression("^roomTile_")).size(), 4);
    QTest::mouseClick(picker->findChild<QPushButton*>("roomTile_room_lab"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return w.page->model()->selectedRoom()["_id"] == "room_lab"; }));
    testenv::processEvents();
    EXPECT_EQ(w.find<QPushButton>("planningRoom")->text(), "Labo");
}

TEST(PlanningScreens, LargeFiltersPanelLoadsOnlyOnChanges)
{
    TempStore store;
    PlanningWindow w("E800", QJsonArray{"prem_main"});
    PlanningPageModel* model = w.page->model();
    auto* page = qobject_cast<large::PlanningPage*>(w.page);
    ASSERT_NE(page, nullptr);
    auto chip = [&](const char* name) { return page->filtersPanel()->findChild<QPushButton*>(name); };
    const int loads = model->reloadCount();
    QTest::mouseClick(w.find<QWidget>("planningFilters"), Qt::LeftButton);
    ASSERT_NE(page->filtersPanel(), nullptr);
    EXPECT_EQ(model->reloadCount(), loads) << "opening the panel loads nothing";
    EXPECT_NEAR(page->filtersPanel()->width(), w.page->width() * 0.3, 2);
    EXPECT_TRUE(chip("chip_prem_main")->isChecked());
    EXPECT_FALSE(chip("chip_prem_annex")->isChecked());
    EXPECT_FALSE(chip("chip_room_laser")->isChecked());

    QTest::mouseClick(chip("chip_room_laser"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(model->reloadCount(), loads + 1);
    ASSERT_NE(page->filtersPanel(), nullptr) << "the panel stays open";
    EXPECT_TRUE(chip("chip_room_laser")->isChecked());
    auto* view = qobject_cast<PlanningCalendarView*>(page->body());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
    EXPECT_EQ(view->layout().resources().size(), 4) << "the chip's room is a row";

    QTest::mouseClick(chip("premisesNone"), Qt::LeftButton);
    QTest::mouseClick(chip("roomsNone"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_FALSE(model->hasActiveFilters());
    QTest::mouseClick(page->filtersPanel()->findChild<QPushButton*>("filtersClose"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(page->filtersPanel(), nullptr);
    EXPECT_FALSE(model->filtersOpen());

    model->setView("flows");
    model->setFiltersOpen(true);
    testenv::processEvents();
    auto* toggle = page->filtersPanel()->findChild<QCheckBox*>("onlyFreeFlow");
    ASSERT_NE(toggle, nullptr) << "the flows view's panel holds the switch";
    toggle->click();
    EXPECT_TRUE(model->onlyAvailableFlow());
}

TEST(PlanningScreens, CalendarTilesAndTaps)
{
    TempStore store;
    PlanningWindow w("WINDOWS");
    auto* view = w.find<PlanningCalendarView>("planningCalendarView");
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
    EXPECT_EQ(view->day().events.size(), 14) << "the background event is skipped";
    EXPECT_EQ(view->layout().resources().size(), 4);
    EXPECT_EQ(view->layout().startHour(), 8);
    EXPECT_EQ(view->layout().endHour(), 22);
    view->viewport()->repaint();
    EXPECT_GT(view->lastPaintedTiles(), 0);
    EXPECT_LE(view->lastPaintedTiles(), 14);

    QList<CalendarEvent> tapped;
    view->setTapHandler([&](PlanningCalendarView*, const CalendarEvent& event) { tapped.append(event); });
    for (int i = 0; i < view->day().events.size(); ++i) {
        const std::optional<QPoint> centre = view->tileCentre(i);
        if (!centre || !view->viewport()->rect().contains(*centre))
            continue;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *centre);
        ASSERT_FALSE(tapped.isEmpty());
        EXPECT_EQ(tapped.last().json, view->day().events[i].json) << i;
    }
    EXPECT_GT(tapped.size(), 3);
    const int before = int(tapped.size());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(tapped.size(), before) << "a header is no event";
}

namespace {

// The log's "getIn error" entries (a record read as a map where it is none), which go up to the server.
int readingFaults()
{
    int count = 0;
    for (const QJsonValue& entry : logBox().values())
        count += entry[u"message"] == QJsonValue("POS: getIn error") ? 1 : 0;
    return count;
}

// Paints the whole of the calendar's day, a viewport at a time; gives the tiles painted.
int paintWholeDay(PlanningCalendarView* view)
{
    int painted = 0;
    QScrollBar* across = view->horizontalScrollBar();
    QScrollBar* down = view->verticalScrollBar();
    for (int x = 0;; x = std::min(x + across->pageStep(), across->maximum())) {
        across->setValue(x);
        for (int y = 0;; y = std::min(y + down->pageStep(), down->maximum())) {
            down->setValue(y);
            view->viewport()->repaint();
            painted += view->lastPaintedTiles();
            if (y == down->maximum())
                break;
        }
        if (x == across->maximum())
            break;
    }
    return painted;
}

} // namespace

// A day's free slots come without a booking: its loads and paints read them without a reading fault,
// so no "getIn error" goes to the log (and up to the server) for each free slot at each load. Both
// layouts, the whole day painted, and loaded again.
TEST(PlanningScreens, ADaysFreeSlotsWriteNothingToTheLog)
{
    TempStore store;
    for (const char* model : {"WINDOWS", "A920"}) {
        SCOPED_TRACE(model);
        PlanningWindow w(model);
        auto* view = w.find<PlanningCalendarView>("planningCalendarView");
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
        int free = 0;
        for (const CalendarEvent& event : view->day().events)
            free += event.hasBooking() ? 0 : 1;
        ASSERT_GT(free, 1) << "the day holds free slots";
        EXPECT_GE(paintWholeDay(view), free);
        view->reload();
        ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
        EXPECT_GE(paintWholeDay(view), free);
        EXPECT_EQ(readingFaults(), 0);
    }
}

namespace {

// The rightmost pixel of row `y` between `from` and `to` (both included) that is not `background`; -1 when none.
int rightmostPainted(const QImage& image, int y, int from, int to, QRgb background)
{
    for (int x = to; x >= from; --x)
        if (image.pixel(x, y) != background)
            return x;
    return -1;
}

} // namespace

// A tile's row of markers, as it opens (unscrolled): what does not fit is cut at the tile's inner
// edge (3 pixels in), the square that reaches it shown in part, and nothing is drawn past it. Seven
// markers, 15 pixels each and 5 apart, on phone tiles of several widths.
TEST(PlanningScreens, CalendarTileMarkersAreCutAtTheTilesInnerEdge)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QDate day(2026, 12, 15);
    const QJsonObject room{{"_id", "room_pirates"}, {"name", "Pirates"}};
    const QJsonObject event = planning_samples::eventWithEveryMarker(day, 9 * 60);
    setPlanningSource([event](QJsonObject) -> QCoro::Task<std::optional<QJsonValue>> {
        co_return QJsonValue(QJsonObject{{"eventsData", QJsonArray{event}}});
    });
    const struct
    {
        const char* name;
        int inner;     // the tile's width less its two 3-pixel edges
        int rightmost; // the last pixel painted by the markers, from the inner left edge
    } cases[] = {
        {"all seven fit", 200, 134},
        {"the fifth cut in its middle", 90, 89},
        {"the third cut in its middle", 50, 49},
        {"the edge in the gap after the fifth", 97, 94},
    };
    PlanningCalendarView view(QDateTime(day, QTime(9, 0), parisZone()), room);
    view.resize(400, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
    ASSERT_EQ(view.layout().tiles().size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 2; ++i) {
            const double width = view.layout().tiles()[0].rect.width();
            view.resize(view.width() + int(std::lround(c.inner + 6 - width)), view.height());
            QCoreApplication::processEvents();
        }
        const QRectF tile = view.layout().tiles()[0].rect.translated(0, -view.verticalScrollBar()->value());
        ASSERT_NEAR(tile.width(), c.inner + 6, 0.5);
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        view.viewport()->render(&image);
        const int y = int(tile.bottom() - 2 - 7.5);
        const int left = int(std::ceil(tile.left() + 3));
        const QRgb fill = image.pixel(int(tile.right()) - 1, y);
        EXPECT_NEAR(rightmostPainted(image, y, left, int(tile.right()) - 1, fill) - (tile.left() + 3), c.rightmost, 1);
    }
}

// The corners of a tile's markers: an icon's square is rounded (radius 3), also when the icon font has
// no glyph for its name; a game master's avatar keeps square corners. The corner pixel of a rounded
// square shows the tile through it; the pixel below it on the square's left edge is the fill.
TEST(PlanningScreens, CalendarIconMarkersHaveRoundedCorners)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QDate day(2026, 12, 15);
    const QJsonObject room{{"_id", "room_pirates"}, {"name", "Pirates"}};
    const QJsonObject event = planning_samples::event(
        "room_pirates", day, 9 * 60, 60, "booked-event order-status", "Famille Roux",
        {{"booking", planning_samples::booking("b1", "Famille Roux", {{"game_master", QJsonArray{"acc_claire"}}})},
         {"bookingIcons", QJsonArray{}},
         {"eventIcons",
          QJsonArray{QJsonObject{{"type", "attribute"}, {"icon", "fas fa-skull"}, {"color", "#dc2626"}},
                     QJsonObject{{"type", "attribute"}, {"icon", "fas fa-no-such-icon"}, {"color", "#2563eb"}}}}});
    setPlanningSource([event](QJsonObject) -> QCoro::Task<std::optional<QJsonValue>> {
        co_return QJsonValue(QJsonObject{{"eventsData", QJsonArray{event}}});
    });
    PlanningCalendarView view(QDateTime(day, QTime(9, 0), parisZone()), room);
    view.resize(400, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
    ASSERT_EQ(view.layout().tiles().size(), 1u);
    const QRectF tile = view.layout().tiles()[0].rect.translated(0, -view.verticalScrollBar()->value());
    // The markers' row: 3 pixels in from the tile's left, 2 up from its foot, squares of 15 five apart.
    const QPointF origin(tile.left() + 3, tile.bottom() - 2 - 15);
    ASSERT_NEAR(origin.x(), std::round(origin.x()), 0.01) << "the pixels read below lie whole inside or outside";
    ASSERT_NEAR(origin.y(), std::round(origin.y()), 0.01);
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&image);
    const struct
    {
        const char* name;
        bool rounded;
    } markers[] = {{"an icon with its glyph", true}, {"an icon the font lacks", true}, {"a game master", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(markers[i].name);
        const int x = int(std::round(origin.x())) + i * 20;
        const int y = int(std::round(origin.y()));
        const QRgb fill = image.pixel(x, y + 7);
        EXPECT_NE(fill, image.pixel(int(tile.right()) - 1, y + 7)) << "the marker is drawn";
        EXPECT_EQ(image.pixel(x, y) != fill, markers[i].rounded);
    }
}

// The tag chips' row, unscrolled: a chip that reaches the row's edge is cut where the card's lines
// end (10 pixels in from its edge), not at the card's edge. Scrolled to its end, the last chip ends
// there and the first chips are cut at the row's left edge, past the colour bar (20 pixels in).
TEST(PlanningScreens, BookingCardTagChipsAreCutWhereTheLinesEnd)
{
    TempStore store;
    planning_samples::fillBoxes();
    QJsonArray tags = tagsBox().get("list").toArray();
    tags.append(QJsonObject{{"_id", "tag_long"},
                            {"name", "Enterrement de vie de jeune fille, groupe de douze avec traiteur"},
                            {"color", "#7C3AED"}});
    tagsBox().put("list", tags);
    const struct
    {
        const char* name;
        QJsonArray tags;
        bool reachesTheEdge;
    } cases[] = {
        {"two short tags", {"tag_vip", "tag_bday"}, false},
        {"one tag longer than the row", {"tag_long"}, true},
        {"short tags then a long one", {"tag_vip", "tag_bday", "tag_long"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookingCard card(QJsonObject{{"_id", "b1"},
                                     {"room", QJsonObject{{"name", "Pirates"}, {"color", "#0F766E"}}},
                                     {"customer", QJsonObject{{"tags", c.tags}}}});
        card.resize(320, booking_card::kHeight);
        const QImage image = card.grab().toImage();
        const int y = 10 + 66 + 9;                    // the middle of the chips' row
        const QRgb background = image.pixel(315, 72); // between the customer line and the chips
        const int rightmost = rightmostPainted(image, y, 0, image.width() - 1, background);
        ASSERT_EQ(card.facts().tags.size(), c.tags.size());
        ASSERT_GT(rightmost, 20) << "the chips are drawn";
        if (c.reachesTheEdge)
            EXPECT_NEAR(rightmost, 320 - 10 - 1, 1);
        else
            EXPECT_LT(rightmost, 320 - 10 - 20);

        const QRectF box(0, 0, 320, booking_card::kHeight);
        const int maximum = booking_card::chipRowMaximum(box, card.facts());
        EXPECT_EQ(maximum > 0, c.reachesTheEdge);
        if (maximum == 0)
            continue;
        QImage scrolled(image.size(), QImage::Format_ARGB32_Premultiplied);
        scrolled.fill(Qt::transparent);
        QPainter painter(&scrolled);
        paintBookingCard(painter, box, card.facts(), QString(), maximum + 50);
        painter.end();
        const QRgb under = scrolled.pixel(315, 72);
        EXPECT_NEAR(rightmostPainted(scrolled, y, 0, 319, under), 320 - 10 - 1, 1);
        int leftmost = 20;
        while (leftmost < 320 && scrolled.pixel(leftmost, y) == under)
            ++leftmost;
        EXPECT_EQ(leftmost, 20) << "a chip is cut at the row's left edge";
        EXPECT_EQ(scrolled.pixel(15, y), under) << "nothing of the chips over the colour bar's side";
    }
}

TEST(PlanningScreens, EmptySlotDialogByRights)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QJsonObject data{{"startTime", "2026-12-15 14:00:00.000"},
                           {"endTime", "2026-12-15 15:00:00.000"},
                           {"slot", QJsonObject{{"_id", "s"}, {"room", "room_pirates"}}},
                           {"disabledDetails", QJsonArray{"SLOT_FULL", "MYSTERY_CODE"}}};
    struct Case
    {
        const char* what;
        QStringList rights;
        bool create, close;
    };
    const Case cases[] = {
        {"every right", {"addOrder", "addBooking", "closeSlot"}, true, true},
        {"addOrder without addBooking", {"addOrder", "closeSlot"}, false, true},
        {"neither addOrder nor closeSlot", {"addBooking"}, false, false},
    };
    for (const Case& c : cases) {
        allow(c.rights);
        for (const Layout layout : {Layout::Phone, Layout::Large}) {
            EventEmptyDialogBase* dialog =
                layout == Layout::Phone ? static_cast<EventEmptyDialogBase*>(new phone::EventEmptyDialog(data, {}, {}))
                                        : new large::EventEmptyDialog(data, {}, {});
            dialog->show();
            EXPECT_EQ(dialog->findChild<SlotActionTile*>("createOrderTile") != nullptr, c.create) << c.what;
            EXPECT_EQ(dialog->findChild<SlotActionTile*>("closeSlotTile") != nullptr, c.close) << c.what;
            EXPECT_EQ(dialog->findChild<QLabel*>("emptySlotRoom")->text(), "Pirates");
            EXPECT_EQ(dialog->findChild<QLabel*>("emptySlotTime")->text(), "14:00");
            QStringList reasons;
            for (const QLabel* line : dialog->findChildren<QLabel*>("emptySlotReason"))
                reasons.append(line->text());
            EXPECT_EQ(reasons, (QStringList{"- " + detailText("SLOT_FULL"), "- MYSTERY_CODE"}));
            delete dialog;
        }
    }

    {
        // A reason alone reads with its dash, as in a list.
        QJsonObject past = data;
        past["disabledDetails"] = QJsonArray{"SLOT_PAST_FAILED"};
        phone::EventEmptyDialog dialog(past, {}, {});
        const QList<QLabel*> lines = dialog.findChildren<QLabel*>("emptySlotReason");
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0]->text(), QStringLiteral("- ") + detailText("SLOT_PAST_FAILED"));
    }
    {
        // A room the boxes do not know names nothing.
        QJsonObject unknown = data;
        unknown["slot"] = QJsonObject{{"_id", "s"}, {"room", "room_gone"}};
        large::EventEmptyDialog dialog(unknown, {}, {});
        EXPECT_EQ(dialog.findChild<QLabel*>("emptySlotRoom")->text(), "");
    }

    // The steps, and the rights tested again at the call.
    allow({"addOrder", "addBooking", "closeSlot"});
    int creates = 0;
    QStringList closes;
    EventEmptyDialogController::CreateOrder create = [&](QJsonObject) {
        ++creates;
        return done(false);
    };
    EventEmptyDialogController::CloseSlot close = [&](QJsonObject, QString text) {
        closes.append(text);
        return done(true);
    };
    large::EventEmptyDialog dialog(data, EventEmptyDialogController::guardedClose(close),
                                   EventEmptyDialogController::guardedCreate(create));
    dialog.show();
    auto* reasons = dialog.findChild<QWidget*>("emptySlotReasons");
    EXPECT_TRUE(reasons->isVisible());
    QTest::mouseClick(dialog.findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
    EXPECT_EQ(dialog.choiceSelected(), "close_slot");
    EXPECT_FALSE(reasons->isVisible()) << "hidden on the comment step";
    dialog.findChild<QPlainTextEdit*>("closeSlotComment")->setPlainText("note");
    QTest::mouseClick(dialog.findChild<QPushButton*>("emptySlotBack"), Qt::LeftButton);
    EXPECT_TRUE(reasons->isVisible()) << "shown again after back";
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("closeSlotComment")->toPlainText(), "") << "the comment is emptied";

    allow({"addBooking", "closeSlot"}); // the right to add orders is gone meanwhile
    QTest::mouseClick(dialog.findChild<SlotActionTile*>("createOrderTile"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(creates, 0) << "the wrapper tests the right at the call";
    EXPECT_FALSE(dialog.createInProgress()) << "and gives the tile back";
    allow({"addOrder", "addBooking", "closeSlot"});
    QTest::mouseClick(dialog.findChild<SlotActionTile*>("createOrderTile"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(creates, 1);

    QTest::mouseClick(dialog.findChild<SlotActionTile*>("closeSlotTile"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("largeCloseSlot"), Qt::LeftButton);
    testenv::processEvents();
    EXPECT_EQ(closes, QStringList{""}) << "an empty comment is allowed";
    EXPECT_FALSE(dialog.isVisible()) << "the large close closes the dialog first";
}

TEST(PlanningScreens, ClosedSlotDialog)
{
    TempStore store;
    planning_samples::fillBoxes();
    const PlanningDay day = parsePlanningDay(QJsonValue(planning_samples::answer(QDate(2026, 12, 15))));
    const CalendarEvent* closing = nullptr;
    for (const CalendarEvent& e : day.events)
        if (e.has(u"closing-event"))
            closing = &e;
    ASSERT_NE(closing, nullptr);
    for (const bool mayOpen : {true, false}) {
        allow(mayOpen ? QStringList{"openSlot"} : QStringList{});
        std::unique_ptr<SuperDialog> dialog(makeClosedSlotDialog(*closing));
        EXPECT_EQ(dialog->findChild<QLabel*>("closedSlotNote")->text(),
                  QString::fromUtf8("Maintenance & nettoyage éclairage"));
        EXPECT_EQ(dialog->findChild<QLabel*>("closedSlotNote")->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog->findChild<QLabel*>("closedSlotTitle")->text(), i18n("planning.closed_slot"));
        EXPECT_EQ(dialog->findChild<QPushButton*>("removeClosing") != nullptr, mayOpen);
    }
}

TEST(PlanningScreens, BookingCardCountdownFollowsTheAppClock)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QDateTime now = appclock::now();
    const QJsonObject booking{
        {"_id", "b1"},
        {"start", now.addSecs(-1800).toUTC().toString(Qt::ISODate)},
        {"end", now.addSecs(90 * 60).toUTC().toString(Qt::ISODateWithMs)},
        {"room", QJsonObject{{"name", "Pirates"}, {"color", "#0F766E"}}},
        {"room_players", 4},
        {"is_nfc_ready", true},
        {"customer", QJsonObject{{"tags", QJsonArray{"tag_vip"}}}},
        {"game_master", QJsonArray{"acc_claire", "nobody"}},
        {"real_orders_payments", QJsonObject{{"leftToPay", 4250}, {"leftToPayFormatted", "42,50 €"}}}};
    BookingCard card(booking, true);
    card.resize(380, 150);
    card.show();
    EXPECT_EQ(card.objectName(), "bookingCard_b1");
    EXPECT_EQ(card.countdown(), "01:30:00");
    store.clock().advance(1s);
    EXPECT_EQ(card.countdown(), "01:29:59");
    store.clock().advance(std::chrono::minutes(90) + 2s);
    EXPECT_EQ(card.countdown(), i18n("booking.finished"));
    EXPECT_EQ(card.facts().gameMasters.size(), 1);
    EXPECT_EQ(card.facts().tags.size(), 1);
    EXPECT_TRUE(card.facts().owes());
    EXPECT_EQ(BookingCard(booking).countdown(), "") << "no countdown unless asked";
    EXPECT_EQ(store.clock().now().isValid(), true);
}

TEST(PlanningScreens, BookedDialogStandInReportsItsCloseAndTheCalendarLoadsAgain)
{
    TempStore store;
    PlanningWindow w("WINDOWS");
    int loads = 0;
    setPlanningSource([&loads](QJsonObject body) {
        ++loads;
        return sampleAnswer(QDate::fromString(body["start"].toString().left(10), "yyyy-MM-dd"),
                            body["rooms"].toArray());
    });
    auto* view = w.find<PlanningCalendarView>("planningCalendarView");
    ASSERT_TRUE(testenv::waitFor([&] { return !view->loading(); }));
    const int booked = [&] {
        for (int i = 0; i < view->day().events.size(); ++i)
            if (calendarTap(view->day().events[i]) == CalendarTap::BookedDialog)
                return i;
        return -1;
    }();
    ASSERT_GE(booked, 0);
    for (const CalendarLayout::Tile& tile : view->layout().tiles())
        if (tile.event == booked)
            view->tapAt(tile.rect.center());
    auto* dialog = openDialog<EventBookedDialogBase>("eventBookedDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(loads, 0) << "opening it loads nothing";
    // Without a server the detail shows its failure state, whose close bar is the dialog's own close.
    QAbstractButton* close = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (close = dialog->findChild<QAbstractButton*>("detailCloseButton")); }));
    close->click();
    ASSERT_TRUE(testenv::waitFor([&] { return loads == 1; })) << "its close reloads the calendar";
    testenv::waitFor([] { return false; }, 100);
    EXPECT_EQ(loads, 1);
}
