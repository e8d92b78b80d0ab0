// Pictures of the payment screens in the app's theme, written to docs/ with POS_WRITE_SCREENSHOTS=1:
// the page in both layouts, the add-payment sheet, the cash panel on both steps, the modes grid, the
// gateway warning and the shortcut column. Each checks a few things of its look as well.
#include "support/find_dialog.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/payment_rows.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/json_list_model.h"
#include "ui/common/theme.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_resume.h"
#include "ui/payment/shortcut_actions.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

using namespace kit_test;

void seed()
{
    paymentModesBox().put(
        "list",
        QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}, {"color", "#10B981"}},
                   QJsonObject{{"reference", "credit-card"},
                               {"name", "Carte bancaire"},
                               {"pos_allowed", true},
                               {"color", "#3B82F6"}},
                   QJsonObject{{"reference", "check"},
                               {"name", "Chèque"},
                               {"pos_allowed", true},
                               {"color", "#8B5CF6"},
                               {"modeReferenceEnabled", true}},
                   QJsonObject{{"reference", "gift-voucher"},
                               {"name", "Bon cadeau"},
                               {"pos_allowed", true},
                               {"color", "#EC4899"}},
                   QJsonObject{{"reference", "ancv"},
                               {"name", "Chèques-Vacances"},
                               {"pos_allowed", true},
                               {"color", "#0EA5E9"}}});
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"},
                    {"reference", "C-0042"},
                    {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Emma Roux"}}}}}}},
                    {"lines", QJsonArray{QJsonObject{{"_id", "l1"}}}}});
    orderBox().put("id", "ord_1");
    paymentBox().put("list", QJsonArray{testenv::paymentRecord("p1", "cash", 2000),
                                        testenv::paymentRecord("p2", "credit-card", 1500, {{"status", "failed"}}),
                                        testenv::paymentRecord("p3", "check", 1000, {{"mode_reference", "123456"}}),
                                        testenv::paymentRecord("p4", "credit-card", 500,
                                                               {{"status", "charged"}, {"is_cardprint", true}}),
                                        testenv::paymentRecord("p5", "cash", 300, {{"balance", "debit"}})});
    paymentBox().put("alreadyPaid", 3200);
    paymentBox().put("leftToPay", 4300);
    paymentBox().put("leftToPayFormatted", formatCents(4300));
}

} // namespace

TEST(PaymentScreenshots, PagePhoneAndLarge)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kPhone, "payment_page_phone"},
                                            std::tuple{"E800", grab::kLarge, "payment_page_large"}}) {
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        if (QString(model) == "E800") {
            ASSERT_TRUE(testenv::tapPaymentRow(page.get(), "p1"));
            QTest::qWait(20);
        }
        const QImage image = grab::page(page.get(), size);
        auto* left = page->findChild<QWidget*>("leftToPayButton");
        ASSERT_TRUE(left);
        EXPECT_EQ(image.pixelColor(left->mapTo(page.get(), QPoint(left->width() / 2, 4))), QColor(0xEF, 0x44, 0x44))
            << name;
        ASSERT_TRUE(testenv::paymentList(page.get()));
        EXPECT_EQ(testenv::paymentList(page.get())->payments()->count(), 5);
        grab::save(image, name);
    }
}

// An order of 30.00 paid 42.00 in cash, 5.00 of the excess given back as a credit note and 3.00 on
// its way back to a card (the terminal has not answered): "too much paid" reads the 4.00 that may
// still go back, and the page names the refund waiting for its terminal, in both layouts, in French
// as the tills run (payment_page_excess_left_phone, payment_page_excess_left_large).
TEST(PaymentScreenshots, TooMuchPaidIsWhatMayStillGoBack)
{
    const ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    seed();
    paymentBox().put(
        "list", QJsonArray{testenv::paymentRecord("p1", "cash", 4200),
                           testenv::paymentRecord("p2", "credit-card", 300,
                                                  {{"amount", 300}, {"balance", "debit"}, {"status", "pending"}})});
    paymentBox().put("alreadyPaid", 4200);
    paymentBox().put("leftToPay", -1200);
    orderBox().put(
        "coupons",
        QJsonArray{QJsonObject{{"_id", "cpn_1"}, {"reference", "AV-7F3K2"}, {"is_credit", true}, {"amount_off", 500}}});
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kPhone, "payment_page_excess_left_phone"},
                                            std::tuple{"E800", grab::kLarge, "payment_page_excess_left_large"}}) {
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        const QImage image = grab::page(page.get(), size);
        auto* left = page->findChild<QWidget*>("leftToPayButton");
        ASSERT_TRUE(left);
        EXPECT_EQ(left->property("amountCents").toLongLong(), -400) << name;
        EXPECT_EQ(left->property("caption").toString(), "order.too_much_paid") << name;
        auto* waiting = page->findChild<QLabel*>("refundWaitingNotice");
        ASSERT_TRUE(waiting) << name;
        EXPECT_EQ(waiting->text(), i18n("give_back.refund_waiting", {{"amount", formatCents(300)}})) << name;
        grab::save(image, name);
    }
}

// The change dialog over the payment page: nothing of the page (its tiles, its list, its keypad)
// paints over the dim layer, in either layout.
TEST(PaymentScreenshots, ChangeDialogOverThePageDimsAllOfIt)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kPhone, "payment_change_dialog_phone"},
                                            std::tuple{"E800", grab::kLarge, "payment_change_dialog_large"}}) {
        SCOPED_TRACE(name);
        testenv::setDeviceModel(model);
        QMainWindow window;
        window.setCentralWidget(OrderPaymentPageController::render());
        window.resize(size);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        ASSERT_GT(grab::undimmedOutside(grab::composeWindow(&window), {}), 1000) << "a page with light parts";

        QCoro::Task<void> shown = openCashChangeDialog(formatCents(700));
        QPointer<QDialog> dialog = ::openDialog(QStringLiteral("cashChangeDialog"));
        ASSERT_TRUE(dialog);
        QTest::qWait(50);
        const QImage image = grab::composeWindow(&window);
        EXPECT_EQ(grab::undimmedOutside(image, dialog->geometry()), 0);
        grab::save(image, name);
        dialog->reject();
        QCoro::waitFor(shown);
    }
}

TEST(PaymentScreenshots, AddPaymentSheetAndModesGrid)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    testenv::setDeviceModel("A920");
    BuildBottomSheetContentAddPayment sheet({});
    sheet.setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(tw_colors::grey900)));
    grab::save(grab::page(&sheet, QSize(480, 640)), "payment_add_sheet_phone");
    testenv::setDeviceModel("E800");
    OrderPaymentModesGrid grid(3, [](QJsonObject, bool) {});
    EXPECT_TRUE(grid.findChild<QPushButton*>("modeTile_cashback"));
    grab::save(grab::page(&grid, QSize(640, 320)), "payment_modes_grid_large");
}

TEST(PaymentScreenshots, CashPanelBothSteps)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    PaymentCash panel(
        {.paymentModeSelected = QJsonObject{{"reference", "cash"}, {"name", "Espèces"}, {"color", "#10B981"}},
         .withAmountStep = true});
    grab::save(grab::page(&panel, QSize(480, 720)), "payment_cash_requested");
    panel.findChild<QWidget*>("cashPaymentStep")->findChild<QPushButton*>("validateKey")->click();
    panel.findChild<QPushButton*>("cashKey_5000")->click();
    EXPECT_EQ(panel.findChild<QLabel*>("cashReturned")->text(), formatCents(700));
    grab::save(grab::page(&panel, QSize(480, 720)), "payment_cash_received");
}

TEST(PaymentScreenshots, GatewayWarningAndShortcutColumn)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    testenv::setDeviceModel("E800");
    const QJsonObject stored{{"GLOBAL_STATUS", "1"}};
    const QJsonObject waiting{
        {"_id", "p9"},
        {"amount", "43.0"},
        {"order", QJsonObject{{"reference", "C-0042"},
                              {"customer",
                               QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Emma Roux"},
                                                                                     {"family_name", "Roux"}}}}}}}}}};
    // Over a window of each layout's size: the dialog takes its share of the screen.
    for (const bool large : {false, true}) {
        MainWindow main;
        main.window.resize(large ? grab::kLarge : grab::kPhone);
        main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
        QTest::qWait(20);
        std::unique_ptr<QDialog> warning;
        if (large)
            warning = std::make_unique<large::DialogPaymentGatewayWarning>(stored, waiting, &main.window);
        else
            warning = std::make_unique<phone::DialogPaymentGatewayWarning>(stored, waiting, &main.window);
        EXPECT_TRUE(warning->findChild<QLabel*>("warningStatus")->text().endsWith(i18n("payment.status.captured")));
        showOnLayer(warning.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(warning.get()));
        QTest::qWait(50);
        grab::save(grab::composeWindow(&main.window, {warning.get()}),
                   large ? "payment_gateway_warning_large" : "payment_gateway_warning_phone");
    }
    // The column in the staff's language, at the E800's height: the tiles from the top at their own
    // height, the rest of the column empty.
    const testenv::InFrench french;
    ShortcutActionsList column({.leftToPay = 4300, .loyalty = [] {}, .flows = [] {}});
    EXPECT_TRUE(column.findChild<QPushButton*>("shortcut_card"));
    EXPECT_TRUE(column.findChild<QPushButton*>("shortcut_cash"));
    // The page's colour behind the column only: the tiles and their lines keep the theme's.
    column.setAttribute(Qt::WA_StyledBackground);
    column.setStyleSheet(QStringLiteral("#shortcutColumn { background: %1; }").arg(theme::css(app_colors::midnight)));
    grab::save(grab::page(&column, QSize(160, 720)), "payment_shortcut_column");
}

// The phone's choice sheet follows the order while it is open: its card tile while something is left to
// pay, none once the order is paid. The phone page shows a card payment waiting for its terminal.
TEST(PaymentScreenshots, ChoiceSheetFollowsTheOrderAndThePageShowsAPendingCardPayment)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    const testenv::InFrench french;
    testenv::setDeviceModel("A920");
    PaymentChoiceSheet sheet;
    // The sheet's colour behind the tiles only: the tiles keep the theme's.
    sheet.setAttribute(Qt::WA_StyledBackground);
    sheet.setStyleSheet(QStringLiteral("#paymentChoiceSheet { background: %1; }").arg(theme::css(tw_colors::grey900)));
    auto* card = sheet.findChild<QPushButton*>("shortcut_card");
    ASSERT_TRUE(card);
    grab::save(grab::page(&sheet, QSize(480, 640)), "payment_choice_sheet_phone");
    EXPECT_TRUE(card->isVisible());
    paymentBox().put("leftToPay", 0);
    paymentBox().put("leftToPayFormatted", formatCents(0));
    grab::save(grab::page(&sheet, QSize(480, 640)), "payment_choice_sheet_phone_paid");
    EXPECT_FALSE(card->isVisible()) << "nothing is left to pay";

    paymentBox().put("list", QJsonArray{testenv::paymentRecord("p1", "cash", 2000),
                                        testenv::paymentRecord("p9", "credit-card", 4300,
                                                               {{"status", "pending"}, {"provider", "nepting"}})});
    paymentBox().put("alreadyPaid", 2000);
    paymentBox().put("leftToPay", 4300);
    paymentBox().put("leftToPayFormatted", formatCents(4300));
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    const QImage image = grab::page(page.get(), grab::kPhone);
    ASSERT_TRUE(testenv::paymentList(page.get()));
    EXPECT_EQ(testenv::paymentList(page.get())->rowOf("p9"), 1);
    grab::save(image, "payment_page_phone_pending_card");
}

// A card payment and a refund recorded longer ago than a terminal may answer them, nothing following
// them: the rows read "to check" and the page says how to settle each, on both layouts, in French
// (payment_page_to_check_phone, payment_page_to_check_large).
TEST(PaymentScreenshots, ThePageTellsAPaymentAndARefundNothingFollowsAsToCheck)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    const testenv::InFrench french;
    const QString longAgo = store.clock().now().addSecs(-3600).toUTC().toString(Qt::ISODateWithMs);
    paymentBox().put(
        "list",
        QJsonArray{
            testenv::paymentRecord("p1", "cash", 2000),
            testenv::paymentRecord(
                "p8", "credit-card", 1000,
                {{"status", "pending"}, {"balance", "debit"}, {"amount", 1000}, {"created_on", longAgo}}),
            testenv::paymentRecord(
                "p9", "credit-card", 1650,
                {{"status", "pending"}, {"provider", "zaroruziveri"}, {"amount", 1650}, {"created_on", longAgo}})});
    for (const auto& [model, size, name] : {std::tuple{"A920", grab::kPhone, "payment_page_to_check_phone"},
                                            std::tuple{"E800", grab::kLarge, "payment_page_to_check_large"}}) {
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        const QImage image = grab::page(page.get(), size);
        ASSERT_TRUE(testenv::paymentList(page.get()));
        const QJsonArray listed = paymentBox().get("list").toArray();
        EXPECT_EQ(paymentRowTexts(listed[1].toObject())[3], "À vérifier") << name;
        EXPECT_EQ(paymentRowTexts(listed[2].toObject())[3], "À vérifier") << name;
        auto* notice = page->findChild<QLabel*>("refundWaitingNotice");
        ASSERT_TRUE(notice) << name;
        EXPECT_TRUE(notice->text().startsWith(i18n("followed_payments.card_to_check", {{"amount", formatCents(1650)}})))
            << notice->text().toStdString();
        EXPECT_TRUE(notice->text().endsWith(i18n("followed_payments.refund_to_check", {{"amount", formatCents(1000)}})))
            << notice->text().toStdString();
        grab::save(image, name);
    }
}
