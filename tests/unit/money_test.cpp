// The money edge: the decimal texts the server wants, and server amounts read into cents without losing
// or inventing a cent.
#include "core/money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <iomanip>
#include <limits>
#include <optional>

TEST(MoneyText, ServerDecimalForm)
{
    const struct
    {
        qint64 cents;
        const char* text;
    } cases[] = {
        {1500, "15.0"},
        {1505, "15.05"},
        {1550, "15.5"},
        {0, "0.0"},
        {1, "0.01"},
        {10, "0.1"},
        {-5, "-0.05"},
        {-350, "-3.5"},
        {-100, "-1.0"},
        {123450, "1234.5"},
        {999999999, "9999999.99"},
        {-999999999, "-9999999.99"},
        {100000000000, "1000000000.0"},
        {std::numeric_limits<qint64>::max(), "92233720368547758.07"},
        {std::numeric_limits<qint64>::min(), "-92233720368547758.08"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(moneyText(c.cents), QString::fromLatin1(c.text)) << c.cents;
}

TEST(MoneyText, ReadsBackToTheSameCents)
{
    // What goes to the server as text comes back as a number; a round trip keeps every cent.
    for (const qint64 cents :
         {qint64(0), qint64(1), qint64(-5), qint64(1505), qint64(-350), qint64(999999999), qint64(12345678901)}) {
        EXPECT_EQ(centsFromJson(moneyText(cents)), cents) << cents;
        EXPECT_EQ(centsFromUnits(moneyText(cents).toDouble()), cents) << cents;
    }
}

// The other forms the server receives are written from the same cents: two decimals, digits alone for
// a whole amount, and a JSON number that the document writes as the same decimal.
TEST(MoneyText, TheOtherServerFormsOfTheSameCents)
{
    const struct
    {
        qint64 cents;
        const char* twoDecimals;
        const char* wholeAsDigits;
        const char* jsonNumber;
    } cases[] = {
        {1500, "15.00", "15", "15"},     {1505, "15.05", "15.05", "15.05"},
        {1550, "15.50", "15.5", "15.5"}, {0, "0.00", "0", "0"},
        {1, "0.01", "0.01", "0.01"},     {-350, "-3.50", "-3.5", "-3.5"},
        {-300, "-3.00", "-3", "-3"},     {1230, "12.30", "12.3", "12.3"},
        {30, "0.30", "0.3", "0.3"},      {999999999, "9999999.99", "9999999.99", "9999999.99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moneyTextTwoDecimals(c.cents), QString::fromLatin1(c.twoDecimals)) << c.cents;
        EXPECT_EQ(moneyTextWholeAsDigits(c.cents), QString::fromLatin1(c.wholeAsDigits)) << c.cents;
        const QByteArray json = QJsonDocument(QJsonArray{moneyNumber(c.cents)}).toJson(QJsonDocument::Compact);
        EXPECT_EQ(json, "[" + QByteArray(c.jsonNumber) + "]") << c.cents;
    }
}

TEST(CentsTimesQuantity, PriceTimesQuantityIsWorkedOutInCents)
{
    const struct
    {
        double price;
        double quantity;
        qint64 cents;
    } cases[] = {
        // Products that floating point does not write as their cents.
        {4.1, 3, 1230},   // 12.299999999999999
        {0.1, 3, 30},     // 0.30000000000000004
        {1.15, 7, 805},   // 8.049999999999999
        {0.07, 100, 700}, // 7.000000000000001
        // And some that it does.
        {19.99, 3, 5997},
        {33.33, 3, 9999},
        {12.5, 1, 1250},
        {10, 3, 3000},
        {0, 5, 0},
        {-2.5, 2, -500},
        // The price is rounded half away from zero to the cent first.
        {2.675, 2, 536},
        // A fractional quantity: the product is rounded to the cent (10.875).
        {4.35, 2.5, 1088},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centsTimesQuantity(c.price, c.quantity), c.cents) << c.price << " x " << c.quantity;
}

TEST(CentsFromUnits, ReadsTheDecimalTheServerWrote)
{
    const struct
    {
        double units;
        qint64 cents;
    } cases[] = {
        {15.0, 1500},
        {15.05, 1505},
        {1234.5, 123450},
        {0.01, 1},
        {-0.05, -5},
        {-3.5, -350},
        {9999999.99, 999999999},
        {-9999999.99, -999999999},
        // Binary doubles sit just under these decimals (1.005 is 1.00499999999999989...): read as
        // written, they are halves and round away from zero.
        {1.005, 101},
        {-1.005, -101},
        {2.675, 268},
        {12.345, 1235},
        {0.125, 13},
        {-0.125, -13},
        {1.015, 102},
        {8.325, 833},
        // Below a half stays down, whatever the binary error.
        {12.344, 1234},
        {1.0049, 100},
        {-0.004, 0},
        // Sums with binary error keep their cents: 0.30000000000000004, 1.1 + 2.2 = 3.3000000000000003.
        {0.1 + 0.2, 30},
        {1.1 + 2.2, 330},
        {0.7 * 3, 210}, // 2.0999999999999996
        {19.99 * 3, 5997},
        {4.35 * 100 / 100, 435},
        {0.0, 0},
        {-0.0, 0},
        {1e-9, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centsFromUnits(c.units), c.cents) << std::setprecision(17) << c.units;
}

TEST(CentsFromUnits, OutOfRange)
{
    EXPECT_EQ(centsFromUnits(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(centsFromUnits(std::numeric_limits<double>::infinity()), std::numeric_limits<qint64>::max());
    EXPECT_EQ(centsFromUnits(-std::numeric_limits<double>::infinity()), std::numeric_limits<qint64>::min());
    EXPECT_EQ(centsFromUnits(1e300), std::numeric_limits<qint64>::max());
    EXPECT_EQ(centsFromUnits(-1e18), std::numeric_limits<qint64>::min());
    // The largest amounts that fit are exact.
    EXPECT_EQ(centsFromUnits(1e15), qint64(100000000000000000));
}

TEST(CentsFromJson, NumbersAndNumericTexts)
{
    const struct
    {
        QJsonValue value;
        std::optional<qint64> cents;
    } cases[] = {
        {15.05, 1505},
        {15, 1500},
        {1.005, 101},
        {0.1 + 0.2, 30},
        {"15.05", 1505},
        {"15,05", 1505},
        {"15", 1500},
        {"15.0", 1500},
        {"15.5", 1550},
        {"-3.5", -350},
        {"-0.05", -5},
        {"+2,5", 250},
        {" 7.25 ", 725},
        {"9999999.99", 999999999},
        {"1.005", 101}, // texts are exact decimals: a half rounds away from zero
        {"-1.005", -101},
        {"1.00499", 100},
        {"0.0000001", 0},
        {"00012.30", 1230},
        // Not amounts.
        {"", std::nullopt},
        {" ", std::nullopt},
        {"abc", std::nullopt},
        {"15.05€", std::nullopt},
        {"1,234.50", std::nullopt}, // grouping is refused rather than guessed
        {"1 234,50", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"-", std::nullopt},
        {"--5", std::nullopt},
        {"NaN", std::nullopt},
        {"١٥", std::nullopt}, // Arabic-Indic digits
        {"99999999999999999999", std::nullopt},
        {QJsonValue(), std::nullopt},
        {QJsonValue(QJsonValue::Undefined), std::nullopt},
        {true, std::nullopt},
        {QJsonArray{15}, std::nullopt},
        {QJsonObject{{"amount", 15}}, std::nullopt},
        {1e300, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centsFromJson(c.value), c.cents) << qPrintable(QJsonDocument(QJsonArray{c.value}).toJson());
}

TEST(CentsFromJson, AmountsParsedFromAServerAnswer)
{
    // The doubles the JSON reader makes of the server's numbers are the ones the server wrote.
    const QJsonObject answer =
        QJsonDocument::fromJson(R"({"total": 1.005, "paid": 0.3, "left": 9999999.99, "fee": -0.05})").object();
    EXPECT_EQ(centsFromJson(answer["total"]), 101);
    EXPECT_EQ(centsFromJson(answer["paid"]), 30);
    EXPECT_EQ(centsFromJson(answer["left"]), 999999999);
    EXPECT_EQ(centsFromJson(answer["fee"]), -5);
    EXPECT_EQ(centsFromJson(answer["missing"]), std::nullopt);
}

// The amounts of an order read to move money: whole cents as a JSON number, nothing else.
TEST(WholeCentsOf, OnlyAJsonNumberOfWholeCents)
{
    struct Case
    {
        const char* name;
        QJsonValue value;
        std::optional<qint64> cents;
    };
    const Case cases[] = {
        {"cents", 1500, 1500},
        {"nothing left", 0, 0},
        {"overpaid", -300, -300},
        {"a large order", 123456789012.0, 123456789012},
        {"a text of units", "15.00", std::nullopt},
        {"a text of cents", "1500", std::nullopt},
        {"a comma text", "15,00", std::nullopt},
        {"a fraction of a cent", 1500.5, std::nullopt},
        {"null", QJsonValue(), std::nullopt},
        {"missing", QJsonValue(QJsonValue::Undefined), std::nullopt},
        {"a boolean", true, std::nullopt},
        {"a map", QJsonObject{{"amount", 1500}}, std::nullopt},
        {"past what a double holds exactly", 1e17, std::nullopt},
        // From 2^53 on a double no longer tells neighbouring whole numbers apart.
        {"the last whole number a double tells apart", 9007199254740991.0, 9007199254740991},
        {"2^53, which 2^53 + 1 reads as", 9007199254740992.0, std::nullopt},
        {"-(2^53)", -9007199254740992.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wholeCentsOf(c.value), c.cents);
    }
}
