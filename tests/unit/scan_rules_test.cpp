// The rules of the scan dialogs without widgets or server: a ticket at the door (availability in its
// order of precedence, the exit rule, the recording buttons, the tickets a whole order records), a
// scanned coupon or gift voucher (used up, expired, missing keys, texts in Paris time), and the digits
// of a stock movement.
#include "support/test_env.h"

#include "core/i18n.h"
#include "domain/flows/ticket.h"
#include "domain/scan/product_scan.h"
#include "domain/scan/scanned_offers.h"
#include "domain/scan/ticket_scan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

QDateTime utc(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate); }

const QJsonObject kPaid{{"_id", "ord_1"}, {"status", "completed"}, {"play_date", "2026-07-14T08:00:00Z"}};

} // namespace

TEST(TicketScanRules, AvailabilityInItsOrderOfPrecedence)
{
    struct Case
    {
        const char* what;
        QJsonObject ticket;
        QJsonObject order;
        const char* now;
        QString expected; // empty: available
    };
    const QJsonObject booked{{"booking", "bkg_1"}, {"times_redeemed", 0}, {"max_redemptions", 1}};
    const auto with = [](QJsonObject o, const char* key, QJsonValue v) {
        o.insert(QString::fromLatin1(key), v);
        return o;
    };
    const QJsonObject free{{"booking", QJsonValue::Null}, {"times_redeemed", 0}, {"max_redemptions", 1}};
    const Case cases[] = {
        {"a booking on its play date", booked, kPaid, "2026-07-14T20:00:00Z", {}},
        {"used once, no maximum: one entry allowed", QJsonObject{{"booking", "b"}, {"times_redeemed", 1}}, kPaid,
         "2026-07-14T09:00:00Z", "ticket.already_used"},
        {"maximum 0 allows any number",
         with(with(booked, "max_redemptions", 0), "times_redeemed", 3),
         kPaid,
         "2026-07-14T09:00:00Z",
         {}},
        {"used up and unpaid: used up first", with(booked, "times_redeemed", 1), with(kPaid, "status", "pending"),
         "2026-07-14T09:00:00Z", "ticket.already_used"},
        {"pending order", booked, with(kPaid, "status", "pending"), "2026-07-14T09:00:00Z", "order.warning_not_paid"},
        {"status absent counts as on hold", booked, QJsonObject{{"play_date", "2026-07-14T08:00:00Z"}},
         "2026-07-14T09:00:00Z", "order.warning_not_paid"},
        {"the day before", booked, kPaid, "2026-07-13T12:00:00Z", "ticket.warning_before_date"},
        {"the day after", booked, kPaid, "2026-07-15T12:00:00Z", "ticket.warning_before_date"},
        // 00:30 in Paris is the evening before in UTC: the Paris dates are compared.
        {"a booking at 00:30 Paris, scanned that evening",
         booked,
         with(kPaid, "play_date", "2026-07-13T22:30:00Z"),
         "2026-07-14T19:00:00Z",
         {}},
        {"a booking at 00:30 Paris, scanned the evening before", booked,
         with(kPaid, "play_date", "2026-07-13T22:30:00Z"), "2026-07-13T19:00:00Z", "ticket.warning_before_date"},
        {"a booking's own end is not tested",
         with(booked, "end", "2020-01-01T00:00:00Z"),
         kPaid,
         "2026-07-14T09:00:00Z",
         {}},
        {"no booking, end a minute ago", with(free, "end", "2026-07-14T08:59:00Z"), kPaid, "2026-07-14T09:00:00Z",
         "ticket.expired"},
        {"no booking, start in an hour",
         with(with(free, "end", "2026-07-15T00:00:00Z"), "start", "2026-07-14T10:00:00Z"), kPaid,
         "2026-07-14T09:00:00Z", "ticket.invalid"},
        {"no booking, no start, end to come",
         with(free, "end", "2026-07-15T00:00:00Z"),
         kPaid,
         "2026-07-14T09:00:00Z",
         {}},
    };
    for (const Case& c : cases) {
        const TicketAvailability got = ticketAvailability(c.ticket, c.order, utc(c.now));
        EXPECT_EQ(got.available, c.expected.isEmpty()) << c.what;
        EXPECT_EQ(got.messageKey, c.expected) << c.what;
    }
}

TEST(TicketScanRules, ExitAfterTheMinimumStayOfTheRoomElseTheProductElseThirtyMinutes)
{
    const QString entered = QStringLiteral("2026-07-14T10:00:00Z");
    const auto ticket = [&](QJsonObject room, QJsonObject product) {
        QJsonObject t{{"last_event_ticket_redeemed", "ev1"},
                      {"events", QJsonArray{QJsonObject{{"_id", "ev1"}, {"start", entered}}}},
                      {"ticket_duration", 60}};
        if (!room.isEmpty())
            t.insert("room", room);
        if (!product.isEmpty())
            t.insert("product", product);
        return t;
    };
    const QJsonObject timedRoom{{"name", "Laser"}, {"ticket_has_duration", true}};
    const QJsonObject product45{{"name", "Partie"}, {"ticket_min_exit_duration", 45}};
    struct Case
    {
        const char* what;
        QJsonObject ticket;
        int minutesAfter;
        bool exit;
        int minimum;
    };
    const Case cases[] = {
        {"room timed, 45 on the product only, 40 min", ticket(timedRoom, product45), 40, false, 45},
        {"room timed, 45 on the product only, 46 min", ticket(timedRoom, product45), 46, true, 45},
        {"no minimum anywhere, 29 min", ticket(timedRoom, {{"name", "P"}}), 29, false, 30},
        {"no minimum anywhere, 31 min", ticket(timedRoom, {{"name", "P"}}), 31, true, 30},
        {"room minimum 0, a minute after",
         ticket(QJsonObject{{"ticket_has_duration", true}, {"ticket_min_exit_duration", 0}}, product45), 1, true, 0},
        {"room minimum wins over the product's",
         ticket(QJsonObject{{"ticket_has_duration", true}, {"ticket_min_exit_duration", 10}}, product45), 11, true, 10},
        {"room without duration: never",
         ticket(QJsonObject{{"name", "R"}, {"ticket_has_duration", false}}, QJsonObject{{"ticket_has_duration", true}}),
         500, false, 30},
        {"product timed without room",
         ticket({}, QJsonObject{{"ticket_has_duration", true}, {"ticket_min_exit_duration", 20}}), 21, true, 20},
    };
    for (const Case& c : cases) {
        const TicketExit exit = ticketExitRule(c.ticket, utc("2026-07-14T10:00:00Z").addSecs(c.minutesAfter * 60));
        EXPECT_EQ(exit.exitAllowed, c.exit) << c.what;
        EXPECT_EQ(exit.minimumMinutes, c.minimum) << c.what;
    }
    // The estimated exit is the entry plus the ticket's duration; a missing entry event gives none.
    const TicketExit timed = ticketExitRule(ticket(timedRoom, product45), utc("2026-07-14T10:46:00Z"));
    ASSERT_TRUE(timed.estimatedExit);
    EXPECT_EQ(timed.estimatedExit->toUTC(), utc("2026-07-14T11:00:00Z"));
    QJsonObject lost = ticket(timedRoom, product45);
    lost.insert("last_event_ticket_redeemed", "ev9");
    const TicketExit missing = ticketExitRule(lost, utc("2026-07-14T12:00:00Z"));
    EXPECT_FALSE(missing.lastEntry);
    EXPECT_FALSE(missing.exitAllowed);
    EXPECT_FALSE(missing.estimatedExit);
}

TEST(TicketScanRules, ButtonsByAvailabilityExitMultipleAndLayout)
{
    struct Case
    {
        bool available, exit, multiple;
        Layout layout;
        // label, all, primary, frame validate
        std::vector<std::tuple<QString, bool, bool, bool>> expected;
    };
    const Case cases[] = {
        {false, false, true, Layout::Large, {}},
        {false, false, false, Layout::Phone, {}},
        {true, false, false, Layout::Phone, {{"ticket.validate_one", false, true, false}}},
        {true, false, false, Layout::Large, {{"ticket.validate_one", false, true, true}}},
        {true,
         false,
         true,
         Layout::Phone,
         {{"ticket.validate_one", false, false, false}, {"ticket.validate_many", true, true, false}}},
        {true,
         false,
         true,
         Layout::Large,
         {{"ticket.validate_one", false, false, false}, {"ticket.validate_many", true, true, true}}},
        // Exit mode shows the buttons even for a ticket with no entry left.
        {false, true, false, Layout::Phone, {{"ticket.close_one", false, true, false}}},
        {false,
         true,
         true,
         Layout::Large,
         {{"ticket.close_one", false, false, false}, {"ticket.close_many", true, true, true}}},
        {true,
         true,
         true,
         Layout::Phone,
         {{"ticket.close_one", false, false, false}, {"ticket.close_many", true, true, false}}},
    };
    for (const Case& c : cases) {
        std::vector<std::tuple<QString, bool, bool, bool>> got;
        for (const TicketButton& b : ticketScanButtons(c.available, c.exit, c.multiple, c.layout)) {
            EXPECT_EQ(b.exit, c.exit);
            got.emplace_back(b.labelKey, b.all, b.primary, b.frameValidate);
        }
        EXPECT_EQ(got, c.expected) << c.available << c.exit << c.multiple << int(c.layout);
    }
}

TEST(TicketScanRules, AWholeOrderRecordsItsUsableTicketsEachOnce)
{
    const QJsonArray tickets{
        QJsonObject{{"_id", "t_used"}, {"times_redeemed", 1}, {"max_redemptions", 1}},
        QJsonObject{{"_id", "t_fresh"}, {"times_redeemed", 0}, {"max_redemptions", 2}},
        QJsonObject{{"_id", "t_inside"},
                    {"times_redeemed", 1},
                    {"max_redemptions", 1},
                    {"last_event_ticket_redeemed", "ev1"}},
        QJsonObject{{"_id", "t_nomax"}, {"times_redeemed", 0}},
        QJsonObject{{"_id", "t_nomax_used"}, {"times_redeemed", 1}},
        QJsonObject{{"_id", "t_unlimited"},
                    {"times_redeemed", 9},
                    {"max_redemptions", 0},
                    {"last_event_ticket_redeemed", "ev2"}},
        QJsonObject{{"_id", "t_fresh"}, {"times_redeemed", 0}, {"max_redemptions", 2}},
        QJsonObject{{"_id", "t_out"},
                    {"times_redeemed", 1},
                    {"max_redemptions", 3},
                    {"last_event_ticket_redeemed", QJsonValue::Null}},
    };
    EXPECT_EQ(ticketIdsToProcess(tickets, false), (QJsonArray{"t_fresh", "t_nomax", "t_unlimited", "t_out"}));
    EXPECT_EQ(ticketIdsToProcess(tickets, true), (QJsonArray{"t_inside", "t_unlimited"})) << "only those inside";
    EXPECT_EQ(ticketIdsToProcess(QJsonArray{tickets[0]}, false), QJsonArray());
}

TEST(ScannedOffers, CouponAndVoucherAvailability)
{
    const QDateTime now = utc("2026-07-14T10:00:00Z");
    struct Case
    {
        const char* what;
        QJsonObject record;
        QString coupon;  // expected key for a coupon, empty: available
        QString voucher; // the same record as a gift voucher
    };
    const Case cases[] = {
        {"no maximum, unused", {{"times_redeemed", 0}, {"end", "2026-07-15T00:00:00Z"}}, {}, {}},
        {"no maximum, used once",
         {{"times_redeemed", 1}, {"end", "2026-07-15T00:00:00Z"}},
         "coupon.already_used",
         "voucher.already_used"},
        {"maximum 0, used 7, end tomorrow",
         {{"times_redeemed", 7}, {"max_redemptions", 0}, {"end", "2026-07-15T10:00:00Z"}},
         "coupon.already_used",
         {}},
        {"maximum 0, end yesterday",
         {{"times_redeemed", 0}, {"max_redemptions", 0}, {"end", "2026-07-13T10:00:00Z"}},
         "coupon.already_used",
         "voucher.expired"},
        {"used up and expired: used up",
         {{"times_redeemed", 2}, {"max_redemptions", 2}, {"end", "2026-07-13T10:00:00Z"}},
         "coupon.already_used",
         "voucher.already_used"},
        {"end later today", {{"times_redeemed", 0}, {"max_redemptions", 5}, {"end", "2026-07-14T21:59:00Z"}}, {}, {}},
        {"end a minute ago",
         {{"times_redeemed", 0}, {"max_redemptions", 5}, {"end", "2026-07-14T09:59:00Z"}},
         "coupon.expired",
         "voucher.expired"},
        {"no end: never expires", {{"times_redeemed", 0}, {"max_redemptions", 5}}, {}, {}},
        {"an unreadable end: never expires", {{"times_redeemed", 0}, {"max_redemptions", 5}, {"end", "soon"}}, {}, {}},
        {"times not a number reads 0", {{"times_redeemed", "many"}, {"max_redemptions", 1}}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(couponAvailability(c.record, now).messageKey, c.coupon) << c.what;
        EXPECT_EQ(couponAvailability(c.record, now).available, c.coupon.isEmpty()) << c.what;
        EXPECT_EQ(voucherAvailability(c.record, now).messageKey, c.voucher) << c.what;
    }
}

TEST(ScannedOffers, TextsInParisTime)
{
    TempStore store;
    // 23:30 UTC on the 14th is already the 15th in Paris.
    EXPECT_EQ(offerEndText({{"end", "2026-07-14T23:30:00Z"}}), offerEndText({{"end", "2026-07-15T12:00:00Z"}}));
    EXPECT_NE(offerEndText({{"end", "2026-07-14T23:30:00Z"}}), offerEndText({{"end", "2026-07-14T12:00:00Z"}}));
    EXPECT_EQ(offerEndText({}), "-");
    EXPECT_EQ(offerEndText({{"end", "soon"}}), "-");
    EXPECT_EQ(offerUsageText({{"times_redeemed", 1}}), "1 / ");
    EXPECT_EQ(offerUsageText({{"times_redeemed", 7}, {"max_redemptions", 0}}), "7 / 0");
    const VoucherSentTexts sent = voucherSentTexts({{"sent_on", "2026-07-01T10:00:00Z"}});
    EXPECT_EQ(sent.caption, i18n("voucher.sent_on"));
    EXPECT_TRUE(sent.when.contains("12:00") || sent.when.contains("12:00 PM")) << sent.when.toStdString();
    EXPECT_EQ(voucherSentTexts({{"sent_on", QJsonValue::Null}}).caption, i18n("voucher.not_sent"));
    EXPECT_TRUE(voucherSentTexts({{"sent_on", ""}}).when.isEmpty());
}

TEST(ProductScanRules, DigitsKindAndBody)
{
    struct Case
    {
        QStringList keys;
        QString shown;
    };
    const Case cases[] = {
        {{}, "0"},
        {{"0", "0", "7", "0"}, "70"},
        {{"5", "C", "3"}, "3"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "9", "9"}, "123456789"},
        {{"x", "00", "4"}, "4"},
    };
    for (const Case& c : cases) {
        DialogProductScanState state({{"_id", "prd_soda"}, {"name", "Soda"}});
        for (const QString& key : c.keys) {
            if (key == "C")
                state.clear();
            else
                state.pressKey(key);
        }
        EXPECT_EQ(state.customLineQty(), c.shown) << c.keys.join(',').toStdString();
    }
    DialogProductScanState state({{"_id", "prd_soda"}, {"name", "Soda"}});
    EXPECT_EQ(state.body(), (QJsonObject{{"type", "in"}, {"quantity", 0}, {"description", ""}}));
    state.setStockMovementType("out");
    state.setStockMovementType("sideways");
    for (const char* key : {"1", "2"})
        state.pressKey(key);
    state.setComment("Casse");
    EXPECT_EQ(state.body(), (QJsonObject{{"type", "out"}, {"quantity", 12}, {"description", "Casse"}}));
    EXPECT_TRUE(state.body().value("quantity").isDouble()) << "a number, not a text";
}
