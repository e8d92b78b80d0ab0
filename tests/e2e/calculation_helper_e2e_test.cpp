// The calculation panel and the calculator paying on the demo back-end: what the server receives for
// a calculator result (and that it carries no paid lines), the log kept and the expression cleared
// after the payment, the free amount opening on what is left and again on the new left to pay after
// a payment, and the cash-drawer tile recording one opening.
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "domain/split/calculator_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/calculator.h"
#include "ui/split/free_amount.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QJsonArray tillModes()
{
    return {
        QJsonObject{{"_id", "pm_cash"}, {"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}},
        QJsonObject{{"_id", "pm_gift"}, {"reference", "gift-voucher"}, {"name", "Bon cadeau"}, {"pos_allowed", true}}};
}

void tapCalculator(QWidget* calculator, const QString& keys)
{
    static const QHash<QString, QString> signs{{"+", "plus"},    {"-", "minus"}, {"*", "times"}, {"/", "divide"},
                                               {"%", "percent"}, {".", "point"}, {"=", "equals"}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        auto* button = calculator->findChild<QPushButton*>("calcKey_" + signs.value(key, key));
        ASSERT_TRUE(button) << key.toStdString();
        button->click();
    }
}

void pressKeypad(QWidget* panel, const QString& keys)
{
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        auto* button = panel->findChild<QPushButton*>("key_" + key);
        ASSERT_TRUE(button) << key.toStdString();
        button->click();
    }
}

// The panel a mode tile opens in `host` (its FreeAmount's grid).
PaymentMode* openGiftVoucherPanel(QWidget* host)
{
    auto* tile = host->findChild<QPushButton*>("modeTile_gift-voucher");
    if (!tile)
        return nullptr;
    tile->click();
    PaymentMode* panel = nullptr;
    const bool opened = QTest::qWaitFor([&] { return (panel = host->findChild<PaymentMode*>()) != nullptr; });
    return opened ? panel : nullptr;
}

class CalculationHelperE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        paymentModesBox().put("list", tillModes());
        configBox().put("paymentStorageLocation", QJsonObject{{"_id", "psl_main_register"}});
        testenv::setDeviceModel("E800");
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        // Twenty teas: 60.00.
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 20}}};
        ASSERT_TRUE(testenv::run(addLines(lines)));
        ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(6000));
        clearJournal();
    }

    QJsonArray posts() { return requests(api("/orders/" + orderId + "/payment-json"), "POST"); }

    RecordingUiServices ui;
    QString orderId;
};

} // namespace

TEST_F(CalculationHelperE2eTest, CalculatorResultsArePaidAndTheLogKept)
{
    const struct
    {
        const char* keys;
        QString cents;  // what the panel opens with
        QString posted; // what the server receives
        QStringList log;
    } cases[] = {
        {"1 2 + 3 =", "1500", "15.0", {"12 + 3 = 15.00"}},
        {"5 %", "5", "0.05", {}},
        // Validated without "=": paid as typed.
        {"1 9 . 9 9", "1999", "19.99", {}},
    };
    int sent = 0;
    for (const auto& c : cases) {
        Calculator calculator;
        tapCalculator(&calculator, c.keys);
        calculator.findChild<QPushButton*>("buttonValidateAmount")->click();
        PaymentMode* panel = openGiftVoucherPanel(&calculator);
        ASSERT_TRUE(panel) << c.keys;
        EXPECT_EQ(panel->entry().amount, c.cents) << c.keys;
        panel->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return calculator.model()->currentStep() == "capture"; }, 10000)) << c.keys;

        const QJsonArray bodies = posts();
        ASSERT_EQ(bodies.size(), ++sent) << c.keys;
        const QJsonObject body = bodies.last()["body"].toObject();
        EXPECT_EQ(body["amount"], c.posted) << c.keys;
        EXPECT_EQ(body["mode"], "gift-voucher") << c.keys;
        EXPECT_FALSE(body.contains("origin_paid_lines")) << c.keys;

        // Back on the keys: the expression emptied, the button at zero, the log as it was.
        EXPECT_EQ(calculator.findChild<QLabel*>("calculatorOperation")->text(), "") << c.keys;
        EXPECT_TRUE(calculator.findChild<QPushButton*>("buttonValidateAmount")->text().endsWith(formatCents(0)));
        EXPECT_EQ(calculator.model()->operationLogs(), c.log) << c.keys;
        EXPECT_EQ(calculator.findChild<QListView*>("calculatorLog")->model()->rowCount(), c.log.size()) << c.keys;
    }
}

TEST_F(CalculationHelperE2eTest, NothingIsPaidForAResultOfZeroOrBelowNorADivisionByZero)
{
    for (const char* keys : {"3 - 5 =", "1 / 0 =", "0 . 0 0 4"}) {
        Calculator calculator;
        tapCalculator(&calculator, keys);
        calculator.findChild<QPushButton*>("buttonValidateAmount")->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(calculator.findChild<FreeAmount*>()) << keys;
        EXPECT_EQ(calculator.model()->currentStep(), "capture") << keys;
    }
    QTest::qWait(50);
    EXPECT_TRUE(posts().isEmpty());
}

TEST_F(CalculationHelperE2eTest, FreeAmountOpensOnWhatIsLeftAndAgainAfterAPayment)
{
    CalculationHelper helper;
    ASSERT_EQ(helper.selectedHelper(), "free_amount");
    PaymentMode* panel = openGiftVoucherPanel(&helper);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->entry().amount, "6000");
    pressKeypad(panel, "C 2 5 0 0");
    panel->findChild<QPushButton*>("validateKey")->click();
    // Recorded: the grid shows again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !helper.findChild<PaymentMode*>() && helper.findChild<OrderPaymentModesGrid*>(); }, 10000));
    const QJsonArray sent = posts();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"]["amount"], "25.0");
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(3500));

    panel = openGiftVoucherPanel(&helper);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->entry().amount, "3500") << "the new left to pay";
}

TEST_F(CalculationHelperE2eTest, CashDrawerTileRecordsOneOpening)
{
    CalculationHelper helper;
    auto* tile = helper.findChild<HelperTile*>("helperTile_openCashDrawer");
    ASSERT_TRUE(tile) << "the manager may open the drawer";
    const QString path = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");
    tile->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests(path, "POST").size() == 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile->isEnabled(); }, 10000));
    const QJsonArray openings = backend().getJson("/__test/state")["cashDrawerOpenings"].toArray();
    ASSERT_EQ(openings.size(), 1);
    EXPECT_EQ(openings[0]["location"], "psl_main_register");
    EXPECT_TRUE(posts().isEmpty()) << "no payment goes with it";
}
