// The refund and coupon dialogs as the user meets them: the keypad appending to the proposed amount,
// the checks and their banners (nothing handed over on a refusal), the card switch, a card refund
// refused when no terminal is there, the large twin's progress ring cleared after a refusal, the
// overpayment dialog's choice and steps, and the coupon step's amounts.
#include "support/keypad.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/common/numeric_keyboard.h"
#include "ui/common/progress_ring.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace kit_test;

QJsonArray modes()
{
    return {QJsonObject{{"reference", "cash"}, {"name", "Espèces"}},
            QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}},
            QJsonObject{{"reference", "check"}, {"name", "Chèque"}}};
}

struct Handed
{
    QList<QJsonObject> records;
    QStringList modes;
};

std::shared_ptr<Handed> recordHanded(DialogPaymentRefundBase* dialog)
{
    auto handed = std::make_shared<Handed>();
    QObject::connect(dialog, &DialogPaymentRefundBase::handed, dialog,
                     [handed](const QJsonObject& record, const QString& mode) {
                         handed->records << record;
                         handed->modes << mode;
                     });
    return handed;
}

class RefundDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        paymentModesBox().put("list", modes());
        main.window.resize(1280, 800);
    }
    QString lastBanner() const { return ui.banners.isEmpty() ? QString() : ui.banners.last().text; }

    TempStore store;
    RecordingUiServices ui;
    MainWindow main;
};

} // namespace

TEST_F(RefundDialogsTest, KeypadAppendsToTheProposedAmountAndChecksRefuseWithABanner)
{
    const QJsonObject payment{{"_id", "pay_cash"}, {"amount", 1500}, {"mode", "cash"}};
    phone::DialogPaymentRefund dialog({.payment = payment, .bound = 1500}, &main.window);
    auto handed = recordHanded(&dialog);
    EXPECT_EQ(dialog.currentAmount(), "1500");
    EXPECT_EQ(dialog.findChild<QLabel*>("refundTitle")->text(),
              i18n("payment.refund_of", {{"amount", formatCents(1500)}}));
    EXPECT_TRUE(dialog.findChild<QWidget*>("refundSwitchRow")->isHidden());

    const struct
    {
        const char* keys; // "C" clears first
        const char* amount;
        const char* banner; // empty: handed over
    } cases[] = {
        {"5", "15005", "payment.refund_warning_greater"},        {"C 0 5", "5", ""},
        {"C 00", "00", "payment.refund_warning_zero"},           {"C 00 5", "005", ""},
        {"C 1 5 0 1", "1501", "payment.refund_warning_greater"}, {"C 1 5 0 0", "1500", ""},
    };
    for (const auto& c : cases) {
        const qsizetype before = handed->records.size();
        ui.banners.clear();
        if (QString::fromLatin1(c.keys).startsWith(u'C'))
            dialog.findChild<QPushButton*>("key_C")->click();
        press(&dialog, QString::fromLatin1(c.keys).remove(0, QString::fromLatin1(c.keys).startsWith(u'C') ? 1 : 0));
        EXPECT_EQ(dialog.currentAmount(), c.amount) << c.keys;
        dialog.findChild<QPushButton*>("refundValidate")->click();
        if (*c.banner) {
            EXPECT_EQ(lastBanner(), i18n(c.banner)) << c.keys;
            EXPECT_EQ(handed->records.size(), before) << c.keys;
        } else {
            EXPECT_TRUE(ui.banners.isEmpty()) << c.keys;
            ASSERT_EQ(handed->records.size(), before + 1) << c.keys;
            EXPECT_EQ(handed->records.last().value("tpe_amount"), c.amount);
            EXPECT_EQ(handed->records.last().value("status"), "captured");
            EXPECT_EQ(handed->records.last().value("origin_payment"), "pay_cash");
        }
    }
    // After "C" nothing is typed: validating does nothing at all.
    dialog.findChild<QPushButton*>("key_C")->click();
    ui.banners.clear();
    const qsizetype before = handed->records.size();
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_TRUE(ui.banners.isEmpty());
    EXPECT_EQ(handed->records.size(), before);
    EXPECT_EQ(dialog.findChild<QLabel*>("refundAmount")->text(), "0");
}

TEST_F(RefundDialogsTest, CardRefundGoesToTheTerminalOnlyWhenThereIsOne)
{
    const QJsonObject payment{{"_id", "pay_card"}, {"amount", 3000}, {"mode", "credit-card"}};
    phone::DialogPaymentRefund dialog({.payment = payment, .bound = 3000}, &main.window);
    auto handed = recordHanded(&dialog);
    auto* switchRow = dialog.findChild<QWidget*>("refundSwitchRow");
    EXPECT_FALSE(switchRow->isHidden());
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("refundTerminalSwitch")->isChecked());
    EXPECT_EQ(dialog.refundMode(), "tpe");

    // 0.99 on the terminal is refused; no terminal at all refuses the card refund before anything.
    dialog.findChild<QPushButton*>("key_C")->click();
    press(&dialog, "9 9");
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_lower"));
    dialog.findChild<QPushButton*>("key_C")->click();
    press(&dialog, "1 0 0 0");
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_no_terminal"));
    EXPECT_TRUE(handed->records.isEmpty());

    // Logged in to the card terminal: handed over, waiting for the terminal.
    neptingBox().put("token", "tok");
    dialog.findChild<QPushButton*>("refundValidate")->click();
    ASSERT_EQ(handed->records.size(), 1);
    EXPECT_EQ(handed->modes.last(), "tpe");
    EXPECT_EQ(handed->records.last().value("status"), "pending");
    EXPECT_EQ(handed->records.last().value("tpe_amount"), "1000");
    EXPECT_DOUBLE_EQ(handed->records.last().value("amount").toDouble(), 10.0);

    // The switch gives it back by hand; cash hides the switch.
    dialog.findChild<QCheckBox*>("refundTerminalSwitch")->click();
    EXPECT_EQ(dialog.refundMode(), "manual");
    auto* combo = dialog.findChild<QComboBox*>("refundPaymentMode");
    dialog.chooseMode("credit-card");
    EXPECT_EQ(dialog.refundMode(), "tpe");
    dialog.chooseMode("cash");
    EXPECT_EQ(combo->currentData().toString(), "cash");
    EXPECT_TRUE(switchRow->isHidden());
    EXPECT_EQ(dialog.refundMode(), "manual");
}

TEST_F(RefundDialogsTest, LargeTwinNeedsAModeAndClearsItsRingAfterARefusal)
{
    large::DialogPaymentRefund dialog({.payment = {}, .bound = 800}, &main.window);
    dialog.show();
    auto handed = recordHanded(&dialog);
    EXPECT_EQ(dialog.findChild<QLabel*>("refundTitle")->text(), i18n("payment.refund"));
    EXPECT_EQ(dialog.currentAmount(), "0");
    auto* combo = dialog.findChild<QComboBox*>("refundPaymentMode");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->count(), 4); // the empty entry first

    press(&dialog, "8 0 1");
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));
    dialog.findChild<QPushButton*>("key_C")->click();
    press(&dialog, "5 0 0");
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(lastBanner(), i18n("payment.choose_payment_mode"));
    EXPECT_TRUE(handed->records.isEmpty());

    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    dialog.findChild<QPushButton*>("refundValidate")->click();
    ASSERT_EQ(handed->records.size(), 1);
    EXPECT_EQ(handed->records[0].value("mode"), "cash");
    EXPECT_EQ(handed->records[0].value("origin_payment"), "");
    EXPECT_TRUE(dialog.addInProgress());
    EXPECT_TRUE(dialog.findChild<ProgressRing*>("refundProgress")->isVisible());
    EXPECT_FALSE(dialog.validateButton()->isVisible());
    // A second tap hands nothing more while busy.
    dialog.validate();
    EXPECT_EQ(handed->records.size(), 1);

    // The opener was refused: the user may correct and try again.
    dialog.setBusy(false);
    EXPECT_FALSE(dialog.findChild<ProgressRing*>("refundProgress")->isVisible());
    EXPECT_TRUE(dialog.validateButton()->isVisible());
    dialog.findChild<QPushButton*>("refundValidate")->click();
    EXPECT_EQ(handed->records.size(), 2);
}

// The overpayment dialog gives back only what was paid too much, whichever twin and step it opens on:
// an order that owes, is exactly paid or has no totals yet is told so in the credit dialog's words
// and offered no step to validate; an overpaid order is offered both steps, each starting from the
// excess and refusing a cent more.
TEST_F(RefundDialogsTest, OverpaymentDialogGivesBackOnlyAnExcess)
{
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"},
                    {"customer", QJsonObject{{"_id", "cus_1"}, {"user", QJsonObject{{"email", "a+b@example.com"}}}}}});
    const auto open = [&](const char* twin) -> std::unique_ptr<DialogRefundBase> {
        const QString step = QString::fromLatin1(twin).section(u' ', 1);
        if (QString::fromLatin1(twin).startsWith(u"phone"))
            return std::make_unique<phone::DialogRefund>(&main.window);
        return std::make_unique<large::DialogRefund>(step, &main.window);
    };
    const char* const twins[] = {"phone", "large ", "large refund", "large coupon"};

    const struct
    {
        const char* what;
        QJsonValue leftToPay; // undefined: absent
    } notOverpaid[] = {{"owing 10.00", 1000}, {"exactly paid", 0}, {"no totals", QJsonValue::Undefined}};
    for (const auto& order : notOverpaid) {
        paymentBox().put("alreadyPaid", 2000);
        if (order.leftToPay.isUndefined())
            paymentBox().remove("leftToPay");
        else
            paymentBox().put("leftToPay", order.leftToPay);
        for (const char* twin : twins) {
            SCOPED_TRACE(std::string(order.what) + ", " + twin);
            std::unique_ptr<DialogRefundBase> dialog = open(twin);
            dialog->show();
            auto* text = dialog->findChild<QLabel*>("couponText");
            ASSERT_TRUE(text);
            EXPECT_EQ(text->text(), i18n("order.generate_coupon_not_overpaid"));
            EXPECT_TRUE(text->isVisible());
            EXPECT_FALSE(dialog->findChild<QPushButton*>("refundChoiceCoupon"));
            EXPECT_FALSE(dialog->findChild<QPushButton*>("refundChoiceRefund"));
            EXPECT_FALSE(dialog->refundStep());
            EXPECT_FALSE(dialog->couponStep());
            EXPECT_FALSE(dialog->findChild<NumericKeyboard*>());
            for (const QPushButton* button : dialog->findChildren<QPushButton*>())
                EXPECT_FALSE(button->isVisible() && button->objectName() != u"closeButton")
                    << button->objectName().toStdString();
            auto* close = dialog->findChild<QPushButton*>("closeButton");
            ASSERT_TRUE(close && close->isVisible());
            EXPECT_EQ(close->text(), i18n("general.close"));
        }
    }

    // Overpaid by 5.00 (35.00 paid): both steps, from the excess, on both twins.
    paymentBox().put("leftToPay", -500);
    paymentBox().put("alreadyPaid", 3500);
    for (const char* twin : {"phone", "large "}) {
        SCOPED_TRACE(twin);
        std::unique_ptr<DialogRefundBase> dialog = open(twin);
        EXPECT_EQ(dialog->currentStep(), "");
        EXPECT_FALSE(dialog->findChild<QLabel*>("couponText"));
        dialog->findChild<QPushButton*>("refundChoiceRefund")->click();
        ASSERT_EQ(dialog->currentStep(), "refund");
        DialogPaymentRefundBase* refund = dialog->refundStep();
        ASSERT_TRUE(refund);
        auto handed = recordHanded(refund);
        EXPECT_EQ(refund->currentAmount(), "500");
        EXPECT_EQ(refund->findChild<QLabel*>("refundTitle")->text(),
                  i18n("payment.refund_of", {{"amount", formatCents(500)}}));
        refund->chooseMode("cash");
        for (const char* keys : {"1", "C 5 0 1", "C 1 0 0 0 0"}) {
            ui.banners.clear();
            press(refund, QString::fromLatin1(keys));
            refund->validate();
            EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater")) << keys;
        }
        EXPECT_TRUE(handed->records.isEmpty());

        dialog = open(twin);
        dialog->findChild<QPushButton*>("refundChoiceCoupon")->click();
        OrderDialogGenerateFreeCoupon* coupon = dialog->couponStep();
        ASSERT_TRUE(coupon);
        EXPECT_EQ(coupon->currentAmount(), "500");
        EXPECT_EQ(coupon->currentDisplayAmount(), formatCents(500));
        EXPECT_EQ(coupon->findChild<QLineEdit*>("couponEmail")->text(), "a+b@example.com");
    }
}

TEST_F(RefundDialogsTest, CouponStepAmountsAndRefusals)
{
    paymentBox().put("leftToPay", -1500);
    orderBox().put("order", QJsonObject{{"_id", "ord_1"}});
    orderBox().put("coupons", QJsonArray{QJsonObject{{"_id", "c1"}, {"is_credit", true}},
                                         QJsonObject{{"_id", "c2"}, {"is_credit", true}}});
    QList<QJsonObject> bodies;
    OrderDialogGenerateFreeCoupon dialog([&](QJsonObject body) { bodies << body; }, &main.window);
    EXPECT_EQ(dialog.findChild<QLabel*>("couponWarning")->text(),
              Translator::instance().plural("order.warning_already_coupon", 2, {{"count", "2"}}));
    EXPECT_EQ(dialog.currentDisplayAmount(), formatCents(1500));

    // No e-mail on an order without customer.
    dialog.validate();
    EXPECT_EQ(lastBanner(), i18n("customer.warning_email"));
    dialog.findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");

    const struct
    {
        const char* keys;
        const char* banner;
        double amountOff;
    } cases[] = {
        {"5", "payment.refund_warning_greater", 0},
        {"C", "coupon.warning_amount", 0},
        {"C 00", "coupon.warning_amount", 0},
        {"C 1 6 0 0", "payment.refund_warning_greater", 0},
        {"C 2 0 0", "", 2.0},
        {"C 1 5 0 0", "", 15.0},
    };
    for (const auto& c : cases) {
        ui.banners.clear();
        const qsizetype before = bodies.size();
        press(&dialog, QString::fromLatin1(c.keys));
        dialog.findChild<QPushButton*>("validateButton")->click();
        if (*c.banner) {
            EXPECT_EQ(lastBanner(), i18n(c.banner)) << c.keys;
            EXPECT_EQ(bodies.size(), before) << c.keys;
        } else {
            ASSERT_EQ(bodies.size(), before + 1) << c.keys;
            EXPECT_DOUBLE_EQ(bodies.last().value("amount_off").toDouble(), c.amountOff);
            EXPECT_DOUBLE_EQ(bodies.last().value("no_show_amount").toDouble(), 1500);
            EXPECT_EQ(bodies.last().value("to"), "a+b@example.com");
        }
    }
}

// The coupon dialog alone gives nothing back on an order that is not overpaid, whatever was paid.
TEST_F(RefundDialogsTest, CouponStepOfAnOrderNotOverpaidRefusesEveryAmount)
{
    orderBox().put("order", QJsonObject{{"_id", "ord_1"}});
    paymentBox().put("alreadyPaid", 2000);
    for (const int leftToPay : {1000, 0}) {
        SCOPED_TRACE(leftToPay);
        paymentBox().put("leftToPay", leftToPay);
        QList<QJsonObject> bodies;
        OrderDialogGenerateFreeCoupon dialog([&](QJsonObject body) { bodies << body; }, &main.window);
        EXPECT_EQ(dialog.currentAmount(), "0");
        dialog.findChild<QLineEdit*>("couponEmail")->setText("a+b@example.com");
        for (const char* keys : {"1", "C 1 0 0 0", "C 2 0 0 0"}) {
            ui.banners.clear();
            press(&dialog, QString::fromLatin1(keys));
            dialog.findChild<QPushButton*>("validateButton")->click();
            EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater")) << keys;
        }
        EXPECT_TRUE(bodies.isEmpty());
    }
}
