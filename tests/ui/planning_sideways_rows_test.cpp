// The planning's rows that scroll sideways on their own inside views that scroll down: a booking
// card's tag chips and a calendar tile's markers. Wherever the card is shown in a list (the timeline,
// the shared slot's list, a column of card widgets as in the alerts dialog and the live view, the
// dashboard's grid) and on the calendar's tiles: a drag along a row that overflows moves that row and
// no other, one along a row that fits moves nothing and opens nothing, a tap on the row still opens
// the card or the event, and a drag up from the row scrolls the view. The mouse and a finger alike.
// The rows are laid out once for the day shown, and again for a new day, new members or a new width.
#include "planning_samples.h"
#include "support/find_dialog.h"
#include "support/pointer_drags.h"
#include "support/test_env.h"

#include "core/dates.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/json_list_model.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_booking_card.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/planning_calendar_taps.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_timeline_view.h"

#include <QListView>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using testenv::Pointer;

const QDate kDay(2026, 12, 15);

// The booking "wide" has more tags than its chip row holds, "fits" one; four more make the list
// taller than its view.
const QStringList kCards{"wide", "fits", "c1", "c2", "c3", "c4"};

void fillTags()
{
    planning_samples::fillBoxes();
    planning_samples::addLongTags();
}

QJsonArray cardBookings()
{
    QJsonArray out;
    for (const QString& id : kCards) {
        const QJsonArray tags = id == "wide" ? QJsonArray{"tag_vip", "tag_bday", "tag_evjf", "tag_school", "tag_loyal"}
                                             : QJsonArray{"tag_vip"};
        out.append(planning_samples::booking(
            id, "Client " + id,
            {{"start", QDateTime(kDay, QTime(14, 0), parisZone()).toUTC().toString(Qt::ISODate)},
             {"room", QJsonObject{{"_id", "room_pirates"}, {"name", "Pirates"}, {"color", "#0F766E"}}},
             {"order", QJsonObject{{"_id", "ord_" + id}}},
             {"customer", QJsonObject{{"tags", tags}, {"user", QJsonObject{{"name", QJsonObject{{"full", id}}}}}}}}));
    }
    return out;
}

// One view that shows the cards, as the tests drive it.
struct CardPlace
{
    QWidget* viewport = nullptr;
    QScrollBar* bar = nullptr;
    std::function<QRectF(const QString& id)> card; // the card's rectangle in the viewport
    std::function<int(const QString& id)> offset;  // how far its chips are scrolled
};

// The drags and taps every view of the cards answers alike; `opened` lists the cards opened.
void dragAndTapTheChips(const CardPlace& place, Pointer pointer, const QStringList& opened)
{
    place.bar->setValue(0);
    QCoreApplication::processEvents();
    ASSERT_GT(place.bar->maximum(), 0) << "the list scrolls down";
    const auto row = [&](const QString& id) { return booking_card::chipRow(place.card(id)).toRect(); };
    const BookingCardFacts wide = bookingCardFacts(cardBookings()[0].toObject());
    const BookingCardFacts fits = bookingCardFacts(cardBookings()[1].toObject());
    ASSERT_EQ(wide.tags.size(), 5);
    ASSERT_GT(booking_card::chipRowMaximum(place.card("wide"), wide), 0) << "the wide card's chips overflow";
    ASSERT_EQ(booking_card::chipRowMaximum(place.card("fits"), fits), 0) << "the other card's chips fit";
    ASSERT_EQ(place.offset("wide"), 0);

    // Along the overflowing row: that row moves, the list and the other cards stay, nothing opens.
    const QImage before = place.viewport->grab(row("wide")).toImage();
    ASSERT_TRUE(testenv::drag(pointer, place.viewport, row("wide").center(), QPoint(-120, 0)));
    const int moved = place.offset("wide");
    EXPECT_GT(moved, 0);
    EXPECT_NE(place.viewport->grab(row("wide")).toImage(), before) << "the chips are drawn where the row stands";
    EXPECT_EQ(place.offset("fits"), 0);
    EXPECT_EQ(place.offset("c1"), 0);
    EXPECT_EQ(place.bar->value(), 0);
    EXPECT_TRUE(opened.isEmpty()) << "a drag opens nothing";
    // And back.
    ASSERT_TRUE(testenv::drag(pointer, place.viewport, row("wide").center(), QPoint(40, 0)));
    EXPECT_LT(place.offset("wide"), moved);

    // Along a row that fits: nothing moves and nothing opens.
    ASSERT_TRUE(testenv::drag(pointer, place.viewport, row("fits").center() + QPoint(-60, 0), QPoint(120, 0)));
    EXPECT_EQ(place.offset("fits"), 0);
    EXPECT_EQ(place.bar->value(), 0);
    QTest::qWait(20);
    EXPECT_TRUE(opened.isEmpty()) << "a drag opens nothing";

    // A tap on the row opens its card.
    const int kept = place.offset("wide");
    testenv::tap(pointer, place.viewport, row("wide").center());
    ASSERT_TRUE(testenv::waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{"wide"});
    EXPECT_EQ(place.offset("wide"), kept);

    // Up from the row: the list scrolls, the row keeps its place. (Away from the tap: a finger's press
    // where it has just tapped comes as a double click, which no scroller takes.)
    ASSERT_TRUE(testenv::drag(pointer, place.viewport, row("wide").center() + QPoint(40, 0), QPoint(0, -150)));
    EXPECT_GT(place.bar->value(), 0);
    EXPECT_EQ(place.offset("wide"), kept);
    EXPECT_EQ(opened, QStringList{"wide"});
}

} // namespace

TEST(PlanningSidewaysRows, BookingCardChipsInTheTimeline)
{
    TempStore store;
    fillTags();
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(testenv::pointerName(pointer));
        PlanningTimelineView view(QDateTime(kDay, QTime(9, 0), parisZone()), {}, {});
        view.resize(520, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        view.applyBookings(cardBookings(), QDateTime(kDay, QTime(9, 0), parisZone()));
        ASSERT_EQ(view.day().groups.size(), 1);
        QStringList opened;
        view.setTapHandler([&](const QJsonObject& payload) { opened.append(payload["booking"]["_id"].toString()); });
        const auto indexOf = [&](const QString& id) {
            const auto& bookings = view.day().groups.at(0).bookings;
            for (int i = 0; i < bookings.size(); ++i)
                if (bookings.at(i)["_id"] == id)
                    return i;
            return -1;
        };
        const CardPlace place{
            .viewport = view.viewport(),
            .bar = view.verticalScrollBar(),
            .card =
                [&](const QString& id) {
                    return QRectF(view.cardRect(0, indexOf(id)).translated(0, -view.verticalScrollBar()->value()));
                },
            .offset = [&](const QString& id) { return view.chipOffset(0, indexOf(id)); },
        };
        dragAndTapTheChips(place, pointer, opened);
    }
}

// The timeline measures a card's chips once and keeps them for the day shown: a new day's answer
// measures them again (the same booking with other tags), and a narrower view holds the same chips in
// a shorter row.
TEST(PlanningSidewaysRows, TimelineChipsFollowTheDayAndTheWidth)
{
    TempStore store;
    fillTags();
    PlanningTimelineView view(QDateTime(kDay, QTime(9, 0), parisZone()), {}, {});
    view.resize(520, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const QDateTime now(kDay, QTime(9, 0), parisZone());
    QJsonArray bookings = cardBookings();
    QJsonObject fits = bookings[1].toObject();
    bookings = QJsonArray{fits};
    view.applyBookings(bookings, now);
    view.viewport()->repaint();
    ASSERT_EQ(view.chipMaximum(0, 0), 0) << "one chip fits";

    QJsonObject customer = fits["customer"].toObject();
    customer["tags"] = QJsonArray{"tag_vip", "tag_bday", "tag_evjf", "tag_school", "tag_loyal"};
    fits["customer"] = customer;
    view.applyBookings(QJsonArray{fits}, now);
    const QRectF card(view.cardRect(0, 0));
    const int wide = view.chipMaximum(0, 0);
    EXPECT_GT(wide, 0) << "the same booking's new tags overflow";
    EXPECT_EQ(wide, booking_card::chipRowMaximum(card, bookingCardFacts(fits)));

    view.resize(420, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.chipMaximum(0, 0), wide + int(card.width() - view.cardRect(0, 0).width()));
}

TEST(PlanningSidewaysRows, BookingCardChipsInTheSharedSlotList)
{
    TempStore store;
    fillTags();
    QMainWindow window;
    window.resize(1000, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CalendarEvent event;
    event.slot = QJsonObject{{"_id", "s1"}, {"room", "room_pirates"}};
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(testenv::pointerName(pointer));
        QCoro::Task<int> shown = showDialog(makeSharedSlotDialog(event, cardBookings(), false));
        auto* dialog = testenv::openDialog<SuperDialog>("sharedSlotDialog");
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListView*>("slotBookings");
        ASSERT_NE(list, nullptr);
        auto* cards = qobject_cast<BookingCardDelegate*>(list->itemDelegate());
        ASSERT_NE(cards, nullptr);
        QStringList opened;
        QObject::connect(list, &QListView::clicked, list, [&](const QModelIndex& index) {
            opened.append(PaintedRowDelegate::record(index)["_id"].toString());
        });
        const auto rowOf = [&](const QString& id) { return int(kCards.indexOf(id)); };
        const CardPlace place{
            .viewport = list->viewport(),
            .bar = list->verticalScrollBar(),
            .card =
                [&](const QString& id) {
                    return QRectF(list->visualRect(list->model()->index(rowOf(id), 0))).adjusted(0, 0, 0, -12);
                },
            .offset = [&](const QString& id) { return cards->chipOffset(id); },
        };
        dragAndTapTheChips(place, pointer, opened);
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

// Card widgets: a column of them in a scroll area (the alerts dialog, the live view's tiles) and the
// dashboard's grid, whose cards are made as they come in sight.
TEST(PlanningSidewaysRows, BookingCardWidgetsInAColumnAndInAGrid)
{
    TempStore store;
    fillTags();
    for (const bool grid : {false, true}) {
        for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
            SCOPED_TRACE(std::string(grid ? "grid, " : "column, ") + testenv::pointerName(pointer));
            QStringList opened;
            QHash<QString, QPointer<BookingCard>> made;
            const auto makeCard = [&](const QJsonObject& booking) -> QWidget* {
                auto* card = qobject_cast<BookingCard*>(makeLiveBookingCard(booking, false));
                const QString id = booking["_id"].toString();
                made.insert(id, card);
                QObject::connect(card, &QAbstractButton::clicked, card, [&opened, id] { opened.append(id); });
                return card;
            };
            QAbstractScrollArea* area = nullptr;
            if (grid) {
                auto* model = new JsonListModel;
                model->setRecords(cardBookings());
                area = new CardGridView(model, makeCard, {.columns = 1, .cellHeight = booking_card::kHeight});
            } else {
                auto* column = new QWidget;
                auto* layout = new QVBoxLayout(column);
                layout->setSpacing(10);
                for (const QJsonValue& booking : cardBookings())
                    layout->addWidget(makeCard(booking.toObject()));
                area = ui::scrollArea(column, {.horizontal = Qt::ScrollBarAlwaysOff});
            }
            std::unique_ptr<QAbstractScrollArea> owned(area);
            area->resize(520, 500);
            area->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(area));
            ASSERT_TRUE(testenv::waitFor([&] { return made.contains("wide") && made.contains("fits"); }));
            const CardPlace place{
                .viewport = area->viewport(),
                .bar = area->verticalScrollBar(),
                .card =
                    [&](const QString& id) {
                        BookingCard* card = made.value(id);
                        return QRectF(QRect(card->mapTo(area->viewport(), QPoint()), card->size()));
                    },
                .offset = [&](const QString& id) { return made.value(id) ? made.value(id)->chipOffset() : 0; },
            };
            dragAndTapTheChips(place, pointer, opened);
        }
    }
}

// The calendar's phone day view: a tile with seven markers in a row that holds five, another with one.
// A drag along the first row moves it, along the second nothing; a tap on the row opens its event; a
// drag up from it scrolls the day. On the large timeline, a sideways drag that starts off the row
// still pans the day.
TEST(PlanningSidewaysRows, CalendarTileMarkers)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QJsonObject many = planning_samples::eventWithEveryMarker(kDay, 9 * 60);
    const QJsonObject one =
        planning_samples::event("room_pirates", kDay, 10 * 60, 60, "booked-event order-status", "Alice Moreau",
                                {{"booking", planning_samples::booking("b2", "Alice Moreau", {{"is_nfc_ready", true}})},
                                 {"bookingIcons", QJsonArray{}}});
    setPlanningSource([many, one](QJsonObject) -> QCoro::Task<std::optional<QJsonValue>> {
        co_return QJsonValue(
            QJsonObject{{"eventsData", QJsonArray{many, one}}, {"minTime", "0.08:00:00"}, {"maxTime", "0.22:00:00"}});
    });
    const QJsonObject room{{"_id", "room_pirates"}, {"name", "Pirates"}};
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(testenv::pointerName(pointer));
        PlanningCalendarView view(QDateTime(kDay, QTime(9, 0), parisZone()), room);
        // Room for five markers in the tile's row.
        view.resize(160, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
        QStringList opened;
        view.setTapHandler([&](PlanningCalendarView*, const CalendarEvent& event) { opened.append(event.title); });
        QScrollBar* bar = view.verticalScrollBar();
        const auto centre = [&](int event) { return view.markerRow(event)->center(); };
        bar->setValue(int(view.layout().tiles()[0].rect.top()) - 40);
        QCoreApplication::processEvents();
        const int top = bar->value();
        ASSERT_GT(top, 0);
        ASSERT_GT(view.markerMaximum(0), 20) << "seven markers overflow the row";
        ASSERT_EQ(view.markerMaximum(1), 0) << "one marker fits";

        const QImage before = view.viewport()->grab(*view.markerRow(0)).toImage();
        ASSERT_TRUE(testenv::drag(pointer, view.viewport(), centre(0), QPoint(-80, 0)));
        const int moved = view.markerOffset(0);
        EXPECT_GT(moved, 0);
        EXPECT_NE(view.viewport()->grab(*view.markerRow(0)).toImage(), before) << "the markers are drawn moved";
        EXPECT_EQ(view.markerOffset(1), 0);
        EXPECT_EQ(bar->value(), top);
        EXPECT_TRUE(opened.isEmpty()) << "a drag opens nothing";

        ASSERT_TRUE(testenv::drag(pointer, view.viewport(), centre(1) + QPoint(-40, 0), QPoint(80, 0)));
        EXPECT_EQ(view.markerOffset(1), 0);
        EXPECT_EQ(bar->value(), top);
        QTest::qWait(20);
        EXPECT_TRUE(opened.isEmpty()) << "a drag opens nothing";

        testenv::tap(pointer, view.viewport(), centre(0));
        ASSERT_TRUE(testenv::waitFor([&] { return !opened.isEmpty(); }));
        EXPECT_EQ(opened, QStringList{"Famille Roux"});

        ASSERT_TRUE(testenv::drag(pointer, view.viewport(), centre(0) + QPoint(20, 0), QPoint(0, -150)));
        EXPECT_GT(bar->value(), top);
        EXPECT_EQ(view.markerOffset(0), moved);
        EXPECT_EQ(opened, QStringList{"Famille Roux"});

        // A reload keeps the row where it was.
        view.reload();
        ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
        EXPECT_EQ(view.markerOffset(0), moved);
    }
}

// The calendar lays a tile's markers out once for the day shown: a change of the members (a game
// master's square reads the member) lays them out again, and so does a new day's answer.
TEST(PlanningSidewaysRows, CalendarMarkersFollowTheMembersAndTheDay)
{
    TempStore store;
    planning_samples::fillBoxes();
    QJsonArray events{planning_samples::eventWithEveryMarker(kDay, 9 * 60)};
    setPlanningSource([&events](QJsonObject) -> QCoro::Task<std::optional<QJsonValue>> {
        co_return QJsonValue(QJsonObject{{"eventsData", events}, {"minTime", "0.08:00:00"}, {"maxTime", "0.22:00:00"}});
    });
    PlanningCalendarView view(QDateTime(kDay, QTime(9, 0), parisZone()), {{"_id", "room_pirates"}});
    view.resize(160, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
    view.viewport()->repaint();
    const int seven = view.markerMaximum(0);
    ASSERT_GT(seven, 40) << "seven markers overflow the row";

    const QJsonValue members = configBox().get("members");
    configBox().put("members", QJsonArray{});
    view.viewport()->repaint();
    EXPECT_EQ(view.markerMaximum(0), seven - 20) << "no square for a game master no member names";
    configBox().put("members", members);
    EXPECT_EQ(view.markerMaximum(0), seven);

    QJsonObject event = events[0].toObject();
    event.remove("bookingIcons"); // neither the comment nor the voucher square
    events = QJsonArray{event};
    view.reload();
    ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
    EXPECT_EQ(view.markerMaximum(0), seven - 40);
}

TEST(PlanningSidewaysRows, TheLargeCalendarStillPansOffTheRows)
{
    TempStore store;
    planning_samples::fillBoxes();
    setPlanningSource([](QJsonObject) -> QCoro::Task<std::optional<QJsonValue>> {
        co_return QJsonValue(planning_samples::answer(kDay));
    });
    configBox().put("posDefaultCalendarTimeIntervalWidth", 300);
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(testenv::pointerName(pointer));
        PlanningCalendarView view(QDateTime(kDay, QTime(9, 0), parisZone()), {}, {}, settings::calendarSettings());
        view.resize(1000, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ASSERT_TRUE(testenv::waitFor([&] { return !view.loading(); }));
        QScrollBar* across = view.horizontalScrollBar();
        ASSERT_GT(across->maximum(), 0);
        across->setValue(across->maximum() / 2);
        const int from = across->value();
        QStringList opened;
        view.setTapHandler([&](PlanningCalendarView*, const CalendarEvent& event) { opened.append(event.title); });
        // A point of the day with no tile.
        QPoint empty;
        for (int y = 60; y < 560 && empty.isNull(); y += 10)
            if (!view.layout().eventAt(view.contentPoint(QPoint(500, y))))
                empty = QPoint(500, y);
        ASSERT_FALSE(empty.isNull());
        ASSERT_TRUE(testenv::drag(pointer, view.viewport(), empty, QPoint(-200, 0)));
        EXPECT_GT(across->value(), from);
        EXPECT_TRUE(opened.isEmpty());
    }
}
