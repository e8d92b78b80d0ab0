// The calculator as the user drives it: keys tapped on the view, what the expression, the log and the
// validate button then show, and which amount the payment step opens with (or that it does not open).
#include "support/free_amount_panels.h"
#include "support/keypad.h"
#include "support/test_env.h"

#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/split/calculator_model.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/calculator.h"
#include "ui/split/free_amount.h"

#include <QAbstractAnimation>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QJsonObject kVoucher{{"_id", "pm_meal"},
                           {"reference", "meal-voucher"},
                           {"name", "Titre-restaurant"},
                           {"pos_allowed", true}};

// "1 2 + 3 =": each key by its label, as on the grid.
void tap(Calculator& calculator, const QString& keys)
{
    static const QHash<QString, QString> signs{{"+", "plus"},    {"-", "minus"}, {"*", "times"}, {"/", "divide"},
                                               {"%", "percent"}, {".", "point"}, {"=", "equals"}};
    for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
        auto* button = calculator.findChild<QPushButton*>("calcKey_" + signs.value(key, key));
        ASSERT_TRUE(button) << key.toStdString();
        button->click();
    }
}

QString operation(const Calculator& calculator) { return calculator.findChild<QLabel*>("calculatorOperation")->text(); }

QStringList logLines(const Calculator& calculator)
{
    QStringList lines;
    const auto* log = calculator.findChild<QListView*>("calculatorLog");
    for (int i = 0; i < log->model()->rowCount(); ++i)
        lines << log->model()->index(i, 0).data().toString();
    return lines;
}

QPushButton* validateButton(const Calculator& calculator)
{
    return calculator.findChild<QPushButton*>("buttonValidateAmount");
}

// The amount the payment step's panel opens with, once a mode is chosen; nothing when no payment
// step is shown.
std::optional<QString> payingAmount(Calculator& calculator)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* pay = calculator.findChild<FreeAmount*>();
    if (!pay || !pay->isVisibleTo(&calculator))
        return std::nullopt;
    return free_amount_panels::keypadOpensWith(pay, kVoucher);
}

class CalculatorViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", QJsonArray{kVoucher});
        paymentBox().put("leftToPay", 4000);
    }
    TempStore store;
};

} // namespace

TEST_F(CalculatorViewTest, KeysLogAndPaymentStep)
{
    const struct
    {
        const char* keys;
        bool validate;
        QString expression; // shown after the keys (before validating)
        QStringList log;
        QString button; // the validate button's amount text
        std::optional<QString> paid;
    } cases[] = {
        {"1 2 + 3 =", true, "15.00", {"12 + 3 = 15.00"}, formatCents(1500), "1500"},
        // The trailing operator is dropped before evaluating.
        {"1 0 +", false, "10 + ", {}, formatCents(0), std::nullopt},
        // The blank before the dropped operator stays in the logged expression.
        {"1 0 + =", false, "10.00", {"10  = 10.00"}, formatCents(1000), std::nullopt},
        {"5 %", true, "0.05", {}, formatCents(0), "5"},
        {"3 - 5 =", true, "-2.00", {"3 - 5 = -2.00"}, formatCents(-200), std::nullopt},
        // A division by zero is a failed evaluation: nothing is logged or shown, nothing can be paid.
        {"1 / 0 =", true, "1 / 0", {}, formatCents(0), std::nullopt},
        // Validated without "=": paid as typed, the button still shows the last result.
        {"1 9 . 9 9", true, "19.99", {}, formatCents(0), "1999"},
        {"1 2 . 3 4 5", true, "12.345", {}, formatCents(0), "1234"},
        {"0", true, "0", {}, formatCents(0), std::nullopt},
        {"1 2 del", false, "1", {}, formatCents(0), std::nullopt},
        {"1 + del del del", false, "1", {}, formatCents(0), std::nullopt},
        {"4 2 C", false, "", {}, formatCents(0), std::nullopt},
        {"C del % =", true, "", {}, formatCents(0), std::nullopt},
    };
    for (const auto& c : cases) {
        Calculator calculator;
        tap(calculator, c.keys);
        EXPECT_EQ(operation(calculator), c.expression) << c.keys;
        EXPECT_EQ(logLines(calculator), c.log) << c.keys;
        EXPECT_TRUE(validateButton(calculator)->text().endsWith(c.button)) << c.keys;
        if (!c.validate)
            continue;
        validateButton(calculator)->click();
        EXPECT_EQ(payingAmount(calculator), c.paid) << c.keys;
        EXPECT_EQ(calculator.model()->currentStep(), c.paid ? "payment" : "capture") << c.keys;
        EXPECT_EQ(calculator.findChild<QWidget*>("calculatorCapture")->isVisibleTo(&calculator), !c.paid) << c.keys;
    }
}

TEST_F(CalculatorViewTest, BackRowKeepsTheExpression)
{
    Calculator calculator;
    tap(calculator, "7 * 3 =");
    validateButton(calculator)->click();
    ASSERT_EQ(payingAmount(calculator), "2100");
    // A mode chosen in the payment step is dropped with the step.
    calculator.findChild<QPushButton*>("modeTile_meal-voucher")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calculator.findChild<PaymentMode*>() != nullptr; }));

    calculator.findChild<QPushButton*>("calculatorBack")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calculator.model()->currentStep(), "capture");
    EXPECT_FALSE(calculator.findChild<FreeAmount*>());
    EXPECT_FALSE(calculator.findChild<PaymentMode*>());
    EXPECT_EQ(operation(calculator), "21.00");
    EXPECT_EQ(logLines(calculator), QStringList{"7 * 3 = 21.00"});

    // Validating again opens a fresh step on the modes grid.
    tap(calculator, "+ 1");
    validateButton(calculator)->click();
    EXPECT_EQ(payingAmount(calculator), "2200");
    EXPECT_TRUE(calculator.findChild<OrderPaymentModesGrid*>());
}

TEST_F(CalculatorViewTest, LogScrollsToItsNewestLine)
{
    Calculator calculator;
    calculator.resize(400, 700);
    calculator.show();
    auto* log = calculator.findChild<QListView*>("calculatorLog");
    auto* scroll = calculator.findChild<QPropertyAnimation*>("calculatorLogScroll");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->duration(), Calculator::kLogScrollMs);
    for (int i = 1; i <= 8; ++i)
        tap(calculator, "C " + QString::number(i) + " + 1 =");
    EXPECT_EQ(log->model()->rowCount(), 8);
    EXPECT_EQ(log->model()->index(7, 0).data().toString(), "8 + 1 = 9.00");
    EXPECT_GT(log->verticalScrollBar()->maximum(), 0) << "more lines than the box shows";
    // Animated: under way now, at the newest line once done.
    EXPECT_EQ(scroll->state(), QAbstractAnimation::Running);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scroll->state() == QAbstractAnimation::Stopped; }, 2000));
    EXPECT_EQ(log->verticalScrollBar()->value(), log->verticalScrollBar()->maximum());
}

// A result is handed to the payment step as computed, past what is left too (the excess is then given
// back through the refund dialog); only beside card payments pending that take what it would charge
// does no step open, and the cashier is told why.
TEST_F(CalculatorViewTest, AResultIsPaidAsComputed)
{
    RecordingUiServices ui;
    const QJsonObject pendingCard{{"_id", "pay_card"},   {"mode", "credit-card"}, {"provider", "nepting"},
                                  {"status", "pending"}, {"amount", 2500},        {"balance", "credit"}};
    const struct
    {
        const char* name;
        qint64 left;
        QJsonArray payments;
        std::optional<QString> paid;
    } cases[] = {
        {"below the rest", 4000, {}, "2100"},
        {"above the rest", 1500, {}, "2100"},
        {"nothing left", 0, {}, "2100"},
        {"paid too much", -500, {}, "2100"},
        {"beside a card payment pending that leaves room for it", 5000, {pendingCard}, "2100"},
        {"beside a card payment pending that takes part of it", 4000, {pendingCard}, std::nullopt},
        {"all of it on a terminal", 2500, {pendingCard}, std::nullopt},
    };
    for (const auto& c : cases) {
        paymentBox().put("leftToPay", c.left);
        paymentBox().put("list", c.payments);
        ui.banners.clear();
        Calculator calculator;
        tap(calculator, "7 * 3 =");
        validateButton(calculator)->click();
        EXPECT_EQ(payingAmount(calculator), c.paid) << c.name;
        EXPECT_EQ(calculator.model()->currentStep(), c.paid ? "payment" : "capture") << c.name;
        EXPECT_EQ(ui.banners.size(), c.paid ? 0 : 1) << c.name;
    }
}

// A payment step whose order moves under it (another till paid, this till fetched the order again)
// follows it, its panel kept open on its mode: the result stays while the rest holds it, is brought
// down to the rest when it passes it (the step says so), and goes back to the keys, the expression
// kept and the cashier told why, once nothing is left to charge. An amount the cashier typed on the
// panel stays theirs.
TEST_F(CalculatorViewTest, AStepTheOrderMovedUnderFollowsIt)
{
    RecordingUiServices ui;
    Calculator calculator;
    tap(calculator, "3 0 =");
    validateButton(calculator)->click();
    ASSERT_EQ(payingAmount(calculator), "3000");
    calculator.findChild<QPushButton*>("modeTile_meal-voucher")->click();
    QPointer<PaymentMode> panel;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (panel = calculator.findChild<PaymentMode*>()) != nullptr; }));
    auto* notice = calculator.findChild<QLabel*>("toolNotice");
    ASSERT_TRUE(notice);
    EXPECT_FALSE(notice->isVisibleTo(&calculator));

    // The same money read again changes nothing; money the rest still holds the result in neither.
    paymentBox().put("leftToPay", 4000);
    paymentBox().put("leftToPay", 3500);
    EXPECT_EQ(panel->entry().amount, "3000");
    EXPECT_EQ(panel->basis().left, 3500);
    EXPECT_FALSE(notice->isVisibleTo(&calculator));

    paymentBox().put("leftToPay", 1200);
    ASSERT_EQ(calculator.model()->currentStep(), "payment");
    ASSERT_EQ(calculator.findChild<PaymentMode*>(), panel.data()) << "the panel stays open on its mode";
    EXPECT_EQ(panel->entry().amount, "1200");
    EXPECT_EQ(panel->basis().left, 1200);
    EXPECT_TRUE(notice->isVisibleTo(&calculator));
    EXPECT_TRUE(notice->text().contains(formatCents(3000)) && notice->text().contains(formatCents(1200)))
        << notice->text().toStdString();

    // Typed on the panel: the cashier's amount stays, decided on the money it was typed on.
    press(panel, "C 2 0 0 0");
    paymentBox().put("leftToPay", 1000);
    EXPECT_EQ(panel->entry().amount, "2000");
    EXPECT_EQ(panel->basis().left, 1200);

    paymentBox().put("leftToPay", 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(calculator.model()->currentStep(), "capture");
    EXPECT_FALSE(calculator.findChild<PaymentMode*>());
    EXPECT_EQ(operation(calculator), "30.00");
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Nothing is left to pay on this order.");
}
