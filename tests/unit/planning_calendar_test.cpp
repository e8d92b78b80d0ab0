// The calendar's day: events read from "/planning/json" (background skipped, titles cleaned, markers
// and comment text computed once), the hours shown, the request bodies, the rows of the large layout,
// its settings, and where tiles go: lanes for overlapping events, look-ups by area and by point.
#include "core/dates.h"
#include "core/json_path.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/calendar_layout.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

QJsonObject ev(const QString& room, const QString& start, const QString& end, const QString& className = "empty-event")
{
    return QJsonObject{{"roomId", room}, {"start", start}, {"end", end}, {"className", className}, {"title", "t"}};
}

PlanningDay dayOf(const QJsonArray& events, const QString& minTime = "0.08:00:00",
                  const QString& maxTime = "0.20:00:00")
{
    return parsePlanningDay(
        QJsonValue(QJsonObject{{"eventsData", events}, {"minTime", minTime}, {"maxTime", maxTime}}));
}

} // namespace

TEST(PlanningCalendarEvents, ReadOnceWithWhatTheTileNeeds)
{
    const QJsonArray events{
        QJsonObject{{"rendering", "background"},
                    {"className", "booked-event order-status"},
                    {"start", "2026-12-15T08:00:00"}},
        QJsonObject{
            {"title", "Escape ICONS des GROUPS pirates"},
            {"className", "booked-event unpaid-event order-status"},
            {"start", "2026-12-15T10:00:00"},
            {"end", "2026-12-15T11:00:00"},
            {"roomId", "room_pirates"},
            {"booking", QJsonObject{{"_id", "b1"},
                                    {"observations", ""},
                                    {"order", QJsonObject{{"public_observations", "Gâteau"}}},
                                    {"is_nfc_ready", true},
                                    {"game_master", QJsonArray{"acc_claire"}}}},
            {"slot", QJsonObject{{"_id", "s1"}, {"private", true}}},
            {"bookingIcons", QJsonArray{"ICON_COMMENT", "VOUCHER_USED"}},
            {"eventIcons", QJsonArray{QJsonObject{{"icon", "fas fa-star"}}, QJsonObject{{"icon", "fas fa-star"}}}},
            {"nbPlayers", 4}},
        QJsonObject{{"title", "Fermé"},
                    {"className", "closing-event"},
                    {"start", "2026-12-15T12:00:00"},
                    {"end", "2026-12-15T13:00:00"}},
        QJsonObject{{"title", "ICONS 14:00 GROUPS"},
                    {"className", "empty-event"},
                    {"start", "2026-12-15T14:00:00"},
                    {"end", "2026-12-15T15:00:00"}},
    };
    const PlanningDay day = dayOf(events);
    ASSERT_EQ(day.events.size(), 3) << "the background event is never shown";
    const CalendarEvent& booked = day.events[0];
    EXPECT_EQ(booked.title, "Escape  des  pirates") << "both words out, the spaces around them kept";
    EXPECT_EQ(booked.start, QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC))
        << "wall-clock time, no zone moves it";
    EXPECT_EQ(booked.roomId, "room_pirates");
    EXPECT_EQ(booked.bookingId(), "b1");
    EXPECT_EQ(booked.slotId(), "s1");
    EXPECT_EQ(booked.observations, "Gâteau") << "the order's public comment when the booking has none";
    EXPECT_TRUE(booked.nfcReady);
    EXPECT_TRUE(booked.euro);
    EXPECT_TRUE(booked.commentIcon);
    EXPECT_TRUE(booked.observationComment) << "a comment icon and a comment text make two squares";
    EXPECT_TRUE(booked.voucherUsed);
    EXPECT_EQ(booked.eventIcons.size(), 1) << "the same icon and colour once";
    EXPECT_EQ(booked.gameMasters, QJsonArray{"acc_claire"});
    EXPECT_EQ(booked.nbPlayers, 4);
    EXPECT_FALSE(booked.icon.has_value());
    EXPECT_EQ(booked.color, getEventBackgroundColor(events[1]));

    const CalendarEvent& closed = day.events[1];
    EXPECT_TRUE(closed.icon.has_value()) << "a closed slot shows its icon, not its title";
    EXPECT_EQ(closed.booking, QJsonValue("")) << "no booking reads as the empty text";
    EXPECT_EQ(closed.bookingId(), "");
    EXPECT_EQ(closed.slotId(), "");
    EXPECT_TRUE(closed.bookingIcons.isEmpty()) << "missing bookingIcons is an empty list";
    EXPECT_FALSE(closed.euro);
    EXPECT_TRUE(closed.slot.isNull());
    EXPECT_EQ(day.events[2].title, " 14:00 ");
}

using namespace Qt::StringLiterals;

TEST(PlanningCalendarEvents, TitlesLoseTheirIconsAndGroupsWords)
{
    // Each word taken out as a text's remove takes it out: ICONS first, then GROUPS; the leftmost
    // matches, none overlapping; a word made by joining the parts around a removed one stays.
    const struct
    {
        const char16_t* title;
        const char16_t* shown;
    } cases[] = {
        {u"", u""},
        {u"Escape", u"Escape"},
        {u"ICONS", u""},
        {u"ICONSICONS GROUPSGROUPS", u" "},
        {u"ICONS Client 3-4 GROUPS", u" Client 3-4 "},
        {u"ICICONSONS", u"ICONS"},
        {u"GROICONSUPS", u""},
        {u"GRGROUPSOUPS", u"GROUPS"},
        {u"ICON ICONSS GROUP", u"ICON S GROUP"},
        {u"iconsICONSgroups", u"iconsgroups"},
        {u"IIICONS GGGROUPS", u"II GG"},
        {u"Été ICONS à GROUPS", u"Été  à "},
    };
    for (const auto& c : cases) {
        const QString title = QString::fromUtf16(c.title);
        EXPECT_EQ(cleanEventTitle(title), QString::fromUtf16(c.shown)) << title.toStdString();
        QString removed = title;
        removed.remove(u"ICONS"_s).remove(u"GROUPS"_s);
        EXPECT_EQ(cleanEventTitle(title), removed) << title.toStdString();
    }
    // A title shared with another text is copied before it is changed.
    const QString shared = u"ICONS Salle 1"_s;
    const QString copy = shared;
    EXPECT_EQ(cleanEventTitle(copy), u" Salle 1"_s);
    EXPECT_EQ(shared, u"ICONS Salle 1"_s);
    EXPECT_EQ(copy, u"ICONS Salle 1"_s);
}

TEST(PlanningCalendarEvents, OddFieldsReadAsTheGeneralReaderReadsThem)
{
    // Fields read where they lie in the answer give the texts the general reader gives.
    struct Case
    {
        const char* what;
        QJsonObject booking;
        QString observations;
    };
    const Case cases[] = {
        {"own comment", QJsonObject{{"observations", "Nappe"}, {"order", QJsonObject{{"public_observations", "x"}}}},
         "Nappe"},
        {"own comment null",
         QJsonObject{{"observations", QJsonValue()}, {"order", QJsonObject{{"public_observations", "Gâteau"}}}},
         "Gâteau"},
        {"own comment a number", QJsonObject{{"observations", 12}}, "12"},
        {"order comment a number", QJsonObject{{"order", QJsonObject{{"public_observations", 3.5}}}}, "3.5"},
        {"order comment null", QJsonObject{{"order", QJsonObject{{"public_observations", QJsonValue()}}}}, ""},
        {"order not a map", QJsonObject{{"order", "ord_1"}}, ""},
        {"no comment at all", QJsonObject{{"_id", "b1"}}, ""},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarEvent> tile = calendarEventOf(QJsonObject{{"booking", c.booking}});
        ASSERT_TRUE(tile.has_value()) << c.what;
        EXPECT_EQ(tile->observations, c.observations) << c.what;
        EXPECT_EQ(tile->observationComment, !c.observations.isEmpty()) << c.what;
    }

    const QJsonArray icons{"ICON_COMMENT", 7, true, QJsonValue(), QJsonObject{{"a", 1}}};
    const std::optional<CalendarEvent> odd =
        calendarEventOf(QJsonObject{{"roomId", 42}, {"bookingIcons", icons}, {"className", QJsonValue()}});
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->roomId, "42") << "a number as its text";
    EXPECT_EQ(odd->bookingIcons, (QStringList{"ICON_COMMENT", "7", "true", "null", R"({"a":1})"}))
        << "each item as jsonToText gives it";
    EXPECT_TRUE(odd->commentIcon);
    EXPECT_EQ(odd->className, "");
    EXPECT_EQ(calendarEventOf(QJsonObject{{"roomId", QJsonValue()}})->roomId, jsonToText(QJsonValue()))
        << "a null room as the general reader gives it";
}

TEST(PlanningCalendarEvents, HoursShown)
{
    struct Case
    {
        QJsonValue minTime, maxTime;
        int start, end;
    };
    const Case cases[] = {
        {QJsonValue(), QJsonValue(), 8, 24},  // absent: 8:00 to 24:00
        {"0.07:45:00", "0.22:30:00", 7, 23},  // the start drops its minutes, the end rounds up
        {"0.10:00:00", "1.01:00:00", 10, 24}, // a later day is 24
        {"", "", 8, 24},                      // the empty text is absent
        {"10:00", "bad", 8, 24},              // no day part: the defaults
        {"0.12:00:00", "0.09:00:00", 8, 24},  // an end before the start is no day
    };
    for (const Case& c : cases) {
        QJsonObject answer{{"eventsData", QJsonArray()}};
        if (!c.minTime.isNull())
            answer.insert("minTime", c.minTime);
        if (!c.maxTime.isNull())
            answer.insert("maxTime", c.maxTime);
        const PlanningDay day = parsePlanningDay(QJsonValue(answer));
        EXPECT_EQ(day.startHour, c.start) << c.minTime.toString().toStdString();
        EXPECT_EQ(day.endHour, c.end) << c.maxTime.toString().toStdString();
    }
    const PlanningDay failed = parsePlanningDay(std::nullopt);
    EXPECT_TRUE(failed.events.isEmpty());
    EXPECT_EQ(failed.startHour, 8);
    EXPECT_EQ(failed.endHour, 24);
}

TEST(PlanningCalendarEvents, RequestBodies)
{
    const QDateTime shown(QDate(2026, 3, 29), QTime(14, 5, 6, 7), parisZone());
    const QJsonObject phone = phonePlanningBody(shown, QJsonObject{{"_id", "room_pirates"}});
    EXPECT_EQ(phone, (QJsonObject{{"start", "2026-03-29 14:05:06.007"},
                                  {"end", "2026-03-29 14:05:06.007"},
                                  {"rooms", QJsonArray{"room_pirates"}}}));
    EXPECT_EQ(phonePlanningBody(shown, QJsonObject())["rooms"], QJsonArray{""}) << "no room: one empty text";
    const QJsonObject large =
        largePlanningBody(shown.toUTC(), {{"p1", true}, {"p2", false}}, {{"r1", false}, {"r2", true}});
    EXPECT_EQ(large["start"], "2026-03-29 14:05:06.007") << "Paris wall-clock, whatever zone the value holds";
    EXPECT_EQ(large["premises"], QJsonArray{"p1"});
    EXPECT_EQ(large["rooms"], QJsonArray{"r2"});
    EXPECT_EQ(large["slotDisabledDetails"], true);
}

TEST(PlanningCalendarLayout, RoomsShownAsRows)
{
    const QJsonArray rooms{
        QJsonObject{{"_id", "r1"}, {"name", "One"}, {"pos_display_name", "Un"}, {"color", "#FF0000"}},
        QJsonObject{{"_id", "r2"}, {"name", "Two"}}, QJsonObject{{"_id", "r3"}}};
    struct Case
    {
        const char* what;
        StoreSelection premises, rooms;
        QStringList shown;
    };
    const Case cases[] = {
        {"no premise selected: every room", {{"p1", false}}, {{"r1", false}}, {"r1", "r2", "r3"}},
        {"no premise at all: every room", {}, {}, {"r1", "r2", "r3"}},
        {"a premise selected: the selected rooms",
         {{"p1", true}},
         {{"r1", false}, {"r2", true}, {"r3", false}},
         {"r2"}},
        {"a room missing from the selection is not selected", {{"p1", true}}, {{"r1", true}}, {"r1"}},
        {"a premise selected and no room: none", {{"p1", true}}, {{"r1", false}}, {}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const CalendarResource& r : calendarResources(rooms, c.premises, c.rooms))
            ids.append(r.id);
        EXPECT_EQ(ids, c.shown) << c.what;
    }
    const QList<CalendarResource> all = calendarResources(rooms, {}, {});
    EXPECT_EQ(all[0], (CalendarResource{"r1", "Un", 0xFFFF0000}));
    EXPECT_EQ(all[1].name, "Two");
    EXPECT_EQ(all[2], (CalendarResource{"r3", "", 0xFF000000})) << "no name is empty, no colour black";
}

TEST(PlanningCalendarLayout, SettingsThatAreNoWholeNumberAreAbsent)
{
    EXPECT_EQ(calendarSettingsFrom({}, {}, {}, {}), (CalendarSettings{-1, -1, 80, 75}));
    EXPECT_EQ(calendarSettingsFrom(120, "60", 40.0, 90), (CalendarSettings{120, 60, 40, 90}));
    EXPECT_EQ(calendarSettingsFrom(12.5, "abc", true, QJsonArray{1}), (CalendarSettings{-1, -1, 80, 75}));
}

TEST(PlanningCalendarLayout, LargeRowsHoursAndLanes)
{
    const QJsonArray events{
        ev("r1", "2026-12-15T09:00:00", "2026-12-15T10:00:00"), // 0: alone
        ev("r1", "2026-12-15T10:00:00", "2026-12-15T11:30:00"), // 1: overlaps 2 and 3
        ev("r1", "2026-12-15T10:30:00", "2026-12-15T11:00:00"), // 2
        ev("r1", "2026-12-15T11:00:00", "2026-12-15T12:00:00"), // 3: reuses 2's lane
        ev("r2", "2026-12-15T09:00:00", "2026-12-15T10:00:00"), // 4: second row
        ev("rX", "2026-12-15T09:00:00", "2026-12-15T10:00:00"), // 5: a room that is no row
        ev("r1", "2026-12-15T06:00:00", "2026-12-15T09:00:00"), // 6: before the hours shown
    };
    CalendarLayout layout(CalendarLayout::Axis::Horizontal, {});
    layout.setDay(QDate(2026, 12, 15), dayOf(events), {{"r1", "One", 0}, {"r2", "Two", 0}});
    layout.setViewport({75 + 12 * 100, 600});
    EXPECT_DOUBLE_EQ(layout.hourExtent(), 100) << "-1: the hours share the visible width";
    EXPECT_DOUBLE_EQ(layout.contentSize().width(), 75 + 1200);
    ASSERT_EQ(layout.tiles().size(), 6u) << "the room that is no row is left out";

    auto tileOf = [&](int event) {
        for (const CalendarLayout::Tile& tile : layout.tiles())
            if (tile.event == event)
                return tile;
        return CalendarLayout::Tile{};
    };
    EXPECT_NEAR(tileOf(6).rect.left(), 75, 1.5) << "an event begun before the hours is cut to them";
    EXPECT_NEAR(tileOf(6).rect.width(), 100, 2.5);
    EXPECT_EQ(tileOf(0).lanes, 1);
    EXPECT_EQ(tileOf(1).lanes, 2);
    EXPECT_EQ(tileOf(2).lane, 1);
    EXPECT_EQ(tileOf(3).lane, 1) << "a lane is taken again once free";
    EXPECT_NEAR(tileOf(0).rect.left(), 75 + 100, 1.5);
    EXPECT_NEAR(tileOf(1).rect.height(), 40, 1.5) << "two lanes share the tile height of 80";
    EXPECT_GT(tileOf(4).rect.top(), tileOf(0).rect.bottom()) << "the second room is the second row";

    EXPECT_EQ(layout.eventAt(tileOf(2).rect.center()), 2);
    EXPECT_EQ(layout.eventAt(QPointF(10, 10)), std::nullopt) << "headers are no event";
    EXPECT_EQ(layout.eventAt(QPointF(75 + 1100, tileOf(0).rect.center().y())), std::nullopt) << "an empty cell";
    const std::vector<int> seen = layout.visibleTiles(QRectF(75 + 150, 0, 120, 600));
    std::vector<int> events_;
    for (int t : seen)
        events_.push_back(layout.tiles()[t].event);
    EXPECT_EQ(events_, (std::vector<int>{0, 1, 2, 4})) << "tiles meeting 9:30–10:42 of both rows";

    EXPECT_NEAR(*layout.timePosition(QDateTime(QDate(2026, 12, 15), QTime(10, 30), Qt::UTC)), 75 + 250, 0.01);
    EXPECT_FALSE(layout.timePosition(QDateTime(QDate(2026, 12, 16), QTime(10, 30), Qt::UTC)).has_value());

    CalendarLayout wide(CalendarLayout::Axis::Horizontal, {200, -1, 60, 100});
    wide.setDay(QDate(2026, 12, 15), dayOf(events), {{"r1", "One", 0}});
    wide.setViewport({800, 400});
    EXPECT_DOUBLE_EQ(wide.contentSize().width(), 100 + 12 * 200) << "wider than the view: it scrolls sideways";
}

TEST(PlanningCalendarLayout, PhoneColumnAt150PixelsAnHour)
{
    const QJsonArray events{ev("any", "2026-12-15T09:00:00", "2026-12-15T10:00:00"),
                            ev("other", "2026-12-15T09:30:00", "2026-12-15T10:30:00")};
    CalendarLayout layout(CalendarLayout::Axis::Vertical);
    layout.setDay(QDate(2026, 12, 15), dayOf(events));
    layout.setViewport({400, 700});
    ASSERT_EQ(layout.tiles().size(), 2u) << "one column whatever the room";
    EXPECT_DOUBLE_EQ(layout.contentSize().height(), 12 * 150);
    EXPECT_NEAR(layout.tiles()[0].rect.top(), 150, 1.5);
    EXPECT_NEAR(layout.tiles()[0].rect.width(), (400 - CalendarLayout::kPhoneGutter) / 2, 2.5)
        << "two lanes side by side";
    EXPECT_EQ(layout.eventAt(layout.tiles()[1].rect.center()), 1);
}
