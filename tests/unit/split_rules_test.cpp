// Pure rules of the calculation tools: the share split, what earlier payments settled, the unit rows
// of an order, a unit's price after line discounts, the paid-line entries, the calculator's
// evaluation and the cents taken on the decimal digits of a result.
#include "core/money.h"
#include "domain/split/calculator_model.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "domain/split/tool_payment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <numeric>

namespace {

QJsonArray idsOf(const QJsonArray& rows)
{
    QJsonArray ids;
    for (const QJsonValue& row : rows)
        ids.append(row["_id"]);
    return ids;
}

QJsonArray paidFlagsOf(const QJsonArray& rows)
{
    QJsonArray flags;
    for (const QJsonValue& row : rows)
        flags.append(row["is_paid"]);
    return flags;
}

} // namespace

TEST(ShareSplit, EstimateIsTheFloorAndTheLastShareTakesTheRemainder)
{
    const struct
    {
        qint64 base;
        qint64 count;
        qint64 estimate;
        QList<qint64> shares;
    } cases[] = {
        {3000, 4, 750, {750, 750, 750, 750}},
        {5000, 4, 1250, {1250, 1250, 1250, 1250}},
        {1000, 3, 333, {333, 333, 334}},
        {10, 4, 2, {2, 2, 2, 4}},
        {5, 10, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {0, 3, 0, {0, 0, 0}},
        {1000, 1, 1000, {1000}},
        {1000, 0, 1000, {}},                  // no count: the estimate is the whole base and nothing is split
        {-1000, 3, -334, {-334, -334, -332}}, // an overpaid order: the floor goes toward minus infinity
    };
    for (const auto& c : cases) {
        EXPECT_EQ(estimateShare(c.base, c.count), c.estimate) << c.base << " / " << c.count;
        const QList<qint64> shares = splitShares(c.base, c.count);
        EXPECT_EQ(shares, c.shares) << c.base << " / " << c.count;
        if (!shares.isEmpty()) {
            EXPECT_EQ(std::accumulate(shares.begin(), shares.end(), qint64(0)), c.base);
        }
    }
}

TEST(PayLines, FailedPaymentsSettleNothingAndCountAsUnlinked)
{
    const QJsonArray payments{
        QJsonObject{{"status", "captured"},
                    {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "a"}, {"quantity", 2}},
                                                     QJsonObject{{"line", "b"}, {"quantity", 1}}}}},
        QJsonObject{{"status", "pending"},
                    {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "a"}, {"quantity", 1}}}}},
        QJsonObject{{"status", "failed"},
                    {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "c"}, {"quantity", 5}}}}},
        QJsonObject{{"status", "captured"}},                                      // free amount: no paid lines
        QJsonObject{{"status", "captured"}, {"origin_paid_lines", QJsonArray()}}, // empty list
    };
    const pay_lines::PaidLines paid = pay_lines::parsePaidLines(payments);
    EXPECT_EQ(paid.quantityByLine.value("a"), 3);
    EXPECT_EQ(paid.quantityByLine.value("b"), 1);
    EXPECT_FALSE(paid.quantityByLine.contains("c"));
    EXPECT_EQ(paid.withoutPaidLines, 3);

    // The drawer's band counts differently: only the paid lines themselves, whatever the status.
    EXPECT_EQ(paymentsWithoutPaidLines(payments), 2);
}

TEST(PayLines, SplitKeepsPackagesAndMasterProductsAndOpensOtherLinesWithSubLines)
{
    const QJsonObject order{
        {"lines",
         QJsonArray{
             QJsonObject{{"_id", "plain"}},
             QJsonObject{{"_id", "slot"},
                         {"sub_lines", QJsonArray{QJsonObject{{"_id", "s1"}}, QJsonObject{{"_id", "s2"}}}}},
             QJsonObject{{"_id", "pkg"}, {"is_package", true}, {"sub_lines", QJsonArray{QJsonObject{{"_id", "p1"}}}}},
             QJsonObject{{"_id", "master"},
                         {"is_master_product", true},
                         {"sub_lines", QJsonArray{QJsonObject{{"_id", "m1"}}}}},
             QJsonObject{{"_id", "empty"}, {"sub_lines", QJsonArray()}},
         }}};
    EXPECT_EQ(idsOf(pay_lines::splitOrderLines(order)), (QJsonArray{"plain", "s1", "s2", "pkg", "master", "empty"}));
    EXPECT_TRUE(pay_lines::splitOrderLines(QJsonObject()).isEmpty());
}

TEST(PayLines, UnitRowsOnePerUnitPaidAtTheEndCouponsLeftOut)
{
    const QJsonArray split{
        QJsonObject{{"_id", "tickets"}, {"quantity", 3}, {"price", QJsonObject{{"amount_charged", 1000}}}},
        QJsonObject{{"_id", "coupon"}, {"quantity", 1}, {"coupon", QJsonObject{{"_id", "cpn"}}}},
        QJsonObject{{"_id", "noquantity"}, {"price", QJsonObject{{"amount_charged", 250}}}},
        QJsonObject{{"_id", "pkg"},
                    {"is_package", true},
                    {"quantity", 2},
                    {"unit_amount_charged", 1800},
                    {"amount_charged", 3600}},
        QJsonObject{{"_id", "master"}, {"is_master_product", true}, {"quantity", 1}, {"amount_charged", 1400}},
        QJsonObject{{"_id", "overpaid"}, {"quantity", 1}},
    };
    pay_lines::PaidLines paid;
    paid.quantityByLine = {{"tickets", 2}, {"overpaid", 4}};
    const QJsonArray rows = pay_lines::parseOrderLines(split, paid);

    EXPECT_EQ(idsOf(rows),
              (QJsonArray{"tickets", "noquantity", "pkg", "pkg", "master", "tickets", "tickets", "overpaid"}));
    EXPECT_EQ(paidFlagsOf(rows), (QJsonArray{false, false, false, false, false, true, true, true}));
    for (const QJsonValue& row : rows) {
        EXPECT_EQ(row["quantity"], QJsonValue(1));
        EXPECT_EQ(row["selected"], QJsonValue(false));
    }
    // The unit amount: the price for a plain line, the unit amount (else the amount) for the others.
    EXPECT_EQ(rows[0]["amount_charged"].toDouble(), 1000);
    EXPECT_EQ(rows[1]["amount_charged"].toDouble(), 250);
    EXPECT_EQ(rows[2]["amount_charged"].toDouble(), 1800);
    EXPECT_EQ(rows[4]["amount_charged"].toDouble(), 1400);
    EXPECT_EQ(rows[7]["amount_charged"].toDouble(), 0);
}

TEST(PayLines, PriceChargedAfterLineDiscounts)
{
    const QJsonObject plain{{"_id", "L1"}, {"group_uuid", "G1"}, {"price", QJsonObject{{"amount_charged", 1200}}}};
    const QJsonObject package{{"_id", "P1"}, {"is_package", true}, {"amount_charged", 1800}};
    const QJsonArray onLine{QJsonObject{{"discount_line", "L1"}, {"amount_charged", -300}}};
    const QJsonArray onGroupThenLine{QJsonObject{{"discount_group_uuid", "G1"}, {"amount_charged", -100}},
                                     QJsonObject{{"discount_line", "L1"}, {"amount_charged", -400}}};
    const QJsonArray elsewhere{QJsonObject{{"discount_line", "L9"}, {"amount_charged", -300}}};
    const QJsonArray perUnit{
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "L1"}, {"unit_amount_charged", 150}}}}}};
    const QJsonArray perUnitTwice{
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "L1"}, {"unit_amount_charged", 150}},
                                         QJsonObject{{"line", "L2"}, {"unit_amount_charged", 999}}}}},
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "L1"}, {"unit_amount_charged", 50.5}}}}}};
    const QJsonArray halfCent{
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "L1"}, {"unit_amount_charged", 0.5}}}}}};
    const QJsonArray packageUnit{
        QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "P1"}, {"unit_amount_charged", 200}}}}}};

    const struct
    {
        const char* what;
        QJsonObject row;
        QJsonArray linesDiscount;
        QJsonArray discountLines;
        QString expected;
    } cases[] = {
        {"no discount", plain, {}, {}, "1200"},
        {"a line discount takes its whole amount", plain, onLine, {}, "900"},
        {"the last matching entry counts", plain, onGroupThenLine, {}, "800"},
        {"a discount of another line", plain, elsewhere, {}, "1200"},
        {"the per-unit discount wins over the line discount", plain, onLine, perUnit, "1050"},
        {"every matching element is taken", plain, {}, perUnitTwice, "1000"}, // 1200 - 150 - 50.5 = 999.5
        {"halves away from zero", plain, {}, halfCent, "1200"},               // 1199.5
        {"a package reads its own amount", package, {}, packageUnit, "1600"},
        {"a row without price", QJsonObject{{"_id", "L3"}}, {}, {}, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pay_lines::getPriceCharged(c.row, c.linesDiscount, c.discountLines), c.expected) << c.what;
}

TEST(PayLines, PaidLineEntriesOnePerLineWithTheUndiscountedAmount)
{
    const QJsonObject ticket{{"_id", "T"},
                             {"quantity", 1},
                             {"amount_charged", 1000},
                             {"price", QJsonObject{{"_id", "prc_t"}}},
                             {"product", QJsonObject{{"_id", "prd_t"}}}};
    const QJsonObject slot{{"_id", "S"},
                           {"quantity", 1},
                           {"amount_charged", 1500},
                           {"booking", QJsonObject{{"_id", "bk"}}}};
    const QJsonArray rows{ticket, slot, ticket, ticket};
    const QJsonArray entries = pay_lines::buildPaidLines(rows, {true, true, false, true});
    const QJsonArray expected{
        QJsonObject{{"line", "T"},
                    {"price", "prc_t"},
                    {"product", "prd_t"},
                    {"booking", QJsonValue()},
                    {"quantity", 2},
                    {"amount", 2000}},
        QJsonObject{{"line", "S"},
                    {"price", QJsonValue()},
                    {"product", QJsonValue()},
                    {"booking", "bk"},
                    {"quantity", 1},
                    {"amount", 1500}},
    };
    EXPECT_EQ(entries, expected) << QJsonDocument(entries).toJson().toStdString();
    EXPECT_TRUE(pay_lines::buildPaidLines(rows, {false, false, false, false}).isEmpty());
}

TEST(Calculator, EvaluatesTheFourOperationsAndNothingElse)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"12 + 3", 15},          {"2 + 3 * 4", 14},      {"10 - 4 - 3", 3},       {"8 / 4 / 2", 1},
        {"-2.00 + 5", 3},        {".5 * 4", 2},          {"1 / 0", std::nullopt}, {"0 / 0", std::nullopt},
        {"1 +", std::nullopt},   {"1..2", std::nullopt}, {"_pi", std::nullopt},   {"sin(1)", std::nullopt},
        {"x + 1", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(evaluateExpression(c.text), c.value) << c.text;
}

TEST(Calculator, CentsTakenOnTheDecimalDigits)
{
    const struct
    {
        const char* text;
        std::optional<qint64> cents;
    } cases[] = {
        {"19.99", 1999},
        {"12.345", 1234},
        {"0.5", 50},
        {"7", 700},
        {".5", 50},
        {"12.", 1200},
        {"0.05", 5},
        {"0.001", 0},
        {"-2.00", -200},
        {"1.005", 100},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1,5", std::nullopt},
        {"1e3", std::nullopt},
        {"1 + 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(centsDroppingFraction(c.text), c.cents) << c.text;
}

TEST(Calculator, KeysBuildTheExpressionAndTheLog)
{
    const struct
    {
        QStringList keys;
        QString operation;
        QStringList logs;
    } cases[] = {
        {{"1", "2", "+", "3", "="}, "15.00", {"12 + 3 = 15.00"}},
        {{"1", "0", "+", "="}, "10.00", {"10  = 10.00"}}, // the trailing operator goes, its blank stays
        {{"5", "%"}, "0.05", {}},
        {{"1", "2", "%"}, "0.12", {}},
        {{"0", ".", "5", "%"}, "0.005", {}},
        {{"1", "+", "2", "%"}, "1 + 2", {}}, // not a plain number: "%" does nothing
        {{"3", "-", "5", "="}, "-2.00", {"3 - 5 = -2.00"}},
        {{"1", "/", "0", "="}, "1 / 0", {}},
        {{"1", "+", "del", "del"}, "1 ", {}}, // one character per press
        {{"1", "+", "del", "del", "del"}, "1", {}},
        {{"7", "C"}, "", {}},
        {{"C", "del", "%", "="}, "", {}}, // nothing to act on
        {{"9", "."}, "9.", {}},
        {{"9", ".", "="}, "9.00", {"9 = 9.00"}},
        {{"2", "*", "3", "=", "+", "1", "="}, "7.00", {"2 * 3 = 6.00", "6.00 + 1 = 7.00"}},
    };
    for (const auto& c : cases) {
        CalculatorModel model;
        for (const QString& key : c.keys)
            model.press(key);
        EXPECT_EQ(model.currentOperation(), c.operation) << c.keys.join(' ').toStdString();
        EXPECT_EQ(model.operationLogs(), c.logs) << c.keys.join(' ').toStdString();
    }
}
