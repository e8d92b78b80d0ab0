// The look of planning events, calendar bounds, slot occupancy and the booking parts built from a
// wizard's choices.
#include "core/colors.h"
#include "core/store/hive_helper.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/planning.h"
#include "domain/planning/slot_helpers.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <optional>

namespace {

QJsonObject event(const QString& markers) { return QJsonObject{{"className", markers}}; }

constexpr Argb grey400 = 0xFF9CA3AF;
constexpr Argb grey500 = 0xFF6B7280;
constexpr Argb grey600 = 0xFF4B5563;
constexpr Argb grey800 = 0xFF1F2937;
constexpr Argb grey900 = 0xFF111827;

} // namespace

TEST(PlanningEvents, ColoursAndIconsByMarkers)
{
    struct Case
    {
        const char* markers;
        Argb background;
        Argb text;
        std::optional<EventIconStyle> icon;
    };
    const EventIconStyle ban{EventGlyph::Ban, 18, grey500};
    const EventIconStyle closing{EventGlyph::Closing, 18, grey400};
    const Case cases[] = {
        {"", grey600, app_colors::whiteOpacity75, std::nullopt},
        {"fc-event booked-event unpaid-event played-event", 0xFFC4B5FD, grey900, std::nullopt},
        {"booked-event unpaid-event", 0xFF6EE7B7, grey900, std::nullopt},
        {"booked-event", 0xFF93C5FD, grey900, std::nullopt},
        {"unavailable-booking-delay", grey800, grey900, ban},
        {"unavailable-resources", grey800, grey900, ban},
        {"unavailable-resources booked-event", 0xFF93C5FD, grey900, std::nullopt},
        {"booked-event warning-event", 0xFFFCA5A5, grey900, std::nullopt},
        {"closing-event", grey600, grey900, closing},
        {"closing-event order-status booked-event unpaid-event", 0xFF6EE7B7, grey900, std::nullopt},
        {"closing-event warning-event", grey600, grey900, closing},
        {"order-status", grey600, app_colors::whiteOpacity75, std::nullopt},
        // A marker is a part of the text, wherever it stands, not a whole word.
        {"xbooked-eventx", 0xFF93C5FD, grey900, std::nullopt},
        {"booked-eventunpaid-event", 0xFF6EE7B7, grey900, std::nullopt},
        {"-booked-event-played-event-", 0xFFC4B5FD, grey900, std::nullopt},
        {"unavailable-unavailable-resources", grey800, grey900, ban},
        {"preorder-statuses closing-event", grey600, grey900, std::nullopt},
        // Near misses are no markers.
        {"booked-even", grey600, app_colors::whiteOpacity75, std::nullopt},
        {"booked event", grey600, app_colors::whiteOpacity75, std::nullopt},
        {"unavailable-booking unavailable-delay", grey600, app_colors::whiteOpacity75, std::nullopt},
        {"ooked-event closing-even-event", grey600, app_colors::whiteOpacity75, std::nullopt},
        {"---", grey600, app_colors::whiteOpacity75, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getEventBackgroundColor(event(c.markers)), c.background) << c.markers;
        EXPECT_EQ(getEventTextColor(event(c.markers)), c.text) << c.markers;
        EXPECT_EQ(eventIconStyle(event(c.markers)), c.icon) << c.markers;
        // The tile's value, read key by key from the answer, holds the same.
        const std::optional<CalendarEvent> tile = calendarEventOf(event(c.markers));
        ASSERT_TRUE(tile.has_value());
        EXPECT_EQ(tile->color, c.background) << c.markers;
        EXPECT_EQ(tile->textColor, c.text) << c.markers;
        EXPECT_EQ(tile->icon, c.icon) << c.markers;
        EXPECT_EQ(tile->euro, QString(c.markers).contains(u"unpaid-event")) << c.markers;
    }
    EXPECT_EQ(getEventBackgroundColor(QJsonObject()), grey600) << "an event without className";
    EXPECT_EQ(calendarEventOf(QJsonObject())->color, grey600) << "a tile without className";
    // Markers that are no text are read as the general reader reads them, on the tile as everywhere.
    for (const QJsonValue& markers : {QJsonValue(QJsonArray{"booked-event", "unpaid-event"}), QJsonValue(7)}) {
        const QJsonObject odd{{"className", markers}};
        const std::optional<CalendarEvent> tile = calendarEventOf(odd);
        ASSERT_TRUE(tile.has_value());
        EXPECT_EQ(tile->color, getEventBackgroundColor(odd));
        EXPECT_EQ(tile->textColor, getEventTextColor(odd));
        EXPECT_EQ(tile->icon, eventIconStyle(odd));
    }
}

TEST(PlanningEvents, IconItemsAreDistinctPairsInOrder)
{
    const QJsonArray items{
        QJsonObject{{"type", "tag"}, {"icon", "fas fa-star"}, {"color", "#FF0000"}},
        QJsonObject{{"type", "tag"}, {"icon", "fas fa-star"}, {"color", "#FF0000"}},
        QJsonObject{{"type", "order"}, {"icon", "fas fa-receipt"}, {"color", "#00FF00"}},
        QJsonObject{{"type", "tag"}, {"icon", ""}, {"color", "#0000FF"}},
        QJsonObject{{"type", "tag"}, {"color", "#0000FF"}},
        QJsonObject{{"type", "tag"}, {"icon", "fas fa-star"}, {"color", "#00FF00"}},
        QJsonObject{{"type", "tag"}, {"icon", "fas fa-cake-candles"}, {"color", QJsonValue()}},
        QJsonObject{{"type", "tag"}, {"icon", "fas fa-cake-candles"}},
        QJsonObject{{"type", "tag"}, {"icon", 5}, {"color", "#123456"}},
    };
    const QList<EventIconItem> pairs = eventIconItems(items);
    const QList<EventIconItem> expected{{"fas fa-star", "#FF0000"},
                                        {"fas fa-star", "#00FF00"},
                                        {"fas fa-cake-candles", ""},
                                        {"5", "#123456"}};
    EXPECT_EQ(pairs, expected);
    EXPECT_EQ(eventIconColor(pairs[0]), 0xFFFF0000u);
    EXPECT_EQ(eventIconColor(pairs[2]), app_colors::primary) << "no colour gives the primary colour";
}

TEST(PlanningEvents, CalendarBoundsToHours)
{
    struct Case
    {
        const char* text;
        const char* kind;
        std::optional<double> hour;
    };
    const Case cases[] = {
        {"0.08:30:00", "start", 8},
        {"0.08:30:00", "end", 9},
        {"0.23:30:00", "end", 24},
        {"1.00:00:00", "start", 24},
        {"1.00:00:00", "end", 24},
        {"0.10:00:00", "end", 10},
        {"2.05:15:00", "end", 24},
        {"0.00:00:00", "start", 0},
        // Not a bound: no day part, unreadable pieces, no minutes, an unknown kind.
        {"08:30:00", "start", std::nullopt},
        {"x.08:30:00", "end", std::nullopt},
        {"0.08", "end", std::nullopt},
        {"", "start", std::nullopt},
        {"0.08:30:00", "middle", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseCalendarTime(c.text, c.kind), c.hour) << c.text << " " << c.kind;
}

TEST(PlanningEvents, GameMasterLookUp)
{
    TempStore store;
    configBox().put("members",
                    QJsonArray{QJsonObject{{"_id", "mbr_1"},
                                           {"color", "rgb(1, 2, 3)"},
                                           {"user", QJsonObject{{"name", QJsonObject{{"full", "Ann Old"}}}}}},
                               QJsonObject{{"_id", "mbr_2"}},
                               QJsonObject{{"_id", "mbr_1"},
                                           {"color", "rgb(4, 5, 6)"},
                                           {"user", QJsonObject{{"name", QJsonObject{{"full", "Ann New"}}}}}}});
    ASSERT_TRUE(findMember("mbr_1"));
    EXPECT_EQ(memberDisplayName(*findMember("mbr_1")), "Ann New") << "the last entry wins";
    EXPECT_FALSE(memberDisplayName(*findMember("mbr_2")).isEmpty()) << "a placeholder name";
    EXPECT_FALSE(findMember("mbr_9"));
    EXPECT_FALSE(findMember(QJsonValue()));
}

TEST(SlotHelpers, OccupancyTitles)
{
    struct Case
    {
        QJsonObject slot;
        const char* title;
    };
    const Case cases[] = {
        {{{"booking_groupby_method", "players"}, {"maximumPlayers", 8}, {"remainingPlayers", 3}}, "5 / 8"},
        {{{"booking_groupby_method", "players"}, {"remainingPlayers", 3}}, "-3 / "},
        {{{"booking_groupby_method", "players"}, {"maximumPlayers", 6}}, "6 / 6"},
        {{{"booking_groupby_method", "teams"}, {"nbTeams", 2}, {"maximumTeams", 4}}, "2 / 4"},
        {{{"maximumTeams", 4}}, " / 4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getSlotTitle(c.slot), QString::fromUtf8(c.title)) << c.title;
}

TEST(SlotHelpers, BookingPartsFromChoices)
{
    EXPECT_EQ(parseCustomerCategories(QJsonObject{{"A", 2}, {"B", 0}, {"C", 1}, {"D", -1}}),
              (QJsonArray{"A", "A", "C"}));
    EXPECT_EQ(parseCustomerCategories(QJsonObject{}), QJsonArray());
    EXPECT_EQ(parseAttributes(QJsonObject{{"attr_a", "v1"}, {"attr_b", QJsonValue()}, {"attr_c", 3}}),
              (QJsonArray{QJsonObject{{"attribute", "attr_a"}, {"value", "v1"}},
                          QJsonObject{{"attribute", "attr_c"}, {"value", 3}}}));
}

TEST(SlotHelpers, DisabledDetails)
{
    EXPECT_EQ(detailTranslated().size(), 15);
    EXPECT_EQ(detailText("SLOT_FULL"), "Complet");
    EXPECT_EQ(detailText("AREA_FULL"), "Ressources insuffisantes");
    EXPECT_EQ(detailText("CLOSING_FOUND"), QString::fromUtf8("Créneau fermé ou privatisé"));
    EXPECT_EQ(detailText("SOMETHING_NEW"), "SOMETHING_NEW");
    // Every reason reads "- " and its text, a reason alone too.
    const struct
    {
        const char* what;
        QJsonObject slot;
        QStringList lines;
    } cases[] = {
        {"two reasons",
         {{"disabledDetails", QJsonArray{"SLOT_PAST_FAILED", "X"}}},
         {QString::fromUtf8("- Créneau passé"), "- X"}},
        {"one reason", {{"disabledDetails", QJsonArray{"SLOT_PAST_FAILED"}}}, {QString::fromUtf8("- Créneau passé")}},
        {"an unknown reason alone", {{"disabledDetails", QJsonArray{"X"}}}, {"- X"}},
        {"none", {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(disabledDetailsLines(c.slot), c.lines) << c.what;
}
