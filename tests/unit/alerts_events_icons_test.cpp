// The alerts of a day's bookings: which marks make an alert, how they are grouped and counted, and
// the query the listing is asked with.
#include "core/colors.h"
#include "ui/alerts/dialog_alerts_state.h"
#include "ui/alerts/events_icons.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject value(const char* id, const char* name, const char* icon, const char* color = nullptr)
{
    QJsonObject v{{"_id", id}, {"name", name}, {"fa_icon", icon}};
    if (color)
        v.insert("fa_icon_color", color);
    return v;
}

const QJsonArray kValues{
    value("av_hard", "Difficile", "fas fa-skull", "#dc2626"),
    value("av_dark", "Dans le noir", "fas fa-skull", "#dc2626"), // same icon and colour, another name
    value("av_star", "Étoile", "fas fa-star"),                   // no colour
    value("av_plain", "Normal", ""),
};
const QJsonArray kProducts{
    value("p_burger", "Burger", "fas fa-burger", "#f97316"),
    value("p_soda", "Soda", ""),
};

AlertSources sources()
{
    return {kValues,
            [](const QJsonValue& id) -> QJsonValue {
                for (const QJsonValue& p : kProducts)
                    if (p[u"_id"] == id)
                        return p;
                return QJsonValue();
            },
            QStringLiteral("Comments")};
}

struct Line
{
    const char* product;
    std::optional<double> quantity;
};

QJsonObject booking(const char* id, QStringList options = {}, std::vector<Line> lines = {}, QJsonObject order = {},
                    QJsonObject own = {})
{
    QJsonArray attributes;
    for (const QString& option : options)
        attributes.append(QJsonObject{{"attribute", "attr"}, {"value", option}});
    QJsonArray orderLines;
    for (const Line& line : lines) {
        QJsonObject l{{"product", line.product}};
        if (line.quantity)
            l.insert("quantity", *line.quantity);
        orderLines.append(l);
    }
    order.insert("_id", QStringLiteral("ord_") + id);
    order.insert("lines", orderLines);
    own.insert("_id", id);
    own.insert("room_attributes", attributes);
    own.insert("order", order);
    return own;
}

struct Expected
{
    QString key;
    QString name;
    double total;
    QStringList bookings;
};

QStringList idsOf(const QJsonArray& bookings)
{
    QStringList ids;
    for (const QJsonValue& b : bookings)
        ids.append(b[u"_id"].toString());
    return ids;
}

const QString kBurger = QStringLiteral("fas fa-burger~#f97316");
const QString kSkull = QStringLiteral("fas fa-skull~#dc2626");

} // namespace

TEST(EventsIcons, MarksGroupedByIconAndColour)
{
    struct Case
    {
        const char* name;
        QJsonArray bookings;
        std::vector<Expected> alerts;
        QStringList marked;
    } cases[] = {
        {"a day without bookings", {}, {}, {}},
        {"two bookings whose only mark is a comment",
         {booking("b1", {}, {}, {{"observations", "Allergie"}}), booking("b2", {}, {}, {}, {{"observations", "PMR"}})},
         {{kCommentAlertKey, "Comments", 2, {"b1", "b2"}}},
         {"b1", "b2"}},
        {"two lines of one marked product: quantities add, the booking is listed once",
         {booking("b1", {}, {{"p_burger", 2}, {"p_burger", 3}})},
         {{kBurger, "Burger", 5, {"b1"}}},
         {"b1"}},
        {"two attribute values of one icon and colour: one alert named after the first met",
         {booking("b1", {"av_hard"}), booking("b2", {"av_dark"})},
         {{kSkull, "Difficile", 2, {"b1", "b2"}}},
         {"b1", "b2"}},
        {"a product whose icon text is empty makes no alert", {booking("b1", {}, {{"p_soda", 4}})}, {}, {}},
        {"values without an icon, unknown products and unknown values make nothing",
         {booking("b1", {"av_plain", "av_nope"}, {{"p_nope", 1}})},
         {},
         {}},
        {"an icon without a colour", {booking("b1", {"av_star"})}, {{"fas fa-star~null", "Étoile", 1, {"b1"}}}, {"b1"}},
        {"a line without a quantity counts 0 but lists the booking",
         {booking("b1", {}, {{"p_burger", std::nullopt}})},
         {{kBurger, "Burger", 0, {"b1"}}},
         {"b1"}},
        {"the comments come first, whatever the order met",
         {booking("b1", {"av_hard"}, {{"p_burger", 1}}), booking("b2", {}, {}, {{"public_observations", "Bougies"}})},
         {{kCommentAlertKey, "Comments", 1, {"b2"}}, {kSkull, "Difficile", 1, {"b1"}}, {kBurger, "Burger", 1, {"b1"}}},
         {"b2", "b1"}},
        {"every way a booking is commented, and two that are not",
         {booking("b1", {}, {}, {{"observations", "a"}}), booking("b2", {}, {}, {}, {{"observations", "b"}}),
          booking("b3", {}, {}, {{"public_observations", "c"}}), booking("b4", {}, {}, {{"has_comment", true}}),
          booking("b5", {}, {}, {{"observations", ""}, {"has_comment", false}}),
          booking("b6", {}, {}, {{"observations", QJsonValue()}})},
         {{kCommentAlertKey, "Comments", 4, {"b1", "b2", "b3", "b4"}}},
         {"b1", "b2", "b3", "b4"}},
        {"one option counted per entry",
         {booking("b1", {"av_hard", "av_dark"})},
         {{kSkull, "Difficile", 2, {"b1"}}},
         {"b1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EventsIcons out = generateEventsIcons(c.bookings, sources());
        ASSERT_EQ(out.icons.size(), qsizetype(c.alerts.size()));
        for (size_t i = 0; i < c.alerts.size(); ++i) {
            const Alert& alert = out.icons[qsizetype(i)];
            EXPECT_EQ(alert.key, c.alerts[i].key);
            EXPECT_EQ(alert.name, c.alerts[i].name);
            EXPECT_EQ(alert.total, c.alerts[i].total);
            EXPECT_EQ(idsOf(alert.bookings), c.alerts[i].bookings);
        }
        EXPECT_EQ(out.bookings, c.marked);
        EXPECT_EQ(out.alertCount(), c.marked.size());
    }
}

TEST(EventsIcons, KeyGivesTheTileColourAndIcon)
{
    EXPECT_EQ(alertColor("fas fa-star~null"), app_colors::primary);
    EXPECT_EQ(alertColor(kCommentAlertKey), Argb(0xFFEF4444));
    EXPECT_EQ(alertGlyph(kCommentAlertKey), std::optional<char32_t>(0xF075));
    EXPECT_EQ(alertGlyph("fas fa-no-such-icon~#000000"), std::nullopt);
    EXPECT_EQ(alertIconText(kBurger), "fas fa-burger");
    EXPECT_EQ(alertColorText(kBurger), "#f97316");
}

TEST(EventsIcons, ListingQueryNamesTheDayAndTheSelectedIdsInOrder)
{
    const QJsonObject query = bookingListingQuery(QDate(2026, 12, 14), {{"prem_b", true}, {"prem_a", false}},
                                                  {{"room_2", true}, {"room_1", true}, {"room_3", false}});
    EXPECT_EQ(query, (QJsonObject{{"start", "2026-12-14"},
                                  {"end", "2026-12-14"},
                                  {"premises", QJsonArray{"prem_b"}},
                                  {"rooms", QJsonArray{"room_2", "room_1"}}}));
}

TEST(EventsIcons, DialogStateStartsOnTheFirstAlert)
{
    const EventsIcons alerts = generateEventsIcons(
        {booking("b1", {"av_hard"}), booking("b2", {}, {{"p_burger", 1}}, {{"observations", "x"}})}, sources());
    DialogAlertsState state(alerts);
    EXPECT_EQ(state.activeTab(), kCommentAlertKey);
    EXPECT_EQ(idsOf(state.getAlertsBooking()), QStringList{"b2"});
    int changes = 0;
    QObject::connect(&state, &DialogAlertsState::changed, [&changes] { ++changes; });
    state.setActiveTab(kSkull);
    EXPECT_EQ(idsOf(state.getAlertsBooking()), QStringList{"b1"});
    state.setActiveTab(kSkull);
    state.setActiveTab("fas fa-nothing~null");
    EXPECT_EQ(state.activeTab(), kSkull);
    EXPECT_EQ(changes, 1);

    const DialogAlertsState empty{EventsIcons{}};
    EXPECT_TRUE(empty.activeTab().isEmpty());
    EXPECT_TRUE(empty.getAlertsBooking().isEmpty());
}
