// The order card's rows as a table of orders: name, payment state or age, play date, origin, amount
// and line count, comment marker and observations; a missing play date drops only its rows. And the
// statistics tile follows its value.
#include "core/dates.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"
#include "ui/dashboard/dashboard_stats_card.h"
#include "ui/dashboard/order_card.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(OrderCardRows, EachRowFromItsKeys)
{
    TempStore store;
    tagsBox().put(u"list"_s, QJsonArray{QJsonObject{{"_id", "tag_vip"}, {"name", "VIP"}, {"color", "#FF0000"}}});
    const QDateTime now(QDate(2026, 12, 15), QTime(15, 0), QTimeZone("Europe/Paris"));
    const QJsonObject customer{{"user", QJsonObject{{"name", QJsonObject{{"full", "Alice Martin"}}}}},
                               {"tags", QJsonArray{"tag_vip"}}};
    struct Case
    {
        const char* name;
        QJsonObject order;
        OrderCardOptions options;
        QString customer;
        QString state;
        Argb stateColor;
        bool playDate;
        QString origin;
        bool comment;
        int tags;
    };
    const QString completed = i18n(u"order.status.completed"_s);
    const QString shop = i18n(u"order.origin_shop"_s);
    const OrderCardOptions payment{.showPaymentState = true, .showPlayDate = true};
    const QJsonObject played{{"play_date", "2026-12-15T13:30:00.000Z"}, {"room_players", 4}};
    const auto with = [](QJsonObject base, const QJsonObject& more) {
        for (auto it = more.begin(); it != more.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    const Case cases[] = {
        {"no customer, nothing missing", QJsonObject{{"missingPayment", 0}}, payment, "", completed, 0xFF4ADE80, false,
         shop, false, 0},
        {"450 missing", with(played, {{"missingPayment", 450}, {"customer", customer}, {"has_comment", true}}), payment,
         "Alice Martin", formatCents(450), 0xFFEF4444, true, "*4", true, 1},
        {"overpaid", QJsonObject{{"missingPayment", -300}, {"has_comment", false}}, payment, "", completed, 0xFF4ADE80,
         false, shop, false, 0},
        {"players without a play date", QJsonObject{{"room_players", 4}, {"missingPayment", 0}}, payment, "", completed,
         0xFF4ADE80, false, "", false, 0},
        {"an unreadable play date", QJsonObject{{"room_players", 2}, {"play_date", "demain"}}, payment, "", completed,
         0xFF4ADE80, false, "", false, 0},
        {"age without the payment state",
         with(played, {{"created_on", "2026-12-15T13:55:00.000Z"}}),
         {},
         "",
         convertToAgo(QDateTime(QDate(2026, 12, 15), QTime(13, 55), Qt::UTC), now),
         app_colors::whiteOpacity75,
         false,
         "*4",
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderCardContent content = orderCardContent(c.order, c.options, now);
        EXPECT_EQ(content.name, c.customer);
        EXPECT_EQ(content.state, c.state);
        EXPECT_EQ(content.stateColor, c.stateColor);
        EXPECT_EQ(!content.playDay.isEmpty(), c.playDate);
        if (c.playDate) {
            EXPECT_EQ(content.playTime, u"14:30"_s);
        }
        if (c.origin.startsWith(u'*')) {
            EXPECT_TRUE(content.origin.contains(c.origin.mid(1))) << content.origin.toStdString();
        } else {
            EXPECT_EQ(content.origin, c.origin);
        }
        EXPECT_EQ(content.comment, c.comment);
        EXPECT_EQ(content.tags.size(), c.tags);
        // The amount row is always there.
        EXPECT_FALSE(content.amount.isEmpty());
        EXPECT_TRUE(content.observations.isEmpty());
        EXPECT_TRUE(content.posObservations.isEmpty());
    }
    const OrderCardContent notes = orderCardContent(QJsonObject{{"observations", "Allergie"},
                                                                {"pos_observations", "Table du fond"},
                                                                {"totalLines", 3},
                                                                {"amount_charged", 1250}},
                                                    {}, now);
    EXPECT_EQ(notes.observations, u"Allergie"_s);
    EXPECT_EQ(notes.posObservations, u"Table du fond"_s);
    EXPECT_EQ(notes.amount, formatCents(1250) + u" - "_s + i18nPlural(u"order.number_product"_s, 3));
    // A card with more rows is taller.
    EXPECT_GT(orderCardHeight(notes, {}), orderCardHeight(orderCardContent(QJsonObject(), {}, now), {}));
}

TEST(DashboardStatsCard, FigureOverItsLabel)
{
    DashboardStatsCard card(u"12"_s, u"Bookings"_s);
    EXPECT_EQ(card.value(), u"12"_s);
    card.setValue(u"13"_s);
    EXPECT_EQ(card.value(), u"13"_s);
    EXPECT_EQ(card.label(), u"Bookings"_s);
}
