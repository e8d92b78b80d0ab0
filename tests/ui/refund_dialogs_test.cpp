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

TEST_F(RefundDialogsTest, OverpaymentDialogChoiceThenStepsBoundedByTheExcess)
{
    paymentBox().put("leftToPay", -500);
    paymentBox().put("alreadyPaid", 3500);
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"},
                    {"customer", QJsonObject{{"_id", "cus_1"}, {"user", QJsonObject{{"email", "a+b@example.com"}}}}}});

    // The phone twin starts on the choice; its refund step starts at 0 but is bounded all the same.
    phone::DialogRefund phoneDialog(&main.window);
    EXPECT_EQ(phoneDialog.currentStep(), "");
    ASSERT_TRUE(phoneDialog.findChild<QPushButton*>("refundChoiceRefund"));
    phoneDialog.findChild<QPushButton*>("refundChoiceRefund")->click();
    ASSERT_EQ(phoneDialog.currentStep(), "refund");
    DialogPaymentRefundBase* phoneStep = phoneDialog.refundStep();
    ASSERT_TRUE(phoneStep);
    EXPECT_EQ(phoneStep->currentAmount(), "0");
    phoneStep->chooseMode("cash");
    press(phoneStep, "5 0 1");
    phoneStep->validate();
    EXPECT_EQ(lastBanner(), i18n("payment.refund_warning_greater"));

    // The large twin on its refund step proposes the excess.
    large::DialogRefund largeDialog(refund_steps::refund, &main.window);
    ASSERT_TRUE(largeDialog.refundStep());
    EXPECT_EQ(largeDialog.refundStep()->currentAmount(), "500");
    EXPECT_EQ(largeDialog.refundStep()->findChild<QLabel*>("refundTitle")->text(),
              i18n("payment.refund_of", {{"amount", formatCents(500)}}));

    // The coupon step: the excess proposed, the customer's e-mail, bounded by the excess.
    large::DialogRefund couponDialog(refund_steps::choice, &main.window);
    couponDialog.findChild<QPushButton*>("refundChoiceCoupon")->click();
    OrderDialogGenerateFreeCoupon* coupon = couponDialog.couponStep();
    ASSERT_TRUE(coupon);
    EXPECT_EQ(coupon->currentAmount(), "-500");
    EXPECT_EQ(coupon->findChild<QLineEdit*>("couponEmail")->text(), "a+b@example.com");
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
    EXPECT_EQ(dialog.currentDisplayAmount(), formatCents(-1500));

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
