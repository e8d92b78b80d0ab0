// The attendance view's request and answer: the shown day's wall-clock text with its time of day, the
// points in order with missing counts at 0 and unreadable starts left out, and the axis top.
#include "core/dates.h"
#include "domain/planning/planning_views_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

TEST(PlanningAttendanceModel, BodyIsTheShownDayAsParisWallClock)
{
    const struct
    {
        QDateTime shown;
        QString text;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 15), QTime(0, 0), parisZone()), "2026-12-15 00:00:00.000"},
        {QDateTime(QDate(2026, 12, 15), QTime(14, 7, 9, 123), parisZone()), "2026-12-15 14:07:09.123"},
        {QDateTime(QDate(2026, 7, 1), QTime(22, 30), Qt::UTC), "2026-07-02 00:30:00.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attendanceBody(c.shown), (QJsonObject{{"start", c.text}, {"end", c.text}}));
}

TEST(PlanningAttendanceModel, AnswerRead)
{
    const QJsonArray datas{
        QJsonObject{{"start", "2026-12-15T09:00:00.000Z"}, {"maxPlayers", 20}, {"nbPlayers", 6}},
        QJsonObject{{"start", "2026-12-15T10:00:00.000Z"}},
        QJsonObject{{"start", "soon"}, {"maxPlayers", 5}},
        QJsonObject{{"maxPlayers", 5}},
        QJsonObject{{"start", "2026-12-15T11:00:00.000Z"}, {"maxPlayers", 8}, {"nbPlayers", 8}},
    };
    const Attendance read = parseAttendance(QJsonValue(QJsonObject{{"datas", datas}, {"maxPeriodPlayers", 20}}));
    ASSERT_EQ(read.points.size(), 3);
    EXPECT_EQ(read.points.at(0).start, QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(read.points.at(0).maxPlayers, 20);
    EXPECT_EQ(read.points.at(0).players, 6);
    EXPECT_EQ(read.points.at(1).maxPlayers, 0);
    EXPECT_EQ(read.points.at(1).players, 0);
    EXPECT_EQ(read.points.at(2).players, 8);
    EXPECT_EQ(read.maxPeriodPlayers, 20);

    const Attendance empty =
        parseAttendance(QJsonValue(QJsonObject{{"datas", QJsonArray()}, {"maxPeriodPlayers", 12}}));
    EXPECT_TRUE(empty.points.isEmpty());
    EXPECT_EQ(empty.maxPeriodPlayers, 12);
    const Attendance failed = parseAttendance(std::nullopt);
    EXPECT_TRUE(failed.points.isEmpty());
    EXPECT_EQ(failed.maxPeriodPlayers, 0);
}

TEST(PlanningAttendance, LabelsEveryWholeNumberUnlessTheyWouldTouch)
{
    const struct
    {
        double top;
        double height;
        int step;
    } cases[] = {{12, 600, 1},   {24, 576, 1}, {36, 570, 2}, {36, 300, 5}, {100, 480, 5},
                 {250, 500, 20}, {0, 600, 1},  {12, 0, 1},   {3, 20, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(attendanceLabelStep(c.top, c.height), c.step) << c.top << " over " << c.height;
}
