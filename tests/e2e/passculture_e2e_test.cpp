// Culture-pass bookings paid against the demo back-end's seeded codes: what each code ends in (the
// payment posted, or the failure dialog with its message), the code sent intact as the query value, a
// validated booking whose recording failed recorded again without a second validation, and the panel's
// button, off while an attempt runs.
#include "core/i18n.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/payment/passculture.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/payment_passculture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

class PassCultureE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 20}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        clearJournal();
    }

    QJsonArray posts() { return requests(api("/orders/" + orderId + "/payment-json"), "POST"); }
    QJsonArray passRequests(const QString& step) { return requests(api("/payments/passculture/" + step), "GET"); }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    QString orderId;
};

} // namespace

TEST_F(PassCultureE2eTest, EachSeededCodeEndsInItsPaymentOrItsMessage)
{
    struct Case
    {
        QString code;
        QString amount;  // the posted "amount"; empty when nothing is posted
        QString message; // the failure dialog's message
        int validates;
        int keeps;
    };
    const QList<Case> cases{
        {"PC-1250", "12.5", {}, 1, 0},
        {"PC-10X3", "30", {}, 1, 0},
        {"PC-41X3", "12.3", {}, 1, 0},
        {"PC-NOACCOUNT", {}, "Aucun compte PassCulture n'est relié à 8morrow", 0, 0},
        {"PC-FREE", {}, "Le montant du pass (" + formatCurrency(0) + ") est erroné", 0, 0},
        {"PC-REFUSED-KEPT", {}, "Réservation annulée par le bénéficiaire", 1, 1},
        {"PC-REFUSED-LOST", {}, "Réservation introuvable chez pass Culture", 1, 1},
        {"nowhere", {}, "Code de réservation inconnu", 0, 0},
        // Already used up by the first case.
        {"PC-1250", {}, "Réservation déjà validée", 0, 0},
    };
    const QString lineId = orderBox().get("order")["lines"][0]["_id"].toString();
    ASSERT_FALSE(lineId.isEmpty());
    const QJsonArray paidLines{QJsonObject{{"line", lineId}, {"quantity", 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        clearJournal();
        dialogs.opened.clear();
        const PassCultureAttempt attempt = testenv::run(processPassCulture(c.code, paidLines, {}));
        const QJsonArray sent = posts();
        ASSERT_EQ(dialogs.opened.size(), 1);
        EXPECT_EQ(dialogs.opened[0].kind, "payment_status");
        EXPECT_EQ(passRequests("validate-token").size(), c.validates);
        EXPECT_EQ(passRequests("keep-token").size(), c.keeps);
        if (c.amount.isEmpty()) {
            EXPECT_EQ(attempt.outcome, PassCultureAttempt::Outcome::Refused);
            EXPECT_EQ(sent.size(), 0);
            EXPECT_EQ(dialogs.opened[0].told["success"], QJsonValue(false));
            EXPECT_EQ(dialogs.opened[0].told["message"].toString(), c.message);
            continue;
        }
        EXPECT_EQ(attempt.outcome, PassCultureAttempt::Outcome::Paid);
        EXPECT_EQ(dialogs.opened[0].told["success"], QJsonValue(true));
        ASSERT_EQ(sent.size(), 1);
        const QJsonObject body = sent[0]["body"].toObject();
        EXPECT_EQ(body["amount"].toString(), c.amount);
        EXPECT_EQ(body["mode"], QJsonValue("passculture"));
        EXPECT_EQ(body["mode_reference"].toString(), c.code);
        EXPECT_EQ(body["status"], QJsonValue("captured"));
        EXPECT_EQ(body["provider"], QJsonValue("passculture"));
        EXPECT_EQ(body["balance"], QJsonValue("credit"));
        EXPECT_EQ(body["on_site"], QJsonValue(true));
        EXPECT_FALSE(body.contains("charged_on"));
        EXPECT_EQ(body["origin_paid_lines"].toArray(), paidLines);
        // The code, then the check answer's keys, then the validate answer's.
        const QJsonObject metadata = body["metadata"].toObject();
        EXPECT_EQ(metadata["token"].toString(), c.code);
        EXPECT_TRUE(metadata.contains("offerName"));
        EXPECT_TRUE(metadata.contains("validatedAt"));
        EXPECT_EQ(metadata["success"], QJsonValue(true));
    }
}

TEST_F(PassCultureE2eTest, TheCodeTravelsAsAnEncodedQueryValueAndAnEmptyOneSendsNothing)
{
    testenv::run(processPassCulture("PC 1+2&x=3", {}, {}));
    const QJsonArray checks = passRequests("check-token");
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks[0]["query"].toObject(), (QJsonObject{{"token", "PC 1+2&x=3"}}));

    clearJournal();
    dialogs.opened.clear();
    const PassCultureAttempt empty = testenv::run(processPassCulture("", {}, {}));
    EXPECT_EQ(empty.outcome, PassCultureAttempt::Outcome::Empty);
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(dialogs.opened.isEmpty());
    ASSERT_FALSE(ui.banners.isEmpty());
    EXPECT_EQ(ui.banners.last().text, "Veuillez renseigner un code de réservation");
}

TEST_F(PassCultureE2eTest, AValidatedBookingWhoseRecordingFailedIsRecordedAgainWithoutValidating)
{
    bool paid = false;
    QJsonObject paidMap;
    PaymentPassculture panel(
        {.paymentModeSelected = QJsonObject{{"reference", "passculture"}, {"name", "pass Culture"}},
         .showBackArrow = false,
         .onPaid = [&](QJsonObject payment) {
             paid = true;
             paidMap = payment;
         }});
    auto* field = panel.findChild<QLineEdit*>("passcultureCode");
    auto* validate = panel.findChild<QPushButton*>("passcultureValidate");
    ASSERT_TRUE(field && validate);
    field->setText("PC-10X3");
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + orderId + "/payment-json"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Commande occupée"}}});
    dialogs.holdPaymentStatus = true;
    validate->click();
    // Off while the attempt runs: a second tap sends nothing.
    EXPECT_FALSE(validate->isEnabled());
    validate->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.paymentStatusOpen(); }, 10000));
    EXPECT_FALSE(validate->isEnabled());
    dialogs.closePaymentStatus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return validate->isEnabled(); }, 10000));
    EXPECT_FALSE(paid);
    EXPECT_EQ(dialogs.opened.last().told["message"].toString(), "Commande occupée");
    EXPECT_EQ(field->text(), "PC-10X3");
    EXPECT_FALSE(panel.unrecordedMap().isEmpty());

    dialogs.holdPaymentStatus = false;
    validate->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
    EXPECT_EQ(passRequests("check-token").size(), 1);
    EXPECT_EQ(passRequests("validate-token").size(), 1);
    const QJsonArray sent = posts();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0]["body"].toObject(), sent[1]["body"].toObject());
    EXPECT_EQ(sent[1]["body"]["amount"].toString(), "30");
    EXPECT_EQ(paidMap["amount"].toString(), "30");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(panel.unrecordedMap().isEmpty());
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(3000));
}

TEST_F(PassCultureE2eTest, TheRearCameraReadsTheCodeOfATokenTextAndRefusesAnyOther)
{
    testenv::setDesktop(false);
    testenv::setDeviceModel("A920");
    configBox().put("SN", "A920SERIAL01");
    TerminalSimulatorOptions options;
    options.model = "A920";
    TerminalSimulator simulator(options);
    simulator.install();

    bool paid = false;
    PaymentPassculture panel({.paymentModeSelected = QJsonObject{{"reference", "passculture"}},
                              .showBackArrow = false,
                              .onPaid = [&](QJsonObject) { paid = true; }});
    auto* scan = panel.findChild<QPushButton*>("passcultureScan");
    simulator.setScanAnswer("https://example.com/qr:ABC");
    scan->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners.last().text, i18n("scan.bad_qrcode"));
    EXPECT_TRUE(journal().isEmpty());

    simulator.setScanAnswer("PASSCULTURE:TOKEN:PC-1250");
    scan->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return paid; }, 10000));
    const QJsonArray rear = [&] {
        QJsonArray calls;
        for (const TerminalSimulator::Call& call : simulator.calls("scanner", "launchScanner"))
            calls.append(call.arguments);
        return calls;
    }();
    ASSERT_EQ(rear.size(), 2);
    EXPECT_EQ(rear[0].toObject(), (QJsonObject{{"type", "REAR"}}));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts().at(0)["body"]["mode_reference"], QJsonValue("PC-1250"));
}

TEST(PassCultureScan, TheBookingCodeIsTheTextAfterTheLastColonOfATokenText)
{
    EXPECT_EQ(passcultureCodeFromScan("PASS:TOKEN:ABC123"), "ABC123");
    EXPECT_EQ(passcultureCodeFromScan("TOKENXYZ"), "TOKENXYZ");
    EXPECT_EQ(passcultureCodeFromScan("https://x.example/qr:ABC"), std::nullopt);
}

// The posted amount of a booking is its price times its quantity worked out in cents: the text the
// server reads back is those cents, never a floating-point neighbour of them.
TEST(PassCultureAmount, PriceTimesQuantityIsPostedAsItsCents)
{
    const struct
    {
        double price;
        double quantity;
        const char* text;
        qint64 cents;
    } cases[] = {
        {12.5, 1, "12.5", 1250}, {10, 3, "30", 3000},       {4.1, 3, "12.3", 1230}, {0.1, 3, "0.3", 30},
        {1.15, 7, "8.05", 805},  {19.99, 3, "59.97", 5997}, {0.07, 100, "7", 700},  {8, 1, "8", 800},
    };
    for (const auto& c : cases) {
        const qint64 total = passcultureTotalCents(c.price, c.quantity);
        const QJsonObject map = buildPasscultureMap("PC", total, {}, {}, {});
        const QJsonValue amount = map.value("amount");
        EXPECT_EQ(amount.toString(), QString::fromLatin1(c.text)) << c.price << " x " << c.quantity;
        EXPECT_EQ(centsFromJson(amount), c.cents) << c.price << " x " << c.quantity;
    }
    EXPECT_EQ(passcultureTotalCents(0, 3), 0);
}
