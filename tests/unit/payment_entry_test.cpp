// The rules of the payment panels: the typed amount (the value counts, not the text), the cash step's
// change in cents with its details, the maps the server receives, the reconciliation of a terminal
// result with its payment, and the actions each payment offers.
#include "core/money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_page_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

TEST(AmountEntry, ValueCountsNotText)
{
    const struct
    {
        const char* keys;
        QString amount;
        qint64 cents;
        bool payable;
    } cases[] = {
        {"0", "0", 0, false},     {"0 5", "5", 5, true}, {"00", "00", 0, false}, {"1 5 0 0", "1500", 1500, true},
        {"00 1", "001", 1, true}, {"", "", 0, false},
    };
    for (const auto& c : cases) {
        AmountEntry entry;
        for (const QString& key : QString::fromLatin1(c.keys).split(u' ', Qt::SkipEmptyParts))
            entry.press(key);
        EXPECT_EQ(entry.amount, c.amount) << c.keys;
        EXPECT_EQ(entry.cents(), c.cents) << c.keys;
        EXPECT_EQ(entry.payable(), c.payable) << c.keys;
    }
}

TEST(AmountEntry, PrefillAppendsAndClearShowsZero)
{
    AmountEntry prefilled = AmountEntry::prefilled(QString(), 5000, QStringLiteral("50,00 €"));
    EXPECT_EQ(prefilled.amount, "5000");
    EXPECT_EQ(prefilled.display, "50,00 €");
    prefilled.press("1");
    EXPECT_EQ(prefilled.amount, "50001");
    EXPECT_EQ(prefilled.typed, "50001");
    prefilled.clear();
    EXPECT_EQ(prefilled.display, "0");
    EXPECT_FALSE(prefilled.payable());

    EXPECT_EQ(AmountEntry::prefilled(QString(), 0).amount, "");
    EXPECT_EQ(AmountEntry::prefilled(QString(), -500).display, "0");
    const AmountEntry explicitPrefill = AmountEntry::prefilled("1500", 9999);
    EXPECT_EQ(explicitPrefill.amount, "1500");
    EXPECT_EQ(explicitPrefill.display, formatCents(1500));
}

TEST(CashEntry, ChangeAndDetailsInCents)
{
    struct Case
    {
        const char* what;
        QList<qint64> notes; // empty with `reset`: validation right after "C"
        bool reset;
        qint64 diff;
        CashEntry::Tone tone;
        QString amount;
        QJsonValue received;
        QJsonValue returned;
        bool changeDue;
    };
    const Case cases[] = {
        {"20 for 15", {2000}, false, -500, CashEntry::Tone::Give, "15.0", "2000", "500", true},
        {"10 for 15", {1000}, false, 500, CashEntry::Tone::Missing, "10.0", "1000", 0, false},
        {"exact", {1000, 500}, false, 0, CashEntry::Tone::Even, "15.0", "1500", "0", false},
        {"no key", {}, false, 0, CashEntry::Tone::Neutral, "15.0", QJsonValue(), QJsonValue(), false},
        {"after C", {}, true, 0, CashEntry::Tone::Neutral, "15.0", "0", "0", false},
        {"coins", {1000, 500, 2, 1}, false, -3, CashEntry::Tone::Give, "15.0", "1503", "3", true},
    };
    for (const Case& c : cases) {
        CashEntry cash;
        cash.requested = AmountEntry::prefilled("1500", 0);
        ASSERT_TRUE(cash.validateRequested());
        if (c.reset)
            cash.resetReturns();
        for (qint64 note : c.notes)
            cash.addReceived(note);
        EXPECT_EQ(cash.diff, c.diff) << c.what;
        EXPECT_EQ(cash.tone, c.tone) << c.what;
        EXPECT_EQ(cash.changeDue(), c.changeDue) << c.what;
        const QJsonObject map =
            buildCashPaymentMap(QJsonObject{{"reference", "cash"}}, cash, {}, "2026-12-14 10:00:00");
        EXPECT_EQ(map.value("amount").toString(), c.amount) << c.what;
        const QJsonObject details = map.value("metadata").toObject();
        EXPECT_EQ(details.value("amount_received"), c.received) << c.what;
        EXPECT_EQ(details.value("amount_returned"), c.returned) << c.what;
        EXPECT_FALSE(map.contains("origin_paid_lines")) << c.what;
        EXPECT_EQ(map.value("mode"), "cash");
        EXPECT_EQ(map.value("status"), "captured");
    }
}

TEST(CashEntry, RequestedStepNeedsAnAmount)
{
    for (const char* keys : {"", "0", "00"}) {
        CashEntry cash;
        for (const QString& key : QString::fromLatin1(keys).split(u' ', Qt::SkipEmptyParts))
            cash.requested.press(key);
        EXPECT_FALSE(cash.validateRequested()) << keys;
        EXPECT_EQ(cash.step, CashEntry::Step::Payment) << keys;
    }
    CashEntry manual;
    manual.requested = AmountEntry::prefilled("1500", 0);
    manual.validateRequested();
    manual.typeReceived("0");
    manual.typeReceived("2");
    manual.typeReceived("000");
    EXPECT_EQ(manual.received, "2000");
    EXPECT_EQ(manual.diff, -500);
}

TEST(PaymentMap, KeysFollowTheMode)
{
    const QJsonObject check{{"reference", "check"}, {"modeReferenceEnabled", true}};
    const QJsonArray lines{QJsonObject{{"line", "l1"}, {"quantity", 2}}};
    const QJsonObject withReference =
        buildPaymentMap({.mode = check, .cents = 3000, .modeReference = "", .chargedOn = "2026-12-14 10:00:00"});
    EXPECT_EQ(withReference.value("amount"), "30.0");
    EXPECT_EQ(withReference.value("mode_reference"), "") << "sent even when empty";
    EXPECT_EQ(withReference.value("balance"), "credit");
    EXPECT_EQ(withReference.value("on_site"), true);
    EXPECT_FALSE(withReference.contains("origin_paid_lines"));

    const QJsonObject plain = buildPaymentMap({.mode = QJsonObject{{"reference", "transfer"}},
                                               .cents = 7,
                                               .paidLines = lines,
                                               .modeReference = "ignored",
                                               .chargedOn = "x"});
    EXPECT_EQ(plain.value("amount"), "0.07");
    EXPECT_FALSE(plain.contains("mode_reference"));
    EXPECT_EQ(plain.value("origin_paid_lines"), lines);
    EXPECT_EQ(plain.size(), 8);
}

TEST(TerminalResult, ReconciledWithItsPayment)
{
    const QJsonObject waiting{{"_id", "pay-waiting"}, {"amount", "12.345"}};
    const struct
    {
        const char* what;
        QJsonObject result;
        QString id, status, mode, amount;
    } cases[] = {
        {"accepted",
         {{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "1250"}},
         "pay-waiting",
         "captured",
         "credit-card",
         "12.5"},
        {"whole amount",
         {{"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "1200"}},
         "pay-waiting",
         "captured",
         "credit-card",
         "12.0"},
        {"refused keeps the stored amount cut to cents",
         {{"GLOBAL_STATUS", "3"}, {"POS_FINAL_AMOUNT", "999"}},
         "pay-waiting",
         "failed",
         "credit-card",
         "12.34"},
        {"reservation",
         {{"GLOBAL_STATUS", "1"}, {"RESERVATION_ID", "R-1"}, {"POS_FINAL_AMOUNT", "1000"}},
         "pay-waiting",
         "charged",
         "credit-card",
         "10.0"},
        {"holiday vouchers",
         {{"GLOBAL_STATUS", "1"}, {"SCHEME", "Cheque-Vacances"}, {"POS_FINAL_AMOUNT", "2000"}},
         "pay-waiting",
         "captured",
         "ancv",
         "20.0"},
        {"no status", {{"POS_FINAL_AMOUNT", "1000"}}, "pay-waiting", "pending", "credit-card", "10.0"},
        {"the result names its payment",
         {{"GLOBAL_STATUS", "2"}, {"MERCHANT_PRIVATE_DATA", "pay-named"}},
         "pay-named",
         "failed",
         "credit-card",
         "12.34"},
        {"status 4", {{"GLOBAL_STATUS", "4"}}, "pay-waiting", "failed", "credit-card", "12.34"},
        {"status 0", {{"GLOBAL_STATUS", "0"}}, "pay-waiting", "pending", "credit-card", "12.34"},
    };
    for (const auto& c : cases) {
        const TerminalReconciliation r = reconcileTerminalResult(c.result, waiting, "2026-12-14 10:00:00");
        EXPECT_EQ(r.paymentId, c.id) << c.what;
        EXPECT_EQ(r.body.value("status"), c.status) << c.what;
        EXPECT_EQ(r.body.value("mode"), c.mode) << c.what;
        EXPECT_EQ(r.body.value("amount"), c.amount) << c.what;
        EXPECT_EQ(r.body.value("metadata"), c.result) << c.what;
        EXPECT_EQ(r.body.value("balance"), "credit") << c.what;
    }
}

TEST(PaymentActions, OneTableForBothLayouts)
{
    const QString& remove = payment_actions::remove;
    const QString& refund = payment_actions::refund;
    const QString& proof = payment_actions::proof;
    const QString& cardprint = payment_actions::cardprint;
    const PaymentRights all{.removePayment = true, .addRefund = true, .addPayment = true};
    const PaymentRights none{};
    const struct
    {
        const char* what;
        QJsonObject payment;
        PaymentRights rights;
        QStringList actions;
    } cases[] = {
        {"captured credit", {{"status", "captured"}, {"balance", "credit"}}, all, {remove, refund, proof}},
        {"balance absent counts as credit", {{"status", "captured"}}, all, {remove, refund, proof}},
        {"no rights", {{"status", "captured"}}, none, {proof}},
        {"locked", {{"status", "captured"}, {"locked", true}}, all, {proof}},
        {"failed: no money taken", {{"status", "failed"}}, all, {remove, proof}},
        {"pending: no money taken", {{"status", "pending"}}, all, {remove, proof}},
        {"a refund is not refunded again", {{"status", "captured"}, {"balance", "debit"}}, all, {remove, proof}},
        {"charged imprint", {{"status", "charged"}, {"is_cardprint", true}}, all, {remove, cardprint, proof}},
        {"captured imprint", {{"status", "captured"}, {"is_cardprint", true}}, all, {remove, proof}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paymentActionsFor(c.payment, c.rights), c.actions) << c.what;
}

TEST(PaymentStatusBadge, RefundsShowAsRefunded)
{
    EXPECT_EQ(displayedPaymentStatus(QJsonObject{{"status", "captured"}, {"balance", "debit"}}), "refunded");
    EXPECT_EQ(displayedPaymentStatus(QJsonObject{{"status", "captured"}}), "captured");
    EXPECT_EQ(paymentStatusColor("refunded"), 0xFF60A5FAu);
    EXPECT_EQ(paymentStatusColor("captured"), 0xFF6EE7B7u);
    EXPECT_EQ(paymentStatusColor("charged"), 0xFFFDBA74u);
    EXPECT_EQ(paymentStatusColor("pending"), 0xFFFEF3C7u);
    EXPECT_EQ(paymentStatusColor("processing"), 0xFFFCD34Du);
    EXPECT_EQ(paymentStatusColor("whatever"), 0xFFFCA5A5u);
}
