// Flow cards (rate, colour, texts) and the ticket helpers that need no server.
#include "core/i18n.h"
#include "domain/flows/flow.h"
#include "domain/flows/ticket.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>

namespace {

QJsonObject playersFlow(QJsonValue remaining, QJsonValue maximum, QJsonObject cache = {})
{
    cache.insert("slotRemainingPlayers", remaining);
    cache.insert("slotMaximumPlayers", maximum);
    return QJsonObject{{"booking_groupby_method", "players"}, {"cache", cache}};
}

} // namespace

TEST(Flows, BackgroundByRateAndAvailability)
{
    struct Case
    {
        const char* what;
        QJsonObject flow;
        Argb color;
    };
    const QJsonObject teams{{"booking_groupby_method", "teams"},
                            {"cache", QJsonObject{{"slotRemainingTeams", 1}, {"slotMaximumTeams", 4}}}};
    const Case cases[] = {
        {"2 of 20 (10 %)", playersFlow(2, 20), flow_colors::full},
        {"5 of 20 (25 %)", playersFlow(5, 20), flow_colors::filling},
        {"10 of 20 (50 %)", playersFlow(10, 20), flow_colors::filling},
        {"11 of 20 (55 %)", playersFlow(11, 20), flow_colors::open},
        {"unavailable at 90 %", playersFlow(18, 20, {{"isAvailable", false}}), flow_colors::full},
        {"teams: 1 of 4", teams, flow_colors::filling},
        {"a maximum of 0 and nothing left", playersFlow(0, 0), flow_colors::open},
        {"a maximum of 0 and some left", playersFlow(3, 0), flow_colors::open},
        {"a maximum of 0, unavailable", playersFlow(0, 0, {{"isAvailable", false}}), flow_colors::full},
        {"no cache is not available", QJsonObject{{"booking_groupby_method", "players"}}, flow_colors::full},
    };
    for (const Case& c : cases)
        EXPECT_EQ(flow::getBackgroundColor(c.flow), c.color) << c.what;
    EXPECT_DOUBLE_EQ(flow::getFlowRate(playersFlow(5, 20)), 25.0);
    EXPECT_TRUE(std::isnan(flow::getFlowRate(playersFlow(0, 0))));
    EXPECT_EQ(flow::getTextColor(), 0xFF334155u);
}

TEST(Flows, Availability)
{
    EXPECT_FALSE(flow::flowIsAvailable(QJsonObject{}));
    EXPECT_FALSE(flow::flowIsAvailable(QJsonObject{{"cache", QJsonValue()}}));
    EXPECT_TRUE(flow::flowIsAvailable(QJsonObject{{"cache", QJsonObject{}}}));
    EXPECT_TRUE(flow::flowIsAvailable(QJsonObject{{"cache", QJsonObject{{"isAvailable", true}}}}));
    EXPECT_FALSE(flow::flowIsAvailable(QJsonObject{{"cache", QJsonObject{{"isAvailable", false}}}}));
}

TEST(Flows, WaitingAndUnavailableTexts)
{
    const QJsonObject waiting{{"cache", QJsonObject{{"players", 12}, {"playersReady", 5}}}};
    EXPECT_EQ(flow::waitingPlayers(waiting), 7);
    EXPECT_EQ(flow::waitingPlayersText(waiting), i18n("flow.waiting_players", {{"count", "7"}}));
    EXPECT_TRUE(flow::waitingPlayersText(waiting).contains("7"));

    struct Case
    {
        const char* reason;
        const char* key;
        bool struck;
    };
    const Case cases[] = {
        {"privatisation", "flow.failed_status.privatisation", false},
        {"closing", "flow.failed_status.closing", false},
        {"organization", "flow.failed_status.organization", true},
        {"resource", "flow.failed_status.resource", true},
        {"weather", "flow.failed_status.full", false},
        {"", "flow.failed_status.full", false},
    };
    for (const Case& c : cases) {
        const flow::UnavailableReason r =
            flow::unavailableReason(QJsonObject{{"cache", QJsonObject{{"failedReason", c.reason}}}});
        EXPECT_EQ(r.key, c.key) << c.reason;
        EXPECT_EQ(r.struckThrough, c.struck) << c.reason;
        EXPECT_TRUE(Translator::instance().contains(r.key)) << c.key;
    }
}

TEST(Tickets, LastEntry)
{
    const QJsonObject ticket{{"events", QJsonArray{QJsonObject{{"_id", "ev1"}, {"start", "2026-07-14T08:05:00Z"}},
                                                   QJsonObject{{"_id", "ev2"}, {"start", "2026-01-03T19:30:00Z"}}}}};
    EXPECT_FALSE(getLastEventTicketRedeemed(ticket, QJsonValue()));
    EXPECT_FALSE(getLastEventTicketRedeemed(ticket, "ev9"));
    ASSERT_TRUE(getLastEventTicketRedeemed(ticket, "ev2"));
    EXPECT_EQ(getLastEventTicketRedeemed(ticket, "ev2")->value("start").toString(), "2026-01-03T19:30:00Z");

    EXPECT_EQ(getLastEventTicketRedeemedTitle(ticket, "ev9"), i18n("ticket.no_entry_found"));
    // Paris time: 10:05 in summer, 20:30 in winter; weekday and month in words, "à" kept.
    EXPECT_EQ(getLastEventTicketRedeemedTitle(ticket, "ev1"),
              i18n("ticket.entry_date", {{"date", QString::fromUtf8("Tuesday 14 July à 10:05")}}));
    EXPECT_EQ(getLastEventTicketRedeemedTitle(ticket, "ev2"),
              i18n("ticket.entry_date", {{"date", QString::fromUtf8("Saturday 3 January à 20:30")}}));
}

TEST(Tickets, WhichTicketsGoWithTheAllFlag)
{
    const QJsonArray tickets{
        QJsonObject{{"_id", "t_used"}, {"times_redeemed", 1}, {"max_redemptions", 1}},
        QJsonObject{{"_id", "t_fresh"}, {"times_redeemed", 0}, {"max_redemptions", 2}},
        QJsonObject{{"_id", "t_inside"},
                    {"times_redeemed", 1},
                    {"max_redemptions", 1},
                    {"last_event_ticket_redeemed", "ev1"}},
        QJsonObject{{"_id", "t_nomax"}, {"times_redeemed", 0}},
    };
    // A missing maximum allows one entry; an exit is for those inside only.
    EXPECT_EQ(ticketIdsToProcess(tickets, false), (QJsonArray{"t_fresh", "t_nomax"}));
    EXPECT_EQ(ticketIdsToProcess(tickets, true), (QJsonArray{"t_inside"}));
    EXPECT_EQ(ticketIdsToProcess(QJsonArray{tickets[0]}, false), QJsonArray());
}
