// The painted planning views on their own: the departures open with the current step's row at the top
// and the timeline with the current group's label at the top (wherever the rows fall), room names
// shrink to fit their column, a tap on a card hands over its booking with its start, and the
// availability dialog's tiles (no slot, slots without a room, an unknown room, a slot's fill). On a
// touch screen a drag moves a cell's cards sideways or the grid down, and a press that barely moves
// is still a tap; a card scrolled past its cell is not drawn over the next. The attendance chart's
// value axis starts with labels apart, before it is laid out.
#include "planning_samples.h"
#include "support/kit_helpers.h"
#include "support/pointer_drags.h"
#include "support/test_env.h"

#include "core/dates.h"
#include "domain/planning/planning_views_model.h"
#include "ui/planning/departure_availability_dialog.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_timeline_view.h"

#include <QChart>
#include <QChildEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QScroller>
#include <QStyleHints>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 12, 15);

QString at(int hour, int minute)
{
    return QDateTime(kDay, QTime(hour, minute), parisZone()).toUTC().toString(Qt::ISODate);
}

QJsonObject booking(const QString& id, const QString& room, int hour, int minute)
{
    return planning_samples::booking(id, "Client " + id,
                                     QJsonObject{{"start", at(hour, minute)}, {"room", QJsonObject{{"_id", room}}}});
}

} // namespace

TEST(PlanningDeparturesView, OpensOnTheCurrentStepsRow)
{
    TempStore store;
    planning_samples::fillBoxes();
    PlanningDeparturesView view(QDateTime(kDay, QTime(9, 0), parisZone()), planning_samples::rooms(),
                                {{"prem_main", true}}, {});
    view.resize(1200, 600);
    view.show();
    const QJsonObject planning{{"eventsData", QJsonArray()}, {"minTime", "0.08:00:00"}, {"maxTime", "0.24:00:00"}};
    const struct
    {
        QTime now;
        int step;
    } cases[] = {{QTime(13, 5), 20}, {QTime(8, 0), 0}, {QTime(15, 0), 28}, {QTime(23, 59), 63}, {QTime(7, 0), -1}};
    for (const auto& c : cases) {
        view.applyDay(parseDepartures(QJsonValue(planning), QJsonArray()), QDateTime(kDay, c.now, parisZone()));
        EXPECT_EQ(view.grid().currentStep, c.step) << c.now.toString().toStdString();
        const int expected =
            c.step < 0 ? 0 : std::min(c.step * PlanningDeparturesView::kRowHeight, view.verticalScrollBar()->maximum());
        EXPECT_EQ(view.verticalScrollBar()->value(), expected) << c.now.toString().toStdString();
        if (c.step >= 0 && expected == c.step * PlanningDeparturesView::kRowHeight) {
            // The current step's time cell is the first row in view.
            EXPECT_EQ(view.cellRect(0, c.step).top() - view.verticalScrollBar()->value(), 0);
        }
    }
}

TEST(PlanningDeparturesView, RoomNamesShrinkToTheirColumnAndCardsTap)
{
    TempStore store;
    planning_samples::fillBoxes();
    QJsonArray rooms = planning_samples::rooms();
    QJsonObject first = rooms[0].toObject();
    first["name"] = "Le très long nom de la salle des pirates du grand large";
    rooms[0] = first;
    PlanningDeparturesView view(QDateTime(kDay, QTime(9, 0), parisZone()), rooms, {{"prem_main", true}}, {});
    view.resize(700, 600);
    view.show();
    const QJsonObject planning{{"eventsData", QJsonArray()}, {"minTime", "0.10:00:00"}, {"maxTime", "0.12:00:00"}};
    const QJsonArray bookings{booking("a", "room_pirates", 10, 0), booking("b", "room_pirates", 10, 5)};
    view.applyDay(parseDepartures(QJsonValue(planning), bookings), QDateTime(kDay, QTime(9, 0), parisZone()));
    const int shrunk = view.headerPointSize(0);
    EXPECT_LT(shrunk, 20);
    EXPECT_GE(shrunk, 6);
    EXPECT_EQ(view.headerPointSize(1), 20) << "a short name keeps 20 points";

    // The second card lies past its column until the cell scrolls sideways, within its bounds.
    QJsonObject tapped;
    view.setTapHandler([&](const QJsonObject& payload) { tapped = payload; });
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cardRect(0, 0, 1).center());
    EXPECT_TRUE(tapped.isEmpty()) << "a card out of its cell is not tapped";
    view.scrollCell(0, 0, 10'000);
    EXPECT_GT(view.cellOffset(0, 0), 0);
    EXPECT_LE(view.cellOffset(0, 0), 2 * PlanningDeparturesView::kCardWidth);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.cardRect(0, 0, 1).center());
    EXPECT_EQ(tapped["booking"].toObject()["_id"], "b");
    EXPECT_EQ(tapped["startTime"], "2026-12-15 10:05:00.000");
    view.scrollCell(0, 0, -10'000);
    EXPECT_EQ(view.cellOffset(0, 0), 0);
}

// A cell's cards are drawn inside it, wherever its row has scrolled: a card pushed past the cell's
// left edge leaves the neighbouring cell as it was (its colour bar, texts and marks included).
TEST(PlanningDeparturesView, ACardScrolledPastItsCellStaysInIt)
{
    TempStore store;
    planning_samples::fillBoxes();
    PlanningDeparturesView view(QDateTime(kDay, QTime(9, 0), parisZone()), planning_samples::rooms(),
                                {{"prem_main", true}}, {});
    view.resize(900, 400);
    view.show();
    const QJsonObject planning{{"eventsData", QJsonArray()}, {"minTime", "0.10:00:00"}, {"maxTime", "0.12:00:00"}};
    const QJsonArray bookings{booking("a", "room_bank", 10, 0), booking("b", "room_bank", 10, 5)};
    view.applyDay(parseDepartures(QJsonValue(planning), bookings), QDateTime(kDay, QTime(9, 0), parisZone()));
    QCoreApplication::processEvents();
    ASSERT_EQ(view.grid().cell(1, 0).bookings.size(), 2);
    const auto frame = [&] {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        view.viewport()->render(&image);
        return image;
    };
    const QRect neighbour = view.cellRect(0, 0).adjusted(0, 0, -1, 0);
    const QImage before = frame().copy(neighbour);
    view.scrollCell(1, 0, 10'000);
    ASSERT_LT(view.cardRect(1, 0, 0).left(), view.cellRect(1, 0).left() - 40) << "the first card sticks out";
    EXPECT_TRUE(frame().copy(neighbour) == before) << "the neighbouring cell is left as it was";
}

using testenv::Act;
using testenv::act;
using testenv::Pointer;

// Six rooms across 1280 px leave a cell room for its first card and the edge of the second (the
// middle of the second lies in the next room's cell). Dragging the cell sideways from its first card
// brings the third in view, and a tap on it opens its booking; a drag up the grid scrolls it, even
// one that starts on a cell's cards; a press that moves a few pixels is still a tap; the cell's thumb
// follows the pointer, its row with it. The mouse and a finger alike.
TEST(PlanningDeparturesView, DragsScrollACellOrTheGridAndTapsOpenTheCardUnder)
{
    TempStore store;
    planning_samples::fillBoxes();
    QJsonArray rooms = planning_samples::rooms();
    rooms.append(QJsonObject{{"_id", "room_escape"}, {"name", "Évasion"}, {"premise", "prem_main"}});
    rooms.append(QJsonObject{{"_id", "room_quiz"}, {"name", "Quiz"}, {"premise", "prem_main"}});
    roomsBox().put("list", rooms);
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        SCOPED_TRACE(pointer == Pointer::Mouse ? "mouse" : "finger");
        PlanningDeparturesView view(QDateTime(kDay, QTime(9, 0), parisZone()), rooms,
                                    {{"prem_main", true}, {"prem_annex", true}}, {});
        view.resize(1280, 800);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QJsonObject planning{{"eventsData", QJsonArray()}, {"minTime", "0.14:00:00"}, {"maxTime", "0.20:00:00"}};
        const QJsonArray bookings{booking("a", "room_pirates", 14, 0), booking("b", "room_pirates", 14, 5),
                                  booking("c", "room_pirates", 14, 10), booking("d", "room_bank", 14, 0)};
        view.applyDay(parseDepartures(QJsonValue(planning), bookings), QDateTime(kDay, QTime(9, 0), parisZone()));
        // The grid's bar shows on the next turn of the event loop and narrows the columns.
        QCoreApplication::processEvents();
        ASSERT_EQ(view.grid().rooms.size(), 6);
        ASSERT_EQ(view.grid().cell(0, 0).bookings.size(), 3);
        QStringList tapped;
        view.setTapHandler([&](const QJsonObject& payload) { tapped.append(payload["booking"]["_id"].toString()); });
        QWidget* viewport = view.viewport();
        QScrollBar* bar = view.verticalScrollBar();
        const auto inView = [&](const QRect& content) { return content.translated(0, -bar->value()); };
        const auto drag = [&](QPoint from, QPoint by) { return testenv::drag(pointer, viewport, from, by); };
        const auto tap = [&](QPoint at, QPoint moved) { testenv::tap(pointer, viewport, at, moved); };
        const QRect cell = view.cellRect(0, 0);
        EXPECT_FALSE(cell.contains(view.cardRect(0, 0, 2).center())) << "the third card starts out of its cell";
        const QPoint onCards = inView(view.cardRect(0, 0, 0)).center();
        ASSERT_TRUE(cell.contains(onCards)) << "the drag starts on the cell's own cards";

        // Sideways on the cards: the cell's row moves, the grid stays.
        ASSERT_TRUE(drag(onCards, QPoint(-260, 0)));
        EXPECT_GT(view.cellOffset(0, 0), 0);
        EXPECT_EQ(bar->value(), 0) << "a sideways drag keeps the grid where it is";
        EXPECT_TRUE(tapped.isEmpty()) << "a drag opens nothing";
        const QRect third = view.cardRect(0, 0, 2);
        ASSERT_TRUE(cell.contains(third.center())) << "offset " << view.cellOffset(0, 0);
        tap(inView(third).center(), QPoint());
        EXPECT_EQ(tapped, QStringList{"c"});

        // A press that moves a few pixels is a tap on the card under it.
        tap(inView(third).center(), QPoint(3, 2));
        EXPECT_EQ(tapped, (QStringList{"c", "c"}));

        // Up the grid, starting on the same cards: the grid scrolls, the row keeps its place.
        const int offset = view.cellOffset(0, 0);
        tapped.clear();
        ASSERT_TRUE(drag(inView(view.cardRect(0, 0, 2)).center(), QPoint(0, -300)));
        EXPECT_GT(bar->value(), 100);
        EXPECT_EQ(view.cellOffset(0, 0), offset) << "a drag up keeps the cards where they were";
        // And from an empty cell, back down.
        const int scrolled = bar->value();
        ASSERT_TRUE(drag(QPoint(view.cellRect(3, 4).center().x(), 300), QPoint(0, 150)));
        EXPECT_LT(bar->value(), scrolled);
        EXPECT_TRUE(tapped.isEmpty());

        // The thumb: taken and moved right, the row moves the same share of its range.
        bar->setValue(0);
        view.scrollCell(0, 0, -10'000);
        ASSERT_EQ(view.cellOffset(0, 0), 0);
        const QRect band = view.thumbBand(0, 0);
        const QRect thumb = view.thumbRect(0, 0);
        EXPECT_LT(thumb.width(), band.width()) << "the thumb shows the share in view";
        const int maximum = 12 + 3 * PlanningDeparturesView::kCardWidth + 2 * PlanningDeparturesView::kCardGap
                            - view.cellRect(0, 0).width();
        ASSERT_GT(maximum, 0);
        act(pointer, Act::Press, viewport, thumb.center());
        for (int i = 1; i <= 4; ++i)
            act(pointer, Act::Move, viewport, thumb.center() + QPoint(10 * i, 0));
        act(pointer, Act::Release, viewport, thumb.center() + QPoint(40, 0));
        EXPECT_NEAR(view.cellOffset(0, 0), 40.0 * maximum / (band.width() - thumb.width()), 1.0);
        EXPECT_NEAR(view.thumbRect(0, 0).left(), thumb.left() + 40, 1);
        EXPECT_TRUE(tapped.isEmpty()) << "dragging the thumb opens nothing";
    }
}

// The large terminal's premises hold fewer rooms: a column is wide enough for a cell's one card, so
// nothing scrolls sideways there, and on a short day the grid does not scroll down either. A drag
// across a card that the scroller cannot follow is still a drag: it opens nothing, whether the
// pointer sets off at once or rests first (the scroller then hands the press on before the move), and
// whether it ends on the card it started on or on another, with the mouse or a finger, and when it
// follows a tap there (its press then comes as a double click, which the scroller does not take: Qt
// counts the finger's, the test's mouse never makes one). A press that barely moves stays a tap.
TEST(PlanningDeparturesView, ADragWhereNothingScrollsOpensNothing)
{
    TempStore store;
    planning_samples::fillBoxes();
    const QJsonArray rooms = planning_samples::rooms();
    const struct
    {
        const char* name;
        const char* maxTime;
        QPoint by;     // the drag from near the card's top left corner; none: onto the next room's card
        int restMs;    // how long the pointer rests before it moves
        bool tapFirst; // whether a tap where the drag starts comes just before it
        int opens;     // how many times the card opens
    } cases[] = {
        {"sideways on the card, at once", "0.20:00:00", {110, 1}, 0, false, 0},
        {"sideways on the card, after a rest", "0.20:00:00", {110, 1}, 400, false, 0},
        {"sideways onto the next room's card", "0.20:00:00", {0, 0}, 0, false, 0},
        {"down a grid that fits", "0.15:00:00", {0, 45}, 0, false, 0},
        {"sideways on the card, just after a tap there", "0.20:00:00", {110, 1}, 0, true, 1},
        {"a press that barely moves", "0.20:00:00", {3, 2}, 0, false, 1},
    };
    // The mouse, its press held back by the scroller until the drag sets off or the button is let go,
    // and a finger on the touch screen, which the viewport gets as the mouse events Qt makes of it.
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(pointer == Pointer::Mouse ? "mouse, " : "finger, ") + c.name);
            PlanningDeparturesView view(QDateTime(kDay, QTime(9, 0), parisZone()), rooms,
                                        {{"prem_main", true}, {"prem_annex", true}}, {});
            view.resize(1280, 720);
            view.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
            const QJsonObject planning{{"eventsData", QJsonArray()},
                                       {"minTime", "0.14:00:00"},
                                       {"maxTime", QString::fromLatin1(c.maxTime)}};
            const QJsonArray bookings{booking("a", "room_pirates", 14, 0), booking("b", "room_bank", 14, 0)};
            view.applyDay(parseDepartures(QJsonValue(planning), bookings), QDateTime(kDay, QTime(9, 0), parisZone()));
            QCoreApplication::processEvents();
            ASSERT_EQ(view.grid().cell(0, 0).bookings.size(), 1);
            ASSERT_EQ(view.thumbRect(0, 0).width(), view.thumbBand(0, 0).width()) << "the card fits its cell";
            QStringList tapped;
            view.setTapHandler(
                [&](const QJsonObject& payload) { tapped.append(payload["booking"]["_id"].toString()); });
            QWidget* viewport = view.viewport();
            const QRect card = view.cardRect(0, 0, 0);
            const QPoint from = card.topLeft() + QPoint(20, 12);
            const QRect end = c.by.isNull() ? view.cardRect(1, 0, 0) : card;
            const QPoint to = c.by.isNull() ? end.center() : from + c.by;
            ASSERT_TRUE(end.contains(to)) << "the drag ends on a card";

            if (c.tapFirst) {
                // A tap of its own, not the second of a double click with the case before.
                QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
                act(pointer, Act::Press, viewport, from);
                act(pointer, Act::Release, viewport, from);
                ASSERT_EQ(tapped, QStringList{"a"}) << "the tap opens the card";
            }
            act(pointer, Act::Press, viewport, from);
            QTest::qWait(c.restMs);
            for (int i = 1; i <= 10; ++i) {
                QTest::qWait(20);
                act(pointer, Act::Move, viewport, from + (to - from) * i / 10);
            }
            QTest::qWait(20);
            act(pointer, Act::Release, viewport, to);
            ASSERT_TRUE(
                testenv::waitFor([&] { return QScroller::scroller(viewport)->state() == QScroller::Inactive; }));
            QTest::qWait(20);
            EXPECT_EQ(tapped, QStringList(c.opens, "a"));
            EXPECT_EQ(view.verticalScrollBar()->value(), 0);
        }
    }
}

TEST(PlanningTimelineView, OpensOnTheCurrentGroupsLabel)
{
    TempStore store;
    planning_samples::fillBoxes();
    PlanningTimelineView view(QDateTime(kDay, QTime(9, 0), parisZone()), {}, {});
    view.resize(1200, 400);
    view.show();
    QJsonArray bookings;
    for (int i = 0; i < 7; ++i)
        bookings.append(booking(QString("m%1").arg(i), "room_pirates", 9, 0));
    for (int i = 0; i < 2; ++i)
        bookings.append(booking(QString("a%1").arg(i), "room_bank", 14, 0));
    bookings.append(booking("late", "room_lab", 20, 0));
    view.applyBookings(bookings, QDateTime(kDay, QTime(14, 5), parisZone()));
    ASSERT_EQ(view.day().current, 1);
    // Seven cards a row each: the label of 14:00 lies below seven rows of the 09:00 group.
    EXPECT_EQ(view.verticalScrollBar()->value(), view.currentGroupTop());
    EXPECT_GT(view.currentGroupTop(), 7 * 150);
    // Another day: no current group, the top.
    view.applyBookings(bookings, QDateTime(kDay.addDays(1), QTime(14, 5), parisZone()));
    EXPECT_EQ(view.day().current, -1);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    // Every group's label is drawn, not only the first: a card's painter must not clip what follows.
    view.resize(1200, 1500);
    QImage frame(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    view.viewport()->render(&frame);
    const QRect secondLabel(56, view.cardRect(1, 0).top() - 34, 200, 34);
    ASSERT_LT(secondLabel.bottom(), frame.height());
    // The label's line beyond its text is the background.
    const QRgb background = frame.pixel(900, secondLabel.center().y());
    int inked = 0;
    for (int y = secondLabel.top(); y <= secondLabel.bottom(); ++y)
        for (int x = secondLabel.left(); x <= secondLabel.right(); ++x)
            inked += frame.pixel(x, y) != background ? 1 : 0;
    EXPECT_GT(inked, 20) << "the second group's label";
}

// The value axis' step as the chart takes it, before anything lays the chart out: the axis is handed
// to the chart (a child added) once its step is set.
struct FirstAxisStep : QObject
{
    FirstAxisStep() { qApp->installEventFilter(this); }
    ~FirstAxisStep() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && step < 0)
            if (auto* axis = qobject_cast<QValueAxis*>(static_cast<QChildEvent*>(event)->child()))
                step = axis->tickInterval();
        return false;
    }
    qreal step = -1;
};

// A day of 500 places: the value axis never asks for a label at every player, not even for the chart's
// first layout (Qt Charts would make and measure 500 labels), and once laid out its step is the one
// that fits the plot.
TEST(PlanningAttendanceView, TheValueAxisStartsWithLabelsApart)
{
    TempStore store;
    PlanningAttendanceView view(QDateTime(kDay, QTime(9, 0), parisZone()));
    view.resize(1280, 700);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QJsonArray datas;
    for (int hour = 10; hour < 22; ++hour)
        datas.append(QJsonObject{{"start", at(hour, 0)}, {"maxPlayers", 500}, {"nbPlayers", hour * 20}});
    const FirstAxisStep first;
    view.applyAttendance(parseAttendance(QJsonValue(QJsonObject{{"datas", datas}, {"maxPeriodPlayers", 500}})));
    EXPECT_GE(first.step, 10) << "one label for every few players at the most";

    auto* count = qobject_cast<QValueAxis*>(view.chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.chart()->plotArea().height() > 0; }));
    EXPECT_EQ(count->tickInterval(), attendanceLabelStep(500, view.chart()->plotArea().height()));
    EXPECT_LE(first.step, count->tickInterval()) << "the first step counted on a plot no taller than the view";
}

TEST(DepartureAvailabilityDialog, TilesHeadingsAndFill)
{
    TempStore store;
    planning_samples::fillBoxes();
    const kit_test::ThemeApplied themed;
    {
        DepartureAvailabilityDialog empty{QJsonArray()};
        EXPECT_NE(empty.findChild<QLabel*>("noAvailability"), nullptr);
    }
    {
        DepartureAvailabilityDialog noRoom{QJsonArray{QJsonObject{{"slotId", "s"}, {"start", at(10, 0)}}}};
        EXPECT_EQ(noRoom.findChild<QLabel*>("noAvailability"), nullptr) << "an empty grid, not the text";
        EXPECT_TRUE(noRoom.findChildren<QWidget*>("availabilityRoom").isEmpty());
    }
    DepartureAvailabilityDialog dialog{QJsonArray{
        QJsonObject{{"slotId", "1"}, {"roomId", "room_nowhere"}, {"start", at(10, 0)}},
        QJsonObject{{"slotId", "2"}, {"roomId", "room_bank"}, {"start", at(10, 0)}, {"booked", true}},
        QJsonObject{{"slotId", "3"}, {"roomId", "room_bank"}, {"start", at(10, 5)}, {"private", true}},
    }};
    QStringList headings;
    for (QLabel* label : dialog.findChildren<QLabel*>("availabilityRoomName"))
        headings.append(label->text());
    EXPECT_EQ(headings, (QStringList{"", "La Banque"}));
    dialog.show();
    QJsonObject chosen;
    QObject::connect(&dialog, &DepartureAvailabilityDialog::slotSelected,
                     [&](const QJsonObject& slot) { chosen = slot; });
    const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>("availabilitySlot");
    ASSERT_EQ(buttons.size(), 3);
    QAbstractButton* privateSlot = nullptr;
    for (QAbstractButton* button : buttons)
        if (button->accessibleName() == QTime(10, 5).toString("HH:mm"))
            privateSlot = button;
    ASSERT_NE(privateSlot, nullptr);
    QTest::mouseClick(privateSlot, Qt::LeftButton);
    EXPECT_EQ(chosen["slotId"], "3") << "a private slot can be chosen";
}
