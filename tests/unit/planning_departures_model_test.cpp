// The departures' model: the step length setting, steps and their bounds, the current step (one at a
// time, steps being half-open), the rooms shown, the hours read from the planning answer (a failed or
// incomplete one), availability lines and cards per step with both on half-open steps, and the
// availability dialog's rules (grouping by room, the slot's fill, the chosen slot).
#include "core/dates.h"
#include "domain/planning/planning_views_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QtGlobal>

#include <QJsonObject>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QDate kDay(2026, 12, 15);

QDateTime wall(int hour, int minute) { return QDateTime(kDay, QTime(hour, minute), Qt::UTC); }

QStringList labels(const QList<DepartureStep>& steps)
{
    QStringList out;
    for (const DepartureStep& step : steps)
        out.append(step.label + (step.current ? "*" : ""));
    return out;
}

QJsonObject room(const QString& id, const QString& premise)
{
    return {{"_id", id}, {"premise", premise}, {"name", id}};
}

QJsonObject event(const QString& room, const QString& start, int players, int capacity)
{
    return {{"roomId", room},
            {"start", start},
            {"nbPlayers", players},
            {"slot", QJsonObject{{"maximum_players", capacity}}}};
}

QJsonObject booking(const QString& id, const QString& room, const QString& start)
{
    return {{"_id", id}, {"room", QJsonObject{{"_id", room}}}, {"start", start}};
}

QJsonObject planning(const QJsonArray& events, const QString& minTime = "0.10:00:00",
                     const QString& maxTime = "0.11:00:00")
{
    return {{"eventsData", events}, {"minTime", minTime}, {"maxTime", maxTime}};
}

using testenv::ProcessZone;

} // namespace

TEST(PlanningDeparturesModel, WallClockTextsWhateverTheDevicesZone)
{
    for (const QByteArray zone : {"UTC", "America/New_York", "Europe/Paris", "Asia/Tokyo"}) {
        const ProcessZone process(zone);
        const struct
        {
            QString text;
            QDateTime wall;
        } cases[] = {
            {"2026-12-15T13:00:00", wall(13, 0)},
            {"2026-12-15 13:00:00.000", wall(13, 0)},
            {"2026-12-15T13:00", wall(13, 0)},
            {" 2026-12-15T13:00:00.250 ", wall(13, 0).addMSecs(250)},
            {"2026-12-15T12:00:00.000Z", wall(13, 0)},
            {"2026-12-15T13:0x:00", QDateTime()},
            {"2026-02-30T13:00:00", QDateTime()},
            {"2026-12-15T12:00:00Z", wall(13, 0)},
            {"2026-12-15T13:00:00+01:00", wall(13, 0)},
            {"2026-12-15T07:00:00-05:00", wall(13, 0)},
            {"not a date", QDateTime()},
            {"", QDateTime()},
        };
        for (const auto& c : cases)
            EXPECT_EQ(parisWallOf(c.text), c.wall) << zone.constData() << " " << c.text.toStdString();
        // A planning event without an offset lands in its own step.
        const QJsonArray events{event("r1", "2026-12-15T10:15:00", 6, 8)};
        const DepartureGrid grid =
            buildDepartureGrid(parseDepartures(QJsonValue(planning(events)), {}), QJsonArray{room("r1", "p")},
                               {{"p", true}}, {}, kDay, 15, QDateTime());
        EXPECT_EQ(grid.cell(0, 1).availability, "6 / 8") << zone.constData();
    }
}

TEST(PlanningDeparturesModel, StepLengthSetting)
{
    const struct
    {
        QJsonValue setting;
        int minutes;
    } cases[] = {{QJsonValue(), 15}, {0, 15}, {-30, 15}, {0.5, 15}, {22.5, 15}, {"30", 15}, {60, 60}, {1, 1}, {20, 20}};
    for (const auto& c : cases)
        EXPECT_EQ(departureIntervalMinutes(c.setting), c.minutes) << c.setting.toVariant().toString().toStdString();
}

TEST(PlanningDeparturesModel, StepsBoundsAndTheCurrentStep)
{
    const struct
    {
        int first;
        int last;
        int minutes;
        QDateTime now;
        QStringList steps;
    } cases[] = {
        {8, 12, 60, QDateTime(), {"08:00", "09:00", "10:00", "11:00"}},
        {8, 9, 15, wall(8, 20), {"08:00", "08:15*", "08:30", "08:45"}},
        // On a boundary only the step that starts there is current.
        {8, 9, 15, wall(8, 30), {"08:00", "08:15", "08:30*", "08:45"}},
        {8, 9, 15, wall(9, 0), {"08:00", "08:15", "08:30", "08:45"}},
        {8, 9, 25, wall(8, 55), {"08:00", "08:25", "08:50*"}},
        {22, 24, 60, wall(23, 59), {"22:00", "23:00*"}},
        {12, 12, 15, wall(12, 0), {}},
        {14, 12, 15, wall(13, 0), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labels(departureSteps(kDay, c.first, c.last, c.minutes, c.now)), c.steps)
            << c.first << "-" << c.last << " by " << c.minutes;
    const QList<DepartureStep> quarter = departureSteps(kDay, 8, 12, 15, QDateTime());
    EXPECT_EQ(quarter.size(), 16);
    EXPECT_EQ(quarter.last().next, wall(12, 0));
}

TEST(PlanningDeparturesModel, HoursFromThePlanningAnswer)
{
    const struct
    {
        std::optional<QJsonValue> answer;
        int first;
        int last;
    } cases[] = {
        {QJsonValue(planning({}, "0.08:30:00", "0.22:15:00")), 8, 23},
        {QJsonValue(planning({}, "0.23:00:00", "1.00:00:00")), 23, 24},
        {std::nullopt, 8, 24},
        {QJsonValue(QJsonObject{{"eventsData", QJsonArray()}}), 8, 24},
        {QJsonValue(QJsonObject{{"minTime", "10"}, {"maxTime", "0.12:00:00"}}), 8, 12},
    };
    for (const auto& c : cases) {
        const DeparturesDay day = parseDepartures(c.answer, QJsonArray());
        EXPECT_EQ(day.firstHour, c.first);
        EXPECT_EQ(day.lastHour, c.last);
    }
    // A failed planning answer leaves no availability figures behind.
    EXPECT_TRUE(parseDepartures(std::nullopt, QJsonArray()).eventsByRoom.isEmpty());
}

TEST(PlanningDeparturesModel, RoomsShownByRoomOrPremise)
{
    const QJsonArray rooms{room("r1", "p1"), room("r2", "p1"), room("r3", "p2")};
    const struct
    {
        StoreSelection premises;
        StoreSelection rooms;
        QStringList shown;
    } cases[] = {
        {{}, {}, {}},
        {{{"p1", true}}, {}, {"r1", "r2"}},
        {{{"p1", false}}, {{"r3", true}, {"r1", false}}, {"r3"}},
        {{{"p2", true}}, {{"r1", true}}, {"r1", "r3"}},
    };
    for (const auto& c : cases) {
        const DepartureGrid grid = buildDepartureGrid(parseDepartures(QJsonValue(planning({})), QJsonArray()), rooms,
                                                      c.premises, c.rooms, kDay, 15, QDateTime());
        QStringList shown;
        for (const QJsonObject& r : grid.rooms)
            shown.append(r.value("_id").toString());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(grid.cells.size(), shown.size() * grid.steps.size());
    }
}

TEST(PlanningDeparturesModel, AvailabilityAndCardsOnHalfOpenSteps)
{
    // Quarter-hour steps from 10:00 to 11:00; an event and a booking on the 10:15 boundary.
    const QJsonArray events{event("r1", "2026-12-15T10:15:00", 4, 6), event("r1", "2026-12-15T10:05:00", 2, 6),
                            event("r1", "2026-12-15T11:00:00", 9, 9), event("r2", "2026-12-15T10:50:00", 1, 8)};
    const QJsonArray bookings{
        booking("late", "r1", "2026-12-15T10:20:00"), booking("edge", "r1", "2026-12-15T10:15:00"),
        booking("early", "r1", "2026-12-15T09:05:00Z"), booking("other", "r3", "2026-12-15T10:00:00"),
        booking("next-day", "r1", "2026-12-16T10:15:00")};
    const QJsonArray rooms{room("r1", "p"), room("r2", "p"), room("r3", "p"), room("r4", "p")};
    const DepartureGrid grid = buildDepartureGrid(parseDepartures(QJsonValue(planning(events)), bookings), rooms,
                                                  {{"p", true}}, {}, kDay, 15, wall(10, 15));
    ASSERT_EQ(grid.steps.size(), 4);
    EXPECT_EQ(grid.currentStep, 1);
    const struct
    {
        int room;
        QStringList availability; // per step
        QList<QStringList> cards; // per step
    } cases[] = {
        // 10:15 counts once (in 10:15 only); the 11:00 event is outside the grid.
        {0, {"2 / 6", "4 / 6", "0 / 0", "0 / 0"}, {{"early"}, {"late", "edge"}, {}, {}}},
        {1, {"0 / 0", "0 / 0", "0 / 0", "1 / 8"}, {{}, {}, {}, {}}},
        // No event at all: an empty line.
        {2, {"", "", "", ""}, {{"other"}, {}, {}, {}}},
        {3, {"", "", "", ""}, {{}, {}, {}, {}}},
    };
    for (const auto& c : cases)
        for (int s = 0; s < 4; ++s) {
            const DepartureCell& cell = grid.cell(c.room, s);
            EXPECT_EQ(cell.availability, c.availability.at(s)) << "room " << c.room << " step " << s;
            QStringList ids;
            for (int index : cell.bookings)
                ids.append(grid.roomBookings.at(c.room).at(index).value("_id").toString());
            EXPECT_EQ(ids, c.cards.at(s)) << "room " << c.room << " step " << s;
        }
    // The single-step rule agrees with the grid.
    const QList<DepartureEvent> r1 = parseDepartures(QJsonValue(planning(events)), {}).eventsByRoom.value("r1");
    EXPECT_EQ(availabilityTitle(&r1, grid.steps.at(0)), "2 / 6");
    EXPECT_EQ(availabilityTitle(&r1, grid.steps.at(1)), "4 / 6");
    EXPECT_EQ(availabilityTitle(nullptr, grid.steps.at(1)), "");
}

TEST(PlanningDeparturesModel, StepAvailabilityRequestAndSlots)
{
    const DepartureStep step{wall(10, 15), wall(10, 30), "10:15", false};
    EXPECT_EQ(stepAvailabilityQuery(step),
              (QJsonObject{{"date", "2026-12-15 10:15:00.000"}, {"slotDisabledDetails", true}, {"viewDuration", 1}}));
    const QJsonArray results{QJsonObject{{"slotId", "a"}, {"start", "2026-12-15T10:15:00+01:00"}},
                             QJsonObject{{"slotId", "b"}, {"start", "2026-12-15T10:30:00+01:00"}},
                             QJsonObject{{"slotId", "c"}, {"start", "2026-12-15T09:20:00Z"}},
                             QJsonObject{{"slotId", "d"}, {"start", "not a date"}}};
    QStringList ids;
    for (const QJsonValue& slot : slotsInStep(results, step))
        ids.append(slot["slotId"].toString());
    EXPECT_EQ(ids, (QStringList{"a", "c"}));
}

TEST(PlanningDeparturesModel, AvailabilityDialogGroupsAndFill)
{
    const QJsonArray given{QJsonObject{{"slotId", "1"}, {"roomId", "r2"}},
                           QJsonObject{{"slotId", "2"}, {"roomId", "r1"}}, QJsonObject{{"slotId", "3"}},
                           QJsonObject{{"slotId", "4"}, {"roomId", QJsonValue()}},
                           QJsonObject{{"slotId", "5"}, {"roomId", "r2"}}};
    const QList<RoomSlots> groups = groupAvailabilities(given);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).roomId, "r2");
    EXPECT_EQ(groups.at(0).slotList.size(), 2);
    EXPECT_EQ(groups.at(0).slotList.at(1).value("slotId"), "5");
    EXPECT_EQ(groups.at(1).roomId, "r1");
    EXPECT_TRUE(groupAvailabilities(QJsonArray{QJsonObject{{"slotId", "x"}}}).isEmpty());

    const struct
    {
        QJsonObject slot;
        bool fill;
    } cases[] = {
        {{}, true},
        {{{"private", false}, {"booked", false}}, true},
        {{{"private", true}}, false},
        {{{"booked", true}}, false},
        {{{"private", "true"}}, true},
        {{{"private", QJsonValue()}}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotShowsTitle(c.slot), c.fill) << QJsonDocument(c.slot).toJson().toStdString();

    const QJsonObject slot{{"roomId", "r1"},
                           {"slotId", "s1"},
                           {"start", "2026-12-15T10:15:00+01:00"},
                           {"end", "2026-12-15T11:15:00+01:00"}};
    const QJsonObject chosen = chosenSlot(slot);
    EXPECT_EQ(chosen.value("room"), "r1");
    EXPECT_EQ(chosen.value("_id"), "s1");
    EXPECT_FALSE(slot.contains("room")) << "the given slot is left as it was";
    EXPECT_EQ(departureSlotPayload(chosen), (QJsonObject{{"startTime", "2026-12-15 10:15:00.000"},
                                                         {"endTime", "2026-12-15 11:15:00.000"},
                                                         {"slot", chosen}}));
}
