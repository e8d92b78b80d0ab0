// The rules of the dialogs that send the order on: the payment link's amount (prefill and check), the
// map it posts, the ship date's text and picker range, and the tick order of the hand-over.
#include "domain/sending/sending_rules.h"

#include <QJsonObject>
#include <gtest/gtest.h>

TEST(SendingRules, PaymentLinkPrefillIsWhatIsLeftOrZero)
{
    const struct
    {
        qint64 left;
        const char* text;
    } cases[] = {{1500, "15.0"}, {1234, "12.34"}, {5, "0.05"}, {2000, "20.0"}, {1050, "10.5"}, {0, "0"}, {-700, "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(paymentLinkPrefill(c.left), QString::fromLatin1(c.text));
    }
}

TEST(SendingRules, LinkAmountGoesOnlyAboveZeroWithTwoDecimalsAndWithinWhatIsLeft)
{
    const qint64 left = 2000;
    const struct
    {
        const char* typed;
        const char* posted; // what goes, "," read as "."
        qint64 cents;
        const char* error; // empty: accepted
    } cases[] = {
        {"20.0", "20.0", 2000, ""},
        {"12,50", "12.50", 1250, ""},
        {" 12,5 ", "12.5", 1250, ""},
        {"0.01", "0.01", 1, ""},
        {"20", "20", 2000, ""},
        {"20.00", "20.00", 2000, ""},
        {"25", "25", 2500, "sending.amount_above_left"},
        {"20.01", "20.01", 2001, "sending.amount_above_left"},
        {"99999999999999999999", "99999999999999999999", 0, "sending.amount_above_left"},
        {"0", "0", 0, "sending.amount_zero"},
        {"0,00", "0.00", 0, "sending.amount_zero"},
        {"-5", "-5", 0, "sending.amount_invalid"},
        {"douze", "douze", 0, "sending.amount_invalid"},
        {"", "", 0, "sending.amount_invalid"},
        {"1.234", "1.234", 0, "sending.amount_invalid"},
        {"1,2,3", "1.2.3", 0, "sending.amount_invalid"},
        {"1e3", "1e3", 0, "sending.amount_invalid"},
        {".5", ".5", 0, "sending.amount_invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const LinkAmount amount = checkLinkAmount(QString::fromUtf8(c.typed), left);
        EXPECT_EQ(amount.text, QString::fromUtf8(c.posted));
        EXPECT_EQ(amount.errorKey, QString::fromLatin1(c.error));
        EXPECT_EQ(amount.accepted(), *c.error == '\0');
        if (amount.accepted()) {
            EXPECT_EQ(amount.cents, c.cents);
        }
    }
    // Nothing left to pay: no amount goes.
    EXPECT_EQ(checkLinkAmount(QStringLiteral("0.01"), 0).errorKey, QStringLiteral("sending.amount_above_left"));
}

TEST(SendingRules, PaymentLinkMapIsAPendingCardPaymentWithTheTextsAsTyped)
{
    const QJsonObject expected{{"status", "pending"}, {"mode", "credit-card"}, {"balance", "credit"},
                               {"amount", "12.50"},   {"expires_time", "30"},  {"is_sharepay", false}};
    EXPECT_EQ(paymentLinkMap(QStringLiteral("12.50"), QStringLiteral("30")), expected);
}

TEST(SendingRules, ShipDateTextHasZeroSecondsAndMilliseconds)
{
    const struct
    {
        QDate date;
        QTime time;
        const char* text;
    } cases[] = {
        {QDate(2024, 3, 7), QTime(14, 5), "2024-03-07 14:05:00.000"},
        {QDate(2024, 3, 7), QTime(14, 5, 59, 999), "2024-03-07 14:05:00.000"},
        {QDate(2025, 12, 31), QTime(0, 0), "2025-12-31 00:00:00.000"},
        {QDate(2024, 3, 31), QTime(2, 30), "2024-03-31 02:30:00.000"}, // a Paris time that never shows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shipDateText(c.date, c.time), QString::fromLatin1(c.text));
    }
}

TEST(SendingRules, ShipChoiceKeepsItsOpeningDayAndTime)
{
    ShipDateChoice choice(QDateTime(QDate(2024, 3, 7), QTime(9, 41, 27, 300)));
    // The picker's range from the opening year, and the day it marks.
    EXPECT_EQ(choice.firstDay(), QDate(2022, 1, 1));
    EXPECT_EQ(choice.lastDay(), QDate(2026, 1, 1));
    EXPECT_EQ(choice.today(), QDate(2024, 3, 7));
    // Untouched, today at the opening time, seconds dropped.
    EXPECT_EQ(choice.text(), QStringLiteral("2024-03-07 09:41:00.000"));

    // Only a time picked keeps today's date.
    choice.pickTime(QTime(14, 5));
    EXPECT_EQ(choice.text(), QStringLiteral("2024-03-07 14:05:00.000"));
    // The time picker opens at the opening time again, whatever was picked.
    EXPECT_EQ(choice.openingTime(), QTime(9, 41, 27, 300));
    choice.pickDate(QDate(2025, 1, 2));
    choice.pickDate(QDate()); // a dismissed picker changes nothing
    choice.pickTime(QTime());
    EXPECT_EQ(choice.text(), QStringLiteral("2025-01-02 14:05:00.000"));
    EXPECT_EQ(choice.today(), QDate(2024, 3, 7));
}

TEST(SendingRules, TicksKeepTheOrderTheyWereTickedIn)
{
    DeviceTicks ticks;
    ticks.set("A", true);
    ticks.set("B", true);
    ticks.set("A", false);
    ticks.set("A", true);
    EXPECT_EQ(ticks.order(), QStringList({"B", "A"}));
    // Ticking twice keeps one entry; unticking what is not ticked changes nothing.
    ticks.set("B", true);
    ticks.set("C", false);
    EXPECT_EQ(ticks.order(), QStringList({"A", "B"}));
    EXPECT_TRUE(ticks.ticked("A"));
    EXPECT_FALSE(ticks.ticked("C"));
}
