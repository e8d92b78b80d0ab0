// The rules of refunds and credit coupons: what is left to refund of a payment (earlier refunds that
// did not fail are taken off), the bound of an overpaid order's refund and coupon (its excess alone),
// the checks of a typed refund, the record the server receives, where a card refund goes, the body
// that records a terminal's refund result, and the coupon bodies.
#include "core/store/hive_helper.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/payment/refunds.h"
#include "domain/payment/shown_money.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QJsonObject debit(qint64 cents, const char* status, const char* origin)
{
    return {{"_id", "pay_r"}, {"amount", cents}, {"status", status}, {"balance", "debit"}, {"origin_payment", origin}};
}

} // namespace

TEST(RefundBounds, WhatIsLeftOfThePaymentOnceEarlierRefundsAreTakenOff)
{
    const QJsonObject card{{"_id", "pay_card"}, {"amount", 3000}, {"status", "captured"}, {"balance", "credit"}};
    const struct
    {
        const char* what;
        QJsonArray others;
        qint64 bound;
    } cases[] = {
        {"no refund yet", {}, 3000},
        {"a captured refund", {debit(1000, "captured", "pay_card")}, 2000},
        {"a refund waiting for its terminal", {debit(1000, "pending", "pay_card")}, 2000},
        {"a failed refund", {debit(1000, "failed", "pay_card")}, 3000},
        {"a refund of another payment", {debit(1000, "captured", "pay_other")}, 3000},
        {"a credit naming the payment",
         {QJsonObject{{"amount", 500}, {"balance", "credit"}, {"origin_payment", "pay_card"}}},
         3000},
        {"refunds above the payment", {debit(2000, "captured", "pay_card"), debit(2000, "captured", "pay_card")}, 0},
    };
    for (const auto& c : cases) {
        QJsonArray payments{card};
        for (const QJsonValue& p : c.others)
            payments.append(p);
        EXPECT_EQ(refundBoundFor(card, payments), c.bound) << c.what;
    }
}

// What was paid too much, and nothing else: an order that owes or is exactly paid gets nothing back
// through the overpayment dialog, whatever was paid (its payments are refunded one by one), and an
// excess already given back as a credit note is not given again.
TEST(RefundBounds, OverpaidOrderTheExcessNotYetCreditedElseNothing)
{
    const struct
    {
        qint64 leftToPay, credited, bound;
    } cases[] = {
        {-500, 0, 500},   {-1, 0, 1},     {0, 0, 0},      {1200, 0, 0},      {-500, 500, 0},
        {-500, 300, 200}, {-500, 800, 0}, {1200, 500, 0}, {-500, -100, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overpaidRefundBound(c.leftToPay, 0, c.credited), c.bound)
            << c.leftToPay << " credited " << c.credited;

    // The credit notes among an order's coupons, their "amount_off" in cents as every coupon record
    // holds it (a numeric text read alike); a promotion code gives nothing back.
    const QJsonArray coupons{QJsonObject{{"is_credit", true}, {"amount_off", 500}},
                             QJsonObject{{"is_credit", true}, {"amount_off", "30"}},
                             QJsonObject{{"reference", "WELCOME10"}, {"amount_off", 1000}}};
    EXPECT_EQ(creditNotesCents(coupons), 530);
}

// The one rule of what may still go back of an order's excess, from what the server holds: paid and
// due make "leftToPay" as the server counts it (captured refunds out of the paid amount, refunds
// waiting for their terminal and failed ones not), and the rule takes off the refunds under way and
// the credit notes. Read through the payments list and coupons as fetched, and through the boxes.
TEST(RefundBounds, WhatMayStillGoBackOfTheExcessAsATable)
{
    const struct
    {
        const char* what;
        qint64 paid, due, pending, captured, failed, credited;
        qint64 left; // what may still go back
    } cases[] = {
        {"owes", 2000, 3000, 0, 0, 0, 0, 0},
        {"exactly paid", 3000, 3000, 0, 0, 0, 0, 0},
        {"overpaid", 4200, 3000, 0, 0, 0, 0, 1200},
        {"a refund of the excess waiting for its terminal", 4200, 3000, 1200, 0, 0, 0, 0},
        {"a refund of part of it waiting", 4200, 3000, 500, 0, 0, 0, 700},
        {"a refund of part of it captured", 4200, 3000, 0, 500, 0, 0, 700},
        {"the excess refunded and captured", 4200, 3000, 0, 1200, 0, 0, 0},
        {"a failed refund holds nothing", 4200, 3000, 0, 0, 1200, 0, 1200},
        {"a credit note of all of it", 4200, 3000, 0, 0, 0, 1200, 0},
        {"a credit note of part of it", 4200, 3000, 0, 0, 0, 500, 700},
        {"a credit note, a refund waiting, one captured, one failed", 4200, 3000, 300, 200, 1000, 500, 200},
        {"more went back than was paid too much", 4200, 3000, 1000, 0, 0, 500, 0},
        {"a refund waiting on an order that owes", 3000, 3000, 500, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        QJsonArray payments{QJsonObject{{"_id", "pay_cash"}, {"amount", c.paid}, {"status", "captured"}}};
        if (c.pending)
            payments.append(debit(c.pending, "pending", ""));
        if (c.captured)
            payments.append(debit(c.captured, "captured", "pay_cash"));
        if (c.failed)
            payments.append(debit(c.failed, "failed", ""));
        const QJsonArray coupons{QJsonObject{{"reference", "WELCOME10"}, {"amount_off", 1000}},
                                 QJsonObject{{"is_credit", true}, {"amount_off", c.credited}}};
        const qint64 leftToPay = c.due - c.paid + c.captured;
        EXPECT_EQ(overpaidRefundBoundOf(leftToPay, payments, coupons), c.left) << c.what;
        EXPECT_EQ(leftToPayShown(leftToPay, c.left), leftToPay > 0 ? leftToPay : -c.left) << c.what;

        TempStore store;
        paymentBox().put("leftToPay", leftToPay);
        paymentBox().put("list", payments);
        orderBox().put("coupons", coupons);
        EXPECT_EQ(overpaidRefundBoundNow(), c.left) << c.what;
        EXPECT_EQ(shownLeftToPay(), leftToPay > 0 ? leftToPay : -c.left) << c.what;
        EXPECT_EQ(CouponContext::current().overpaidCents(), c.left) << c.what;
    }
}

// A payment's own refund once the order has credit notes: 42.00 paid in cash for 30.00. Without a
// credit note the payment may be refunded whole (to be paid again another way); with one, no further
// than what is left of the excess, or the order would read settled while the customer holds the
// excess twice.
TEST(RefundBounds, APaymentsRefundAfterACreditNoteStaysWithinWhatIsLeftOfTheExcess)
{
    const QJsonObject cash{{"_id", "pay_cash"}, {"amount", 4200}, {"status", "captured"}, {"balance", "credit"}};
    const struct
    {
        const char* what;
        qint64 credited;
        QJsonArray refunds;
        qint64 bound;
    } cases[] = {
        {"no credit note", 0, {}, 4200},
        {"no credit note, a refund waiting", 0, {debit(500, "pending", "pay_cash")}, 3700},
        {"a credit note of the whole excess", 1200, {}, 0},
        {"a credit note of part of it", 500, {}, 700},
        {"a credit note and a refund of the rest waiting", 500, {debit(700, "pending", "pay_cash")}, 0},
        {"a credit note and a failed refund", 500, {debit(700, "failed", "pay_cash")}, 700},
    };
    for (const auto& c : cases) {
        QJsonArray payments{cash};
        for (const QJsonValue& p : c.refunds)
            payments.append(p);
        const QJsonArray coupons{QJsonObject{{"is_credit", true}, {"amount_off", c.credited}}};
        EXPECT_EQ(refundBoundFor(cash, payments, 3000 - 4200, coupons), c.bound) << c.what;
        TempStore store;
        paymentBox().put("leftToPay", 3000 - 4200);
        paymentBox().put("list", payments);
        orderBox().put("coupons", coupons);
        EXPECT_EQ(refundBoundNow(cash), c.bound) << c.what;
    }
}

// A payment's own refund beside the order's other refunds under way, as the server bounds a debit:
// no more than what is left of the payment, nor than what the order paid less the refunds still
// waiting for their terminal, whichever payment they name (a refund of the excess names none). 30.00
// of teas; read through the payments, "leftToPay" and coupons as fetched, and through the boxes.
TEST(RefundBounds, APaymentsRefundCountsTheOrdersRefundsUnderWay)
{
    const QJsonObject cash{{"_id", "pay_cash"}, {"amount", 3800}, {"status", "captured"}, {"balance", "credit"}};
    const QJsonObject card{{"_id", "pay_card"}, {"amount", 1000}, {"status", "captured"}, {"balance", "credit"}};
    const struct
    {
        const char* what;
        QJsonArray others; // beside the cash payment
        qint64 credited;
        qint64 bound; // of a refund of the cash payment
    } cases[] = {
        {"alone", {}, 0, 3800},
        {"the excess refunded, waiting for its terminal", {debit(800, "pending", "")}, 0, 3000},
        {"the excess refund failed", {debit(800, "failed", "")}, 0, 3800},
        {"the excess refunded and captured", {debit(800, "captured", "")}, 0, 3000},
        {"a card payment beside it, the excess waiting", {card, debit(800, "pending", "")}, 0, 3800},
        {"a card payment's refund and the excess waiting",
         {card, debit(1000, "pending", "pay_card"), debit(800, "pending", "")},
         0,
         3000},
        {"its own refund and the excess waiting",
         {debit(1000, "pending", "pay_cash"), debit(800, "pending", "")},
         0,
         2000},
        {"a credit note of part of the excess, a refund of the rest waiting", {debit(300, "pending", "")}, 500, 0},
        {"a credit note of part of the excess, nothing waiting", {}, 500, 300},
    };
    for (const auto& c : cases) {
        QJsonArray payments{cash};
        for (const QJsonValue& p : c.others)
            payments.append(p);
        qint64 paid = 0;
        for (const QJsonValue& p : payments) {
            const bool debitRow = p["balance"] == "debit";
            if (p["status"] == "captured")
                paid += debitRow ? -p["amount"].toInteger() : p["amount"].toInteger();
        }
        const qint64 leftToPay = 3000 - paid;
        const QJsonArray coupons{QJsonObject{{"is_credit", true}, {"amount_off", c.credited}}};
        EXPECT_EQ(refundBoundFor(cash, payments, leftToPay, coupons), c.bound) << c.what;
        TempStore store;
        paymentBox().put("leftToPay", leftToPay);
        paymentBox().put("list", payments);
        orderBox().put("coupons", coupons);
        EXPECT_EQ(refundBoundNow(cash), c.bound) << c.what;
    }
}

TEST(RefundChecks, TableOfTypedAmounts)
{
    const QString tpe = refund_modes::terminal;
    const QString manual = refund_modes::manual;
    const struct
    {
        const char* amount;
        std::optional<qint64> bound;
        QString refundMode;
        const char* mode;
        RefundCheck check;
    } cases[] = {
        {"", 3000, manual, "cash", RefundCheck::Empty},
        {"0", 3000, manual, "cash", RefundCheck::Zero},
        {"00", 3000, manual, "cash", RefundCheck::Zero},
        {"3000", 3000, manual, "cash", RefundCheck::Ok},
        {"3001", 3000, manual, "cash", RefundCheck::Greater},
        {"15005", 1500, tpe, "credit-card", RefundCheck::Greater},
        {"99", 3000, tpe, "credit-card", RefundCheck::Lower},
        {"99", 3000, manual, "credit-card", RefundCheck::Ok},
        {"100", 3000, tpe, "credit-card", RefundCheck::Ok},
        {"005", 3000, manual, "cash", RefundCheck::Ok},
        {"999999", std::nullopt, manual, "cash", RefundCheck::Ok},
        {"500", 3000, manual, "", RefundCheck::NoMode},
    };
    for (const auto& c : cases) {
        const RefundCheck got = checkRefund({.amount = QString::fromLatin1(c.amount),
                                             .bound = c.bound,
                                             .refundMode = c.refundMode,
                                             .paymentMode = c.mode});
        EXPECT_EQ(got, c.check) << c.amount << " " << c.mode;
    }
    EXPECT_EQ(refundCheckMessageKey(RefundCheck::Zero), "payment.refund_warning_zero");
    EXPECT_EQ(refundCheckMessageKey(RefundCheck::Greater), "payment.refund_warning_greater");
    EXPECT_EQ(refundCheckMessageKey(RefundCheck::Lower), "payment.refund_warning_lower");
    EXPECT_EQ(refundCheckMessageKey(RefundCheck::NoMode), "payment.choose_payment_mode");
    EXPECT_TRUE(refundCheckMessageKey(RefundCheck::Empty).isEmpty());
}

TEST(RefundRecord, KeysInTheServersOrderAmountInUnitsTerminalAmountAsTyped)
{
    const QJsonObject record = buildRefundRecord({.amount = "005",
                                                  .paymentMode = "credit-card",
                                                  .originPayment = "pay_card",
                                                  .refundMode = refund_modes::terminal,
                                                  .date = "2024-05-03 14:07:09.120"});
    EXPECT_EQ(record.value("tpe_amount"), "005");
    EXPECT_DOUBLE_EQ(record.value("amount").toDouble(), 0.05);
    EXPECT_EQ(record.value("mode"), "credit-card");
    EXPECT_EQ(record.value("origin_payment"), "pay_card");
    EXPECT_EQ(record.value("on_site"), true);
    EXPECT_EQ(record.value("balance"), "debit");
    EXPECT_EQ(record.value("status"), "pending");
    EXPECT_EQ(record.value("date"), "2024-05-03 14:07:09.120");

    const QJsonObject byHand = buildRefundRecord(
        {.amount = "1250", .paymentMode = "cash", .originPayment = "", .refundMode = refund_modes::manual});
    EXPECT_EQ(byHand.value("status"), "captured");
    EXPECT_DOUBLE_EQ(byHand.value("amount").toDouble(), 12.5);
    EXPECT_EQ(byHand.value("origin_payment"), "");
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}$)")
                    .match(byHand.value("date").toString())
                    .hasMatch());
}

TEST(RefundRoad, ServerTerminalFirstThenTheCardTerminalElseRefused)
{
    const QJsonValue none;
    const QJsonValue record = QJsonObject{{"_id", "term_accueil"}};
    const QJsonValue id = QStringLiteral("term_bar");
    EXPECT_EQ(refundRoadFor(refund_modes::manual, none, false), RefundRoad::ByHand);
    EXPECT_EQ(refundRoadFor(refund_modes::manual, record, true), RefundRoad::ByHand);
    EXPECT_EQ(refundRoadFor(refund_modes::terminal, record, true), RefundRoad::ServerTerminal);
    EXPECT_EQ(refundRoadFor(refund_modes::terminal, id, false), RefundRoad::ServerTerminal);
    EXPECT_EQ(refundRoadFor(refund_modes::terminal, none, true), RefundRoad::CardTerminal);
    EXPECT_EQ(refundRoadFor(refund_modes::terminal, none, false), RefundRoad::NoTerminal);
    EXPECT_EQ(refundRoadFor(refund_modes::terminal, QJsonValue(QJsonValue::Null), false), RefundRoad::NoTerminal);
}

TEST(RefundResult, BodyOfATerminalsAnswer)
{
    const struct
    {
        QJsonObject result;
        const char* amount;
        const char* status;
        const char* mode;
    } cases[] = {
        {{{"POS_FINAL_AMOUNT", "1250"}, {"GLOBAL_STATUS", "1"}}, "12.5", "captured", "credit-card"},
        {{{"POS_FINAL_AMOUNT", "1200"}, {"GLOBAL_STATUS", "1"}, {"RESERVATION_ID", "R1"}},
         "12.0",
         "charged",
         "credit-card"},

        {{{"POS_FINAL_AMOUNT", "1000"}}, "10.0", "pending", "credit-card"},
        {{{"POS_FINAL_AMOUNT", "1000"}, {"GLOBAL_STATUS", "1"}, {"SCHEME", "Cheque-Vacances"}},
         "10.0",
         "captured",
         "ancv"},
    };
    for (const auto& c : cases) {
        const std::optional<QJsonObject> body = refundResultBody(c.result, "2024-05-03 14:07:09");
        ASSERT_TRUE(body) << c.amount;
        EXPECT_EQ(body->value("amount"), c.amount);
        EXPECT_EQ(body->value("status"), c.status) << c.amount;
        EXPECT_EQ(body->value("mode"), c.mode);
        EXPECT_EQ(body->value("balance"), "debit");
        EXPECT_EQ(body->value("provider"), "nepting");
        EXPECT_EQ(body->value("charged_on"), "2024-05-03 14:07:09");
        EXPECT_EQ(body->value("metadata"), c.result);
    }
    EXPECT_FALSE(refundResultBody({{"GLOBAL_STATUS", "1"}}, "x"));
    EXPECT_FALSE(refundResultBody({{"POS_FINAL_AMOUNT", ""}, {"GLOBAL_STATUS", "1"}}, "x"));
}

// A refund the terminal refused or abandoned gave nothing back: it is failed on record with the amount
// it was posted with (never "0.0", which the server refuses as an amount, and an abandoned one, with no
// amount at all, is recorded too).
TEST(RefundResult, ARefusedOrAbandonedRefundIsFailedWithThePostedAmount)
{
    const struct
    {
        const char* what;
        QJsonObject result;
        std::optional<qint64> posted;
        const char* amount; // nullptr: no "amount" in the body
        const char* status;
    } cases[] = {
        {"refused", {{"POS_FINAL_AMOUNT", "0"}, {"GLOBAL_STATUS", "3"}}, 1000, "10.0", "failed"},
        {"refused, its amount not kept", {{"POS_FINAL_AMOUNT", "0"}, {"GLOBAL_STATUS", "3"}}, {}, nullptr, "failed"},
        {"abandoned",
         {{"GLOBAL_STATUS", "2"}, {"EXTENDED_RESULT_TEXT", "30 Transaction abandonnee"}},
         1250,
         "12.5",
         "failed"},
        {"cancelled", {{"GLOBAL_STATUS", "4"}}, 500, "5.0", "failed"},
        {"made for less than posted", {{"POS_FINAL_AMOUNT", "800"}, {"GLOBAL_STATUS", "1"}}, 1000, "8.0", "captured"},
        {"made, its amount not given", {{"GLOBAL_STATUS", "1"}}, 1000, "10.0", "captured"},
    };
    for (const auto& c : cases) {
        const std::optional<QJsonObject> body = refundResultBody(c.result, "2024-05-03 14:07:09", c.posted);
        ASSERT_TRUE(body) << c.what;
        if (c.amount)
            EXPECT_EQ(body->value("amount"), c.amount) << c.what;
        else
            EXPECT_FALSE(body->contains("amount")) << c.what;
        EXPECT_EQ(body->value("status"), c.status) << c.what;
        EXPECT_EQ(body->value("balance"), "debit");
        EXPECT_EQ(body->value("metadata"), c.result);
    }
}

TEST(CreditCoupons, BodiesOfBothDialogs)
{
    CouponContext context;
    context.order = QJsonObject{{"_id", "ord_1"}, {"customer", QJsonObject{{"_id", "cus_1"}}}};
    context.leftToPay = -2350;
    const QJsonObject credit = buildCreditCouponBody(context, "a+b@example.com").value_or(QJsonObject());
    EXPECT_EQ(credit.keys().size(), 9);
    EXPECT_EQ(credit.value("to"), "a+b@example.com");
    EXPECT_EQ(credit.value("notify"), true);
    EXPECT_EQ(credit.value("type"), "coupon");
    EXPECT_EQ(credit.value("max_redemptions"), 1);
    EXPECT_EQ(credit.value("is_credit"), true);
    EXPECT_EQ(credit.value("order"), "ord_1");
    EXPECT_EQ(credit.value("customer"), "cus_1");
    EXPECT_EQ(credit.value("create_no_show"), -2350);
    EXPECT_DOUBLE_EQ(credit.value("amount_off").toDouble(), 23.5);
    EXPECT_FALSE(credit.contains("no_show_amount"));

    context.leftToPay = -1500;
    const QJsonObject free = buildFreeCouponBody(context, "x@example.com", 200);
    EXPECT_DOUBLE_EQ(free.value("amount_off").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(free.value("no_show_amount").toDouble(), 1500);

    // No customer, no total yet.
    const QJsonObject bare = buildFreeCouponBody(CouponContext{}, "x@example.com", 100);
    EXPECT_TRUE(bare.value("customer").isNull());
    EXPECT_EQ(bare.value("order"), "");
    EXPECT_EQ(bare.value("create_no_show"), false);
}

// A credit coupon gives back what was paid too much, never what is owed; the coupons counted as
// credit notes are those marked "is_credit", not the promotion codes applied to the order.
TEST(CreditCoupons, OnlyAnOverpaidOrderGetsACreditOfItsExcess)
{
    const struct
    {
        QJsonValue leftToPay;
        std::optional<double> amountOff; // nothing: no body
    } cases[] = {{-1200, 12.0},        {-6903, 69.03},    {-1, 0.01},
                 {6903, std::nullopt}, {0, std::nullopt}, {QJsonValue(), std::nullopt}};
    for (const auto& c : cases) {
        CouponContext context;
        context.leftToPay = c.leftToPay;
        const std::optional<QJsonObject> body = buildCreditCouponBody(context, "a@b.c");
        ASSERT_EQ(body.has_value(), c.amountOff.has_value()) << c.leftToPay.toInteger();
        if (body) {
            EXPECT_EQ(body->value("amount_off"), QJsonValue(*c.amountOff)) << c.leftToPay.toInteger();
        }
    }

    const QJsonArray coupons{QJsonObject{{"reference", "WELCOME10"}, {"percent_off", 10}},
                             QJsonObject{{"reference", "AV1"}, {"is_credit", true}},
                             QJsonObject{{"reference", "AV0"}, {"is_credit", false}}};
    const QJsonArray credits = creditCouponsOf(coupons);
    ASSERT_EQ(credits.size(), 1);
    EXPECT_EQ(credits[0]["reference"], "AV1");
}

TEST(CreditCoupons, RefusalsOfTheCouponStep)
{
    EXPECT_EQ(freeCouponRefusalKey("", "500", 500), "customer.warning_email");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "", 500), "coupon.warning_amount");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "00", 500), "coupon.warning_amount");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "501", 500), "payment.refund_warning_greater");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "-5001", 500), "payment.refund_warning_greater");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "-500", 500), "");
    EXPECT_EQ(freeCouponRefusalKey("a@b.c", "200", 500), "");
}
