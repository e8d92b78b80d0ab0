// The planning screen's state: the start selection from the device's premises, all/none and chips,
// active filters, the view shown for a key, the day steps across both clock changes, the phone's
// today test, and when the shown view must load again.
#include "core/dates.h"
#include "domain/planning/planning_page_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

const QJsonArray kPremises{QJsonObject{{"_id", "A"}}, QJsonObject{{"_id", "B"}}};
const QJsonArray kRooms{QJsonObject{{"_id", "R1"}, {"premise", "A"}, {"name", "Un"}},
                        QJsonObject{{"_id", "R2"}, {"premise", "B"}, {"name", "Deux"}, {"pos_display_name", "2"}},
                        QJsonObject{{"_id", "R3"}}};

PlanningPageInputs inputs(QJsonValue device = QJsonValue(), QJsonValue view = QJsonValue())
{
    return {kPremises, kRooms, device, view};
}

} // namespace

TEST(PlanningPageSelection, StartFromTheDevicePremises)
{
    struct Case
    {
        const char* what;
        QJsonValue device;
        StoreSelection premises, rooms;
    };
    const Case cases[] = {
        {"device premise A: A and its room",
         QJsonArray{"A"},
         {{"A", true}, {"B", false}},
         {{"R1", true}, {"R2", false}, {"R3", false}}},
        {"no device premises: everything",
         QJsonValue(),
         {{"A", true}, {"B", true}},
         {{"R1", true}, {"R2", true}, {"R3", true}}},
        {"an empty list: everything",
         QJsonArray(),
         {{"A", true}, {"B", true}},
         {{"R1", true}, {"R2", true}, {"R3", true}}},
        {"an unlisted premise stays selected",
         QJsonArray{"Z", "B"},
         {{"A", false}, {"B", true}, {"Z", true}},
         {{"R1", false}, {"R2", true}, {"R3", false}}},
    };
    for (const Case& c : cases) {
        const PlanningSelection selection = initialPlanningSelection(kPremises, kRooms, c.device);
        EXPECT_EQ(selection.premises, c.premises) << c.what;
        EXPECT_EQ(selection.rooms, c.rooms) << c.what;
    }
}

TEST(PlanningPageSelection, AllNoneChipsAndActiveFilters)
{
    TempStore store;
    PlanningPageModel model(Layout::Large, inputs(QJsonArray{"Z"}));
    EXPECT_TRUE(model.hasActiveFilters()) << "an unlisted device premise is selected";
    model.actionFilters("premises", false);
    EXPECT_EQ(model.selectedPremises(), (StoreSelection{{"A", false}, {"B", false}, {"Z", true}}))
        << "none touches only the listed";
    model.actionFilters("rooms", true);
    EXPECT_EQ(model.selectedRooms(), (StoreSelection{{"R1", true}, {"R2", true}, {"R3", true}}));
    EXPECT_EQ(model.selectedPremises()[0].second, false) << "rooms and premises are independent";
    model.toggleChip("premises", "Z");
    model.actionFilters("rooms", false);
    EXPECT_FALSE(model.hasActiveFilters()) << "none on both lists";
    model.toggleChip("rooms", "R2");
    model.toggleChip("rooms", "R2");
    model.toggleChip("rooms", "R2");
    EXPECT_EQ(model.selectedRooms()[1], (std::pair<QString, bool>{"R2", true})) << "each tap inverts";
    const int before = model.reloadCount();
    model.actionFilters("other", true);
    EXPECT_EQ(model.reloadCount(), before) << "another type does nothing";
    EXPECT_EQ(model.listingQuery()["rooms"], QJsonArray{"R2"});
    EXPECT_EQ(model.listingQuery()["premises"], QJsonArray());
}

TEST(PlanningPageModel, ViewKeyAndWhatReloads)
{
    TempStore store;
    PlanningPageModel fallback(Layout::Large, inputs(QJsonValue(), "nonsense"));
    EXPECT_EQ(fallback.selectedView(), "nonsense");
    EXPECT_EQ(fallback.shownView(), "calendar") << "an unknown key shows the calendar";
    PlanningPageModel model(Layout::Large, inputs(QJsonValue(), "flows"));
    EXPECT_EQ(model.shownView(), "flows");
    EXPECT_EQ(PlanningPageModel(Layout::Large, inputs()).shownView(), "calendar");

    int changes = 0;
    QObject::connect(&model, &PlanningPageModel::changed, [&] { ++changes; });
    const int start = model.reloadCount();
    model.setFiltersOpen(true);
    model.setFiltersOpen(true);
    model.setFiltersOpen(false);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model.reloadCount(), start) << "the filters panel alone loads nothing";
    model.setView("timeline");
    model.setOnlyAvailableFlow(true);
    model.nextDay();
    model.refresh();
    model.setRoom(kRooms[1].toObject());
    model.toggleChip("rooms", "R1");
    EXPECT_EQ(model.reloadCount(), start + 6) << "view, switch, day, refresh, room, chip";
    EXPECT_EQ(changes, 8) << "one changed() each";
    EXPECT_EQ(model.selectedRoomName(), "2");
}

TEST(PlanningPageModel, DayStepsAreCalendarDaysAcrossClockChanges)
{
    TempStore store;
    PlanningPageModel model(Layout::Large, inputs());
    struct Case
    {
        QDate picked;
        int step;
        QDate expected;
    };
    const Case cases[] = {
        {QDate(2026, 10, 25), +1, QDate(2026, 10, 26)}, // a 25-hour day: +86,400 s stays on the 25th
        {QDate(2026, 10, 26), -1, QDate(2026, 10, 25)},
        {QDate(2026, 3, 30), -1, QDate(2026, 3, 29)}, // after a 23-hour day: -86,400 s skips the 29th
        {QDate(2026, 3, 29), +1, QDate(2026, 3, 30)},
        {QDate(2026, 12, 31), +1, QDate(2027, 1, 1)},
    };
    for (const Case& c : cases) {
        model.pickDay(c.picked);
        EXPECT_EQ(model.currentDate(), QDateTime(c.picked, QTime(0, 0), parisZone())) << "a picked day starts at 00:00";
        c.step > 0 ? model.nextDay() : model.previousDay();
        EXPECT_EQ(model.shownDay(), c.expected) << c.picked.toString().toStdString();
        EXPECT_EQ(model.currentDate().toTimeZone(parisZone()).time(), QTime(0, 0));
    }
}

TEST(PlanningPageModel, TodayOnThePhoneIsTheDayTheScreenOpened)
{
    TempStore store;
    PlanningPageModel phone(Layout::Phone, inputs());
    PlanningPageModel large(Layout::Large, inputs());
    EXPECT_EQ(phone.selectedRoom(), kRooms[0].toObject()) << "the first room";
    EXPECT_TRUE(phone.shownDayIsToday());
    const QDateTime opened = phone.currentDate();
    store.clock().advance(std::chrono::hours(24));
    phone.nextDay();
    large.nextDay();
    EXPECT_FALSE(phone.shownDayIsToday()) << "a screen left open past midnight keeps the day it opened";
    EXPECT_TRUE(large.shownDayIsToday()) << "the large layout compares with the present day";
    phone.previousDay();
    EXPECT_EQ(phone.shownDay(), opened.toTimeZone(parisZone()).date());
    EXPECT_TRUE(phone.shownDayIsToday());
    large.today();
    EXPECT_EQ(large.currentDate(), store.clock().now());

    PlanningPageModel empty(Layout::Phone, {kPremises, QJsonArray(), QJsonValue(), QJsonValue()});
    EXPECT_TRUE(empty.selectedRoom().isEmpty());
    EXPECT_EQ(empty.selectedRoomName(), "");
}
