// The timeline's model: cards per row from the setting, groups by start in order of first appearance
// (sorted by start, the next day's marked), the current group only on today's shown day, and the
// scroll target (the current group's label) with rows counted as drawn.
#include "core/dates.h"
#include "domain/planning/planning_views_model.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject booking(const QString& id, const QString& start)
{
    return QJsonObject{{"_id", id}, {"start", start}, {"room", QJsonObject{{"_id", "room_a"}}}};
}

// An instant given as Paris wall-clock time.
QDateTime paris(int day, int hour, int minute)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute), parisZone());
}

QList<int> sizes(const TimelineDay& day)
{
    QList<int> out;
    for (const TimelineGroup& group : day.groups)
        out.append(int(group.bookings.size()));
    return out;
}

QStringList starts(const TimelineDay& day)
{
    QStringList out;
    for (const TimelineGroup& group : day.groups)
        out.append(group.start.toString("dd HH:mm") + (group.nextDay ? "+" : ""));
    return out;
}

} // namespace

TEST(PlanningTimelineModel, CardsPerRowSetting)
{
    const struct
    {
        QJsonValue setting;
        int perRow;
    } cases[] = {
        {QJsonValue(), 1}, {QJsonValue(QJsonValue::Undefined), 1}, {0, 3}, {2, 2}, {4, 4}, {-1, 1}, {1.5, 1}, {"3", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timelineCardsPerRow(c.setting), c.perRow) << c.setting.toVariant().toString().toStdString();
}

TEST(PlanningTimelineModel, GroupsSortedByStartWithTheNextDayApart)
{
    // Answer order is not start order; the zone of a text does not change its Paris minute.
    const QJsonArray bookings{booking("c", "2026-12-15T14:30:00"),   booking("a", "2026-12-15T09:00:00"),
                              booking("n", "2026-12-16T00:30:00"),   booking("b1", "2026-12-15T14:00:00"),
                              booking("b2", "2026-12-15T13:00:00Z"), booking("b3", "2026-12-15T14:00:40")};
    const TimelineDay day = buildTimeline(bookings, QDate(2026, 12, 15), paris(14, 12, 0), 3);
    EXPECT_EQ(starts(day), (QStringList{"15 09:00", "15 14:00", "15 14:30", "16 00:30+"}));
    EXPECT_EQ(sizes(day), (QList<int>{1, 3, 1, 1}));
    EXPECT_TRUE(day.groups.last().label.contains(" - "));
    EXPECT_FALSE(day.groups.at(1).label.contains(" - "));
    EXPECT_EQ(day.current, -1) << "another day than today: no current group";
}

TEST(PlanningTimelineModel, CurrentGroupAndScrollTargetOnToday)
{
    const QJsonArray bookings{booking("a", "2026-12-15T09:00:00"), booking("b", "2026-12-15T09:00:00"),
                              booking("c", "2026-12-15T09:00:00"), booking("d", "2026-12-15T09:00:00"),
                              booking("e", "2026-12-15T14:00:00"), booking("f", "2026-12-15T14:30:00"),
                              booking("n", "2026-12-16T00:30:00")};
    const TimelineMetrics metrics{.top = 10, .labelHeight = 30, .rowHeight = 160, .groupGap = 10};
    const struct
    {
        QDateTime now;
        int perRow;
        int current;
        int top; // the current group's label
    } cases[] = {
        // 14:05 with 09:00, 14:00, 14:30: 14:00 is current; four cards at three a row draw two rows.
        {paris(15, 14, 5), 3, 1, 10 + 30 + 2 * 160 + 10},
        {paris(15, 14, 5), 1, 1, 10 + 30 + 4 * 160 + 10},
        // Only the first group past.
        {paris(15, 10, 0), 3, 0, 10},
        // A group's start to the minute counts as past.
        {paris(15, 14, 30), 3, 2, 10 + (30 + 2 * 160 + 10) + (30 + 160 + 10)},
        // Late evening: the next day's group is never past.
        {paris(15, 23, 59), 3, 2, 10 + (30 + 2 * 160 + 10) + (30 + 160 + 10)},
        // Before every group.
        {paris(15, 8, 0), 3, -1, 0},
    };
    for (const auto& c : cases) {
        const TimelineDay day = buildTimeline(bookings, QDate(2026, 12, 15), c.now, c.perRow);
        EXPECT_EQ(day.current, c.current) << c.now.toString().toStdString();
        const QList<int> tops = timelineGroupTops(day, c.perRow, metrics);
        EXPECT_EQ(c.current >= 0 ? tops.at(c.current) : 0, c.top) << c.now.toString().toStdString();
    }
}

TEST(PlanningTimelineModel, RowsAsDrawn)
{
    TimelineGroup group;
    const struct
    {
        int cards;
        int perRow;
        int rows;
    } cases[] = {{1, 3, 1}, {3, 3, 1}, {4, 3, 2}, {4, 1, 4}, {2, 2, 1}, {0, 3, 1}};
    for (const auto& c : cases) {
        group.bookings = QList<QJsonObject>(c.cards, QJsonObject());
        EXPECT_EQ(group.rows(c.perRow), c.rows) << c.cards << " cards, " << c.perRow << " a row";
    }
}

TEST(PlanningTimelineModel, RecordsAreNotWritten)
{
    const QJsonArray bookings{booking("a", "2026-12-15T09:00:00")};
    const TimelineDay day = buildTimeline(bookings, QDate(2026, 12, 15), paris(15, 10, 0), 1);
    EXPECT_EQ(day.groups.first().bookings.first(), bookings.first().toObject());
    EXPECT_FALSE(day.groups.first().bookings.first().contains("currentDate"));
    EXPECT_EQ(day.dayEnd, QDateTime(QDate(2026, 12, 16), QTime(0, 0), Qt::UTC));
}
