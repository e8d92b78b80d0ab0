// The screens over an order whose money the acts cannot read: "leftToPay" sent as the text "15.00" and
// a card payment listed without an amount. Every act refuses such an order, and what the screens show
// of its money follows the same reading: the rest is unknown (a dash, never 0,15 €), the payment
// without an amount reads a dash (never "null"), the figures that are whole cents stay, and no keypad
// is pre-filled from the rest. Both layouts; the pictures are payment_page_unreadable and
// split_shares_unreadable. The tools and the refund dialog read it the same way: the shares panel shows
// the rest unknown and shares none of it, a hand-over is never brought down to it, and no refund is
// proposed against it.
#include "support/find_dialog.h"
#include "support/free_amount_panels.h"
#include "support/grab_helper.h"
#include "support/keypad.h"
#include "support/kit_helpers.h"
#include "support/payment_rows.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/split/calculator_model.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/json_list_model.h"
#include "ui/order/order_page_controller.h"
#include "ui/order/order_resume_card.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_resume.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/free_amount.h"
#include "ui/split/helper_sheets.h"
#include "ui/split/split_tools.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

const QString kDash = u"—"_s;

QJsonObject cashMode() { return {{"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}, {"system", true}}; }

// An order of 20.00, 5.00 paid in cash, a card payment of the terminal listed without its amount, and
// a "leftToPay" the server sent as a text.
void putUnreadableOrder()
{
    paymentModesBox().put("list", QJsonArray{cashMode(), QJsonObject{{"reference", "credit-card"},
                                                                     {"name", "Carte bancaire"},
                                                                     {"pos_allowed", true},
                                                                     {"system", true},
                                                                     {"color", "#3B82F6"}}});
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment", "removePayment", "addRefund"}}});
    const QJsonObject order{
        {"_id", "ord_1"},
        {"reference", "C-0042"},
        {"amount_charged", 2000},
        {"amount_charged_formatted", formatCents(2000)},
        {"lines", QJsonArray{QJsonObject{{"_id", "l1"}, {"quantity", 1}, {"amount_charged", 2000}}}}};
    orderBox().put("order", order);
    orderBox().put("id", "ord_1");
    QJsonObject card = testenv::paymentRecord("p2", "credit-card", 0, {{"status", "pending"}, {"provider", "nepting"}});
    card.remove("amount");
    card.remove("amount_formatted");
    paymentBox().put("list", QJsonArray{testenv::paymentRecord("p1", "cash", 500), card});
    paymentBox().put("alreadyPaid", 500);
    paymentBox().put("leftToPay", "15.00");
    paymentBox().put("leftToPayFormatted", "15,00 €");
}

const QJsonObject kCheck{{"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}};

// The same order as the server would send it readably: 15.00 left, the card payment not yet listed.
void putReadableOrder()
{
    putUnreadableOrder();
    paymentModesBox().put("list", QJsonArray{cashMode(), kCheck});
    paymentBox().put("list", QJsonArray{testenv::paymentRecord("p1", "cash", 500)});
    paymentBox().put("leftToPay", 1500);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The figure under a tool's visible validate button.
QString validateText(QWidget* tool)
{
    for (ButtonValidateAmount* button : tool->findChildren<ButtonValidateAmount*>())
        if (button->isVisibleTo(tool))
            return button->text().section(u'\n', 1);
    return {};
}

// The amount an amount button draws: its accessible name is the amount, then the caption.
QString amountOf(const QAbstractButton* button) { return button->accessibleName().section(u' ', 0, 0); }

QStringList rowAmounts(QWidget* page)
{
    QStringList amounts;
    PaymentResume* list = testenv::paymentList(page);
    if (!list)
        return amounts;
    for (const QJsonValue& record : list->payments()->records())
        amounts.append(paymentRowTexts(record.toObject()).last());
    return amounts;
}

} // namespace

TEST(UnreadableOrderMoney, ThePaymentPageShowsItsFiguresUnknownInBothLayouts)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    putUnreadableOrder();
    QList<QImage> pictures;
    for (const auto& [model, size] : {std::tuple{"A920", grab::kPhone}, std::tuple{"E800", grab::kLarge}}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        pictures.append(grab::page(page.get(), size));

        auto* left = page->findChild<OrderResumeBottomButton*>("leftToPayButton");
        ASSERT_TRUE(left);
        EXPECT_EQ(amountOf(left), kDash) << left->accessibleName().toStdString();
        EXPECT_FALSE(left->property("amountCents").isValid());
        EXPECT_EQ(left->property("caption").toString(), "order.left_to_pay");
        // What was paid is whole cents: it stays.
        if (QString(model) == "E800") {
            auto* paid = page->findChild<OrderResumeBottomButton*>("alreadyPaidButton");
            ASSERT_TRUE(paid);
            EXPECT_TRUE(paid->accessibleName().startsWith(formatCents(500) + u' '))
                << paid->accessibleName().toStdString();
        } else {
            auto* paid = page->findChild<QLabel*>("alreadyPaidAmount");
            ASSERT_TRUE(paid);
            EXPECT_EQ(paid->text(), formatCents(500));
            // No card tile charges a rest nobody can read.
            EXPECT_EQ(page->findChild<QWidget*>("shortcut_card"), nullptr);
        }
        EXPECT_EQ(rowAmounts(page.get()), QStringList({formatCents(500), kDash}));
    }

    // The order screens' footers, the same way.
    for (const char* model : {"A920", "E800"}) {
        SCOPED_TRACE(model);
        testenv::setDeviceModel(model);
        std::unique_ptr<QWidget> page(OrderPageController::render());
        grab::page(page.get(), QString(model) == "E800" ? grab::kLarge : grab::kTallPhone);
        auto* left = page->findChild<OrderResumeBottomButton*>("leftToPayButton");
        ASSERT_TRUE(left);
        EXPECT_EQ(amountOf(left), kDash) << left->accessibleName().toStdString();
        auto* paid = page->findChild<OrderResumeBottomButton*>("alreadyPaidButton");
        ASSERT_TRUE(paid);
        EXPECT_TRUE(paid->accessibleName().startsWith(formatCents(500) + u' ')) << paid->accessibleName().toStdString();
    }

    // One picture: the phone page beside the large one.
    const QImage picture = grab::sideBySide(pictures);
    grab::save(picture, "payment_page_unreadable");
}

// The payment panels over the same order: the phone sheet's header reads a dash, the keypads are not
// pre-filled (neither with 15 cents nor with the server's "15,00 €"), and the cash step's header reads
// a dash until an amount is typed.
TEST(UnreadableOrderMoney, NoPanelIsPrefilledFromTheRest)
{
    TempStore store;
    putUnreadableOrder();
    testenv::setDeviceModel("A920");

    BuildBottomSheetContentAddPayment sheet([] {});
    auto* header = sheet.findChild<QLabel*>("sheetLeftToPay");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), kDash);

    PaymentMode keypad({.paymentModeSelected = cashMode()});
    EXPECT_TRUE(keypad.entry().amount.isEmpty());
    EXPECT_EQ(keypad.findChild<QLabel*>("paymentAmount")->text(), "0");

    PaymentCash cash({.paymentModeSelected = cashMode(), .withAmountStep = false});
    EXPECT_TRUE(cash.entry().requested.amount.isEmpty());
    const auto titled = [&cash](const QString& text) {
        for (QLabel* title : cash.findChildren<QLabel*>("paymentModeTitle"))
            if (title->text() == text)
                return true;
        return false;
    };
    EXPECT_TRUE(titled(u"Espèces ("_s + kDash + u")"_s));

    // A prefill given outright (a tool's share) is the panel's own amount, known whatever the rest.
    PaymentCash share({.paymentModeSelected = cashMode(), .prefillAmount = "700", .withAmountStep = false});
    EXPECT_TRUE([&share] {
        for (QLabel* title : share.findChildren<QLabel*>("paymentModeTitle"))
            if (title->text() == u"Espèces ("_s + formatCents(700) + u")"_s)
                return true;
        return false;
    }());
}

// The shares panel over the order, in the phone's tool sheet and in the large payment page's helper
// panel: the total stays, the rest reads a dash and the tool opens on the total; on the rest it
// estimates nothing and shares nothing out (never 0,15 €).
TEST(UnreadableOrderMoney, TheSharesPanelShowsTheRestUnknownInBothLayouts)
{
    const kit_test::ThemeApplied themed;
    TempStore store;
    const testenv::InFrench french;
    putUnreadableOrder();
    QList<QImage> pictures;
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "E800" : "A920");
        testenv::setDeviceModel(large ? "E800" : "A920");
        kit_test::MainWindow main;
        main.window.resize(large ? grab::kLarge : grab::kPhone);
        QList<QList<qint64>> handed;
        Shares* tool = nullptr;
        CalculationHelper* helper = nullptr;
        QPointer<BottomSheet> sheet;
        if (large) {
            main.window.setCentralWidget(OrderPaymentPageController::render());
            helper = main.window.findChild<CalculationHelper*>("calculationHelper");
            ASSERT_TRUE(helper);
            helper->selectHelper("shares");
            tool = qobject_cast<Shares*>(helper->content());
        } else {
            sheet = helperToolSheet("shares", [&handed](QList<qint64> shares) { handed.append(shares); });
            ASSERT_TRUE(sheet);
            sheet->setAnimationDuration(0);
            sheet->open();
            tool = sheet->findChild<Shares*>();
        }
        ASSERT_TRUE(tool);
        QTest::qWait(20);
        auto* total = tool->findChild<QPushButton*>("sharesTile_total");
        auto* left = tool->findChild<QPushButton*>("sharesTile_leftToPay");
        auto* estimate = tool->findChild<QLabel*>("sharesEstimate");
        ASSERT_TRUE(total && left && estimate);
        EXPECT_EQ(left->text(), i18n("payment.total_left_amount", {{"amount", kDash}}));
        EXPECT_EQ(total->text(), i18n("payment.total_amount", {{"amount", formatCents(2000)}}));
        // The rest unknown, the tool opens on the total.
        EXPECT_TRUE(total->property("current").toBool());
        EXPECT_EQ(estimate->text(), i18n("payment.shares_estimated_amount", {{"amount", formatCents(2000)}}));

        // On the rest: nothing estimated, nothing shared out.
        left->click();
        press(tool, "2");
        EXPECT_EQ(estimate->text(), i18n("payment.shares_estimated_amount", {{"amount", kDash}}));
        EXPECT_EQ(validateText(tool), u"2 x "_s + kDash);
        pictures.append(grab::composeWindow(&main.window));
        tool->findChild<ButtonValidateAmount*>()->click();
        settle();
        EXPECT_TRUE(handed.isEmpty());
        if (large) {
            EXPECT_EQ(helper->drawer(), nullptr);
        }

        // The total is read: its shares are as ever.
        total->click();
        EXPECT_EQ(validateText(tool), "2 x " + formatCents(1000));
        if (!large) {
            tool->findChild<ButtonValidateAmount*>()->click();
            EXPECT_EQ(handed, (QList<QList<qint64>>{{1000, 1000}}));
            if (sheet)
                sheet->dismiss();
        }
    }

    const QImage picture = grab::sideBySide(pictures);
    grab::save(picture, "split_shares_unreadable");
}

// Shares drawers opened on the order read readably keep their shares when the boxes then take it
// unreadable: no share is mended down to 15 cents, nor a keypad opened on it. The next readable read is
// measured from the last one followed: 7,50 € paid meanwhile settles a share.
TEST(UnreadableOrderMoney, TheSharesDrawersFollowNoUnreadableRead)
{
    TempStore store;
    putReadableOrder();
    large::SharesDrawer wide({750, 750}, [] {});
    phone::SharesDrawer narrow({750, 750}, [] {});
    const auto amounts = [](SharesDrawerModel* model) {
        QList<std::pair<qint64, bool>> rows;
        for (int i = 0; i < model->count(); ++i)
            rows.append({model->amountAt(i), model->isPaid(i)});
        return rows;
    };
    for (SharesDrawerModel* model : {wide.model(), narrow.model()}) {
        ASSERT_TRUE(model->basis());
        EXPECT_EQ(model->basis()->left, 1500);
    }

    putUnreadableOrder();
    paymentModesBox().put("list", QJsonArray{cashMode(), kCheck});
    settle();
    const QList<std::pair<qint64, bool>> asComputed{{750, false}, {750, false}};
    for (SharesDrawerModel* model : {wide.model(), narrow.model()}) {
        EXPECT_EQ(amounts(model), asComputed);
        EXPECT_EQ(model->basis()->left, 1500);
    }
    auto* free = wide.findChild<FreeAmount*>();
    ASSERT_TRUE(free);
    EXPECT_EQ(free_amount_panels::keypadOpensWith(free, kCheck), "750");
    narrow.findChild<ButtonValidateAmount*>()->click();
    settle();
    auto* step = narrow.findChild<FreeAmount*>();
    ASSERT_TRUE(step);
    EXPECT_EQ(free_amount_panels::keypadOpensWith(step, kCheck), "750");
    narrow.model()->backToCapture();

    paymentBox().put("list",
                     QJsonArray{testenv::paymentRecord("p1", "cash", 500), testenv::paymentRecord("p3", "cash", 750)});
    paymentBox().put("leftToPay", 750);
    settle();
    const QList<std::pair<qint64, bool>> oneSettled{{750, false}, {750, true}};
    for (SharesDrawerModel* model : {wide.model(), narrow.model()})
        EXPECT_EQ(amounts(model), oneSettled);
}

// A calculator's or the lines tool's amount handed to its payment step on the order read readably
// stays as it is when the boxes take the order unreadable (never brought down to 0,15 €, never taken
// back as if nothing were left); a readable read still brings it down.
TEST(UnreadableOrderMoney, AToolsHandOverFollowsNoUnreadableRead)
{
    TempStore store;
    putReadableOrder();
    QJsonObject order = orderBox().get("order").toObject();
    order.insert("lines", QJsonArray{QJsonObject{{"_id", "l1"},
                                                 {"quantity", 1},
                                                 {"product", QJsonObject{{"_id", "prd"}, {"name", "Ticket"}}},
                                                 {"price", QJsonObject{{"_id", "prc"}, {"amount_charged", 1200}}}}});
    orderBox().put("order", order);

    Calculator calculator;
    for (const char* key : {"1", "0"})
        calculator.findChild<QPushButton*>(QString("calcKey_") + key)->click();
    calculator.findChild<ButtonValidateAmount*>()->click();
    ASSERT_TRUE(calculator.model()->handedOver());
    EXPECT_EQ(calculator.model()->handedOver()->amount, 1000);

    Lines lines;
    lines.model()->toggle(0);
    ASSERT_TRUE(lines.model()->validate());
    EXPECT_EQ(lines.model()->handedOver()->amount, 1200);

    putUnreadableOrder();
    settle();
    ASSERT_TRUE(calculator.model()->handedOver());
    EXPECT_EQ(calculator.model()->handedOver()->amount, 1000);
    EXPECT_EQ(calculator.model()->currentStep(), "payment");
    ASSERT_TRUE(lines.model()->handedOver());
    EXPECT_EQ(lines.model()->handedOver()->amount, 1200);
    EXPECT_EQ(lines.model()->currentStep(), "payment");

    // Read readably again with 6,00 € left: both are brought down to it.
    paymentBox().put("list", QJsonArray{testenv::paymentRecord("p1", "cash", 1400)});
    paymentBox().put("leftToPay", 600);
    settle();
    ASSERT_TRUE(calculator.model()->handedOver());
    EXPECT_EQ(calculator.model()->handedOver()->amount, 600);
    ASSERT_TRUE(lines.model()->handedOver());
    EXPECT_EQ(lines.model()->handedOver()->amount, 600);
}

// A payment's refund dialog proposes what may still go back of it, which the order's money bounds:
// over the order unread it proposes nothing and bounds nothing on the screen (the refund's gate reads
// the order itself); read, it proposes the payment's 5,00 €.
TEST(UnreadableOrderMoney, NoRefundIsProposedAgainstTheUnreadMoney)
{
    TempStore store;
    testenv::setDeviceModel("A920");
    kit_test::MainWindow main;
    const QJsonObject cash = testenv::paymentRecord("p1", "cash", 500);
    for (const bool readable : {false, true}) {
        SCOPED_TRACE(readable ? "read" : "unread");
        if (readable)
            putReadableOrder();
        else
            putUnreadableOrder();
        QCoro::Task<void> task = OrderPaymentDialogRefundController::render(cash, {});
        auto* dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->currentAmount(), readable ? "500" : "0");
        dialog->reject();
        ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));
    }
}
