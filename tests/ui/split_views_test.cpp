// The views of the equal-shares and pay-by-lines tools over boxes written by the test: what the tiles,
// the estimate and the validate buttons say, what the keypad does, which amount the payment step
// opens on, and what a selection change does to a panel already open.
#include "support/dialog_recorder.h"
#include "support/free_amount_panels.h"
#include "support/keypad.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QJsonObject kCheck{{"_id", "pm_check"}, {"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// What the cheque panel of `free` opens with.
std::optional<QString> opensWith(FreeAmount* free) { return free_amount_panels::keypadOpensWith(free, kCheck); }

// Taps the row of a painted list as a finger would.
void tapRow(QListView* list, int row)
{
    list->scrollTo(list->model()->index(row, 0));
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

QString validateText(QWidget* tool)
{
    const auto buttons = tool->findChildren<ButtonValidateAmount*>();
    for (ButtonValidateAmount* b : buttons)
        if (b->isVisibleTo(tool))
            return b->text().section(u'\n', 1);
    return {};
}

class SplitViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", QJsonArray{kCheck});
    }
    void order(qint64 players, qint64 charged, qint64 left)
    {
        orderBox().put("order", QJsonObject{{"_id", "ord_1"}, {"room_players", players}, {"amount_charged", charged}});
        paymentBox().put("leftToPay", left);
    }
    TempStore store;
};

} // namespace

TEST_F(SplitViewsTest, SharesToolTilesEstimateAndKeypad)
{
    order(4, 5000, 3000);
    QList<QList<qint64>> handed;
    Shares tool([&](QList<qint64> shares) { handed.append(shares); });
    auto* total = tool.findChild<QPushButton*>("sharesTile_total");
    auto* left = tool.findChild<QPushButton*>("sharesTile_leftToPay");
    ASSERT_TRUE(total && left);
    EXPECT_TRUE(left->property("current").toBool());
    EXPECT_TRUE(total->text().contains(formatCents(5000)));
    EXPECT_TRUE(left->text().contains(formatCents(3000)));
    EXPECT_TRUE(tool.findChild<QLabel*>("sharesEstimate")->text().contains(formatCents(750)));
    EXPECT_EQ(validateText(&tool), "4 x " + formatCents(750));
    EXPECT_FALSE(tool.findChild<QPushButton*>("key_00")) << "shares are counted in whole numbers";

    total->click();
    EXPECT_TRUE(total->property("current").toBool());
    EXPECT_EQ(validateText(&tool), "4 x " + formatCents(1250));

    // "C" then validate: no shares, nothing handed over; the estimate is the whole base.
    press(&tool, "C");
    EXPECT_EQ(tool.findChild<QLabel*>("sharesCount")->text(), "0");
    EXPECT_TRUE(tool.findChild<QLabel*>("sharesEstimate")->text().contains(formatCents(5000)));
    tool.findChild<ButtonValidateAmount*>()->click();
    EXPECT_TRUE(handed.isEmpty());

    press(&tool, "3");
    EXPECT_EQ(tool.findChild<QLabel*>("sharesCount")->text(), "3");
    tool.findChild<ButtonValidateAmount*>()->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], (QList<qint64>{1666, 1666, 1668}));

    press(&tool, "C 1 2");
    EXPECT_EQ(tool.findChild<QLabel*>("sharesCount")->text(), "12");
}

TEST_F(SplitViewsTest, NothingLeftOpensOnTheTotalAndTheLastShareTakesTheRemainder)
{
    order(3, 1000, 0);
    QList<qint64> handed;
    Shares tool([&](QList<qint64> shares) { handed = shares; });
    EXPECT_TRUE(tool.findChild<QPushButton*>("sharesTile_total")->property("current").toBool());
    EXPECT_EQ(validateText(&tool), "3 x " + formatCents(333));
    tool.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(handed, (QList<qint64>{333, 333, 334}));
}

TEST_F(SplitViewsTest, SharesToolOnlyRefreshesAfterARecordedPayment)
{
    order(4, 5000, 3000);
    RecordingDomainDialogs dialogs;
    Shares tool([](QList<qint64>) {});
    paymentBox().put("leftToPay", 0);
    paymentBox().put("alreadyPaid", 5000);
    eventBus().fire(PaymentAdd{QJsonObject{{"_id", "pay_9"}, {"amount", "30.0"}, {"status", "captured"}}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.model()->orderLeftToPay() == 0; }, 2000));
    EXPECT_TRUE(tool.findChild<QPushButton*>("sharesTile_leftToPay")->text().contains(formatCents(0)));
    // The mode and the count stay as they were.
    EXPECT_EQ(validateText(&tool), "4 x " + formatCents(0));
    QTest::qWait(50);
    // The payment page runs the after-payment job for this event; the tool asks nothing itself.
    EXPECT_TRUE(dialogs.kinds().isEmpty()) << dialogs.kinds().join(",").toStdString();
}

TEST_F(SplitViewsTest, LargeDrawerHandsTheSelectionToItsPanel)
{
    order(4, 3000, 3000);
    large::SharesDrawer drawer({750, 750, 750, 750}, [] {});
    auto* list = drawer.findChild<QListView*>("shareList");
    auto* free = drawer.findChild<FreeAmount*>();
    ASSERT_TRUE(list && free);
    drawer.resize(900, 600);
    drawer.show();
    EXPECT_EQ(opensWith(free), "750");
    EXPECT_TRUE(free->isEnabled());

    tapRow(list, 1);
    EXPECT_EQ(drawer.model()->selectedPayments(), (QList<int>{0, 1}));
    EXPECT_EQ(opensWith(free), "1500");
    EXPECT_EQ(drawer.findChild<QLabel*>("sharesStatus")->text(), formatCents(1500));

    // A panel opened on 15.00; a new selection takes it back to the grid with the new amount.
    free->selectMode(kCheck, false);
    settle();
    ASSERT_TRUE(free->findChild<PaymentMode*>());
    EXPECT_EQ(free->findChild<PaymentMode*>()->entry().amount, "1500");
    tapRow(list, 2);
    settle();
    EXPECT_TRUE(free->paymentModeSelected().isEmpty());
    EXPECT_TRUE(free->findChild<OrderPaymentModesGrid*>());
    EXPECT_EQ(opensWith(free), "2250");
    EXPECT_EQ(drawer.model()->handedPositions(), (QList<int>{0, 1, 2}));

    // Deselecting every share falls back to the first one.
    tapRow(list, 0);
    tapRow(list, 1);
    tapRow(list, 2);
    EXPECT_EQ(drawer.model()->selectedPayments(), QList<int>{0});
    EXPECT_EQ(opensWith(free), "750");
}

TEST_F(SplitViewsTest, AShareOfZeroIsNeverHandedToAPanel)
{
    // 5 cents in 3 shares: 0, 0 and 5.
    order(3, 5, 5);
    large::SharesDrawer large({0, 0, 5}, [] {});
    auto* free = large.findChild<FreeAmount*>();
    EXPECT_FALSE(free->isEnabled());
    EXPECT_FALSE(large.model()->handedOver());

    phone::SharesDrawer phone({0, 0, 5}, [] {});
    phone.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(phone.model()->currentStep(), "capture");
    EXPECT_FALSE(phone.findChild<FreeAmount*>());
}

TEST_F(SplitViewsTest, PhoneDrawerTwoStepsWithABackRow)
{
    order(3, 3001, 3001);
    phone::SharesDrawer drawer({1000, 1000, 1001}, [] {});
    drawer.resize(420, 700);
    drawer.show();
    auto* list = drawer.findChild<QListView*>("shareList");
    auto* steps = drawer.findChild<QStackedWidget*>();
    EXPECT_EQ(validateText(&drawer), formatCents(1000));
    tapRow(list, 2);
    EXPECT_EQ(validateText(&drawer), formatCents(2001));

    drawer.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(steps->currentWidget()->objectName(), "sharesPayment");
    auto* free = steps->currentWidget()->findChild<FreeAmount*>();
    ASSERT_TRUE(free);
    EXPECT_EQ(opensWith(free), "2001");

    steps->currentWidget()->findChild<QPushButton*>("backInput")->click();
    EXPECT_EQ(steps->currentWidget()->objectName(), "sharesCapture");
    EXPECT_EQ(drawer.model()->selectedPayments(), (QList<int>{0, 2})) << "the selection survives the back row";
}

TEST_F(SplitViewsTest, LinesToolRowsBandResetAndValidate)
{
    const QJsonObject order{
        {"_id", "ord_1"},
        {"lines",
         QJsonArray{
             QJsonObject{{"_id", "L1"},
                         {"quantity", 3},
                         {"product", QJsonObject{{"_id", "prd_t"}, {"name", "Ticket"}}},
                         {"price", QJsonObject{{"_id", "prc_t"}, {"amount_charged", 1000}}}},
             QJsonObject{{"_id", "L2"},
                         {"quantity", 1},
                         {"product", QJsonObject{{"_id", "prd_p"}, {"name", "Pizza"}}},
                         {"price", QJsonObject{{"_id", "prc_p"}, {"amount_charged", 1200}}}},
             QJsonObject{{"_id", "L3"}, {"coupon", QJsonObject{{"_id", "cp"}, {"name", "Bon"}}}},
         }},
        {"lines_discount", QJsonArray{QJsonObject{{"discount_line", "L2"}, {"amount_charged", -150}}}}};
    orderBox().put("order", order);
    paymentBox().put("leftToPay", 3050);
    paymentBox().put(
        "list",
        QJsonArray{QJsonObject{{"status", "captured"},
                               {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "L1"}, {"quantity", 1}}}}},
                   QJsonObject{{"status", "captured"}},
                   QJsonObject{{"status", "failed"},
                               {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "L1"}, {"quantity", 1}}}}}});
    Lines tool;
    tool.resize(500, 700);
    tool.show();
    auto* list = tool.findChild<QListView*>("lineUnits");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->model()->rowCount(), 4) << "three ticket units and the pizza; the coupon is left out";
    EXPECT_TRUE(tool.model()->isPaid(3)) << "the unit paid comes last";
    auto* band = tool.findChild<QLabel*>("linesWarning");
    EXPECT_TRUE(band->isVisibleTo(&tool));
    EXPECT_EQ(band->text(), i18nPlural("payment.warning_unlink_payment_products", 2));

    tapRow(list, 3); // paid: nothing
    EXPECT_EQ(tool.model()->totalAmount(), 0);
    tapRow(list, 0);
    tapRow(list, 2); // the pizza, 12.00 less 1.50
    EXPECT_EQ(validateText(&tool), formatCents(2050));

    tool.findChild<QPushButton*>("linesReset")->click();
    EXPECT_EQ(validateText(&tool), formatCents(0));
    EXPECT_FALSE(tool.model()->isTicked(0));
    tool.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(tool.model()->currentStep(), "capture");
    EXPECT_FALSE(tool.findChild<FreeAmount*>());

    tapRow(list, 1);
    tool.findChild<ButtonValidateAmount*>()->click();
    auto* steps = tool.findChild<QStackedWidget*>();
    EXPECT_EQ(steps->currentWidget()->objectName(), "linesPayment");
    auto* free = steps->currentWidget()->findChild<FreeAmount*>();
    ASSERT_TRUE(free);
    EXPECT_EQ(opensWith(free), "1000");
    steps->currentWidget()->findChild<QPushButton*>("backInput")->click();
    EXPECT_EQ(steps->currentWidget()->objectName(), "linesCapture");
    EXPECT_TRUE(tool.model()->isTicked(1)) << "the ticks survive the back row";
}

// The lines tool's "Reset" speaks the screen's language, as every other text of the tool.
TEST_F(SplitViewsTest, LinesResetSpeaksTheScreensLanguage)
{
    const struct
    {
        const char* language;
        QString text;
    } cases[] = {{"fr", "Réinitialiser"}, {"de", "Zurücksetzen"}, {"en", "Reset"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Translator::instance().load(c.language)) << c.language;
        Lines tool;
        EXPECT_EQ(tool.findChild<QPushButton*>("linesReset")->text(), c.text) << c.language;
    }
}

// Both drawers take the order each time it is read: another till paid a share of 10,66 €, so one share
// shows paid and the two left add up to the rest; a panel or a payment step opened on the former
// money goes back (to the grid, to the list) and opens again on the shares as they now stand.
TEST_F(SplitViewsTest, DrawersFollowEveryReadOfTheOrder)
{
    order(3, 3200, 3200);
    large::SharesDrawer large({1066, 1066, 1068}, [] {});
    phone::SharesDrawer phone({1066, 1066, 1068}, [] {});
    auto* free = large.findChild<FreeAmount*>();
    free->selectMode(kCheck, false);
    settle();
    ASSERT_TRUE(free->findChild<PaymentMode*>());
    phone.findChild<ButtonValidateAmount*>()->click();
    ASSERT_EQ(phone.model()->currentStep(), "payment");

    paymentBox().put("leftToPay", 2134);
    settle();
    for (const SharesDrawerModel* model : {large.model(), phone.model()}) {
        QList<qint64> amounts;
        QList<bool> paid;
        for (int i = 0; i < model->count(); ++i) {
            amounts << model->amountAt(i);
            paid << model->isPaid(i);
        }
        EXPECT_EQ(amounts, (QList<qint64>{1066, 1068, 1066}));
        EXPECT_EQ(paid, (QList<bool>{false, false, true}));
    }
    EXPECT_TRUE(free->paymentModeSelected().isEmpty());
    EXPECT_TRUE(free->findChild<OrderPaymentModesGrid*>());
    EXPECT_EQ(opensWith(free), "1066");
    EXPECT_EQ(phone.model()->currentStep(), "capture");
    EXPECT_EQ(phone.findChild<QStackedWidget*>()->currentWidget()->objectName(), "sharesCapture");

    // Then 10,68 € of it: the one share left is the rest.
    paymentBox().put("leftToPay", 1066);
    EXPECT_EQ(large.model()->amountAt(0), 1066);
    EXPECT_EQ(large.findChild<QLabel*>("sharesStatus")->text(), formatCents(1066));
    EXPECT_EQ(validateText(&phone), formatCents(1066));
}

// Shares of the order's total (50,00 €) while 30,00 € is left: both drawers open on the four shares of
// 12,50 € as computed, none paid, the first one handed to the panel.
TEST_F(SplitViewsTest, DrawersOpenOnTheSharesAsComputed)
{
    order(4, 5000, 3000);
    int allPaid = 0;
    large::SharesDrawer large({1250, 1250, 1250, 1250}, [&] { ++allPaid; });
    phone::SharesDrawer phone({1250, 1250, 1250, 1250}, [&] { ++allPaid; });
    settle();
    for (const SharesDrawerModel* model : {large.model(), phone.model()}) {
        for (int i = 0; i < model->count(); ++i) {
            EXPECT_FALSE(model->isPaid(i)) << i;
            EXPECT_EQ(model->amountAt(i), 1250) << i;
        }
    }
    EXPECT_EQ(opensWith(large.findChild<FreeAmount*>()), "1250");
    EXPECT_EQ(validateText(&phone), formatCents(1250));
    EXPECT_EQ(allPaid, 0);
}

// Another till's card payment of the whole rest is waiting for its terminal: the drawers mark no share
// paid and stay open, but nothing can be paid beside it (the large drawer says why under its list, the
// phone's validate button in a banner). When the card fails, the shares are there to pay again.
TEST_F(SplitViewsTest, DrawersStayOnTheirSharesBesideAPendingCardPaymentOfTheRest)
{
    RecordingUiServices ui;
    order(3, 3200, 3200);
    int allPaid = 0;
    large::SharesDrawer large({1066, 1066, 1068}, [&] { ++allPaid; });
    phone::SharesDrawer phone({1066, 1066, 1068}, [&] { ++allPaid; });
    auto* free = large.findChild<FreeAmount*>();
    auto* refusal = large.findChild<QLabel*>("sharesRefusal");
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(free->isEnabled());
    EXPECT_FALSE(refusal->isVisibleTo(&large));

    QJsonObject card{{"_id", "pay_other"}, {"mode", "credit-card"}, {"provider", "nepting"},
                     {"amount", 3200},     {"balance", "credit"},   {"status", "pending"}};
    paymentBox().put("list", QJsonArray{card});
    settle();
    for (const SharesDrawerModel* model : {large.model(), phone.model()}) {
        EXPECT_FALSE(model->allPaid());
        EXPECT_FALSE(model->isPaid(0) || model->isPaid(1) || model->isPaid(2));
    }
    EXPECT_EQ(allPaid, 0);
    EXPECT_FALSE(free->isEnabled());
    EXPECT_TRUE(refusal->isVisibleTo(&large));
    EXPECT_TRUE(refusal->text().contains(formatCents(3200))) << refusal->text().toStdString();
    phone.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(phone.model()->currentStep(), "capture");
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, refusal->text());

    card["status"] = "failed";
    paymentBox().put("list", QJsonArray{card});
    settle();
    EXPECT_TRUE(free->isEnabled());
    EXPECT_FALSE(refusal->isVisibleTo(&large));
    EXPECT_EQ(opensWith(free), "1066");
    phone.findChild<ButtonValidateAmount*>()->click();
    EXPECT_EQ(phone.model()->currentStep(), "payment");
}

// The shares input reads the rest again whenever the order is read, not only after its own payments.
TEST_F(SplitViewsTest, SharesToolFollowsEveryReadOfTheOrder)
{
    order(4, 5000, 3000);
    Shares tool([](QList<qint64>) {});
    paymentBox().put("leftToPay", 2000);
    EXPECT_TRUE(tool.findChild<QPushButton*>("sharesTile_leftToPay")->text().contains(formatCents(2000)));
    EXPECT_EQ(validateText(&tool), "4 x " + formatCents(500));
}
