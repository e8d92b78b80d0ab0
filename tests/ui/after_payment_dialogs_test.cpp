// The dialogs of the after-payment road as the user meets them: the finish dialog's two tiles (and no
// other way out), the payment-status dialog closing whatever was open beneath it, the refund
// dialog's steps and its result when closed, and the domain reaching them through the interface the ui registers.
#include "support/find_dialog.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/domain_dialogs.h"
#include "domain/payment/payment_status.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/order/finish_dialog.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_payment_status.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/register_dialogs.h"

#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

using namespace kit_test;

QStringList labelTexts(const QWidget* parent)
{
    QStringList out;
    for (const QLabel* label : parent->findChildren<QLabel*>())
        out << label->text();
    return out;
}

} // namespace

TEST(FinishDialog, TwoEqualTilesAndNoOtherWayOut)
{
    TempStore store;
    MainWindow main;
    main.window.resize(1280, 800);
    registerDomainDialogs();

    const struct
    {
        const char* tile;
        FinishChoice choice;
    } cases[] = {{"finishStay", FinishChoice::Stay}, {"finishLeave", FinishChoice::Leave}};
    for (const auto& c : cases) {
        QCoro::Task<FinishChoice> asked = openFinishActionDialog("goto_dashboard");
        auto* dialog = openDialog<FinishDialog>("finishDialog");
        ASSERT_NE(dialog, nullptr);

        // 30 % of the window on each side, no title and no buttons of the frame.
        const QWidget* content = dialog->findChild<QWidget*>("contentBox");
        EXPECT_EQ(content->width(), 384);
        EXPECT_EQ(content->height(), 240);
        EXPECT_EQ(dialog->closeButton(), nullptr);
        EXPECT_EQ(dialog->validateButton(), nullptr);
        EXPECT_TRUE(labelTexts(dialog).contains(i18n("order.finish_action")));

        auto* stay = dialog->findChild<FinishTile*>("finishStay");
        auto* leave = dialog->findChild<FinishTile*>("finishLeave");
        ASSERT_TRUE(stay && leave);
        EXPECT_EQ(stay->width(), leave->width());
        EXPECT_EQ(stay->findChild<IconFontAwesome*>()->icon(), char32_t(62211));
        EXPECT_EQ(leave->findChild<IconFontAwesome*>()->icon(), char32_t(62762));
        EXPECT_EQ(labelTexts(stay), QStringList{i18n("order.finish_action_stay")});
        EXPECT_EQ(labelTexts(leave), QStringList{i18n("order.finish_action_leave")});

        // Neither Escape nor a tap beside it closes it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTest::mouseClick(main.page, Qt::LeftButton, {}, QPoint(5, 5));
        testenv::processEvents();
        ASSERT_TRUE(dialog->isVisible());

        QTest::mouseClick(dialog->findChild<FinishTile*>(c.tile), Qt::LeftButton);
        EXPECT_EQ(testenv::run(std::move(asked)), c.choice) << c.tile;
    }
}

TEST(DialogPaymentStatus, ClosingItClosesTheDialogsBeneath)
{
    TempStore store;
    MainWindow main;
    registerDomainDialogs();

    // A payment dialog is open when the status comes.
    auto* beneath = new SuperDialog({.content = new QLabel("payment")}, &main.window);
    QPointer<SuperDialog> beneathAlive(beneath);
    QCoro::Task<int> beneathTask = showDialog(beneath);

    QCoro::Task<void> status = processDialogPaymentStatus(false, i18n("payment.payment_failed"));
    auto* dialog = openDialog<DialogPaymentStatus>("dialogPaymentStatus");
    if (!dialog) // opened over the main window as a child
        dialog = main.window.findChild<DialogPaymentStatus*>("dialogPaymentStatus");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->success());
    EXPECT_NE(dialog->findChild<IconFontAwesome*>("paymentStatusFailure"), nullptr);
    EXPECT_TRUE(labelTexts(dialog).contains(i18n("payment.payment_failed")));
    EXPECT_TRUE(labelTexts(dialog).contains(i18n("payment.save_payment")));
    ASSERT_NE(dialog->closeButton(), nullptr);
    EXPECT_EQ(dialog->validateButton(), nullptr);

    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    testenv::run(std::move(status));
    EXPECT_EQ(testenv::run(std::move(beneathTask)), int(QDialog::Rejected));
    testenv::waitFor([&] { return beneathAlive.isNull(); });
    EXPECT_TRUE(beneathAlive.isNull() || !beneathAlive->isVisible());
    EXPECT_TRUE(main.window.isVisible()) << "the page under the dialogs stays";
}

// What the dialog says for each outcome: the success text whatever message came with a success (the
// after-payment road passes "payment.payment_added"), the warning word between the red triangle and a
// failure's own message.
TEST(DialogPaymentStatus, SaysTheOutcomeUnderItsTitle)
{
    TempStore store;
    struct Case
    {
        bool success;
        QString message;
        QStringList texts; // every label's text
        const char* mark;
    };
    const Case cases[] = {
        {true,
         i18n("payment.payment_added"),
         {i18n("payment.save_payment"), i18n("payment.payment_success")},
         "paymentStatusSuccess"},
        {true, QString(), {i18n("payment.save_payment"), i18n("payment.payment_success")}, "paymentStatusSuccess"},
        {false,
         "Carte refusée",
         {i18n("payment.save_payment"), i18n("general.warning"), "Carte refusée"},
         "paymentStatusFailure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        DialogPaymentStatus dialog(c.success, c.message);
        QStringList shown;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                shown << label->text();
        shown.sort();
        QStringList expected = c.texts;
        expected.sort();
        EXPECT_EQ(shown, expected);
        auto* mark = dialog.findChild<IconFontAwesome*>(c.mark);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->icon(), c.success ? icons::check : icons::warning);
        if (!c.success) {
            // The warning word stands under the mark, the message under it.
            auto* warning = dialog.findChild<QLabel*>("paymentStatusWarning");
            auto* message = dialog.findChild<QLabel*>("paymentStatusMessage");
            ASSERT_TRUE(warning && message);
            dialog.resize(500, 500);
            dialog.show();
            EXPECT_LT(mark->mapTo(&dialog, QPoint()).y(), warning->mapTo(&dialog, QPoint()).y());
            EXPECT_LT(warning->mapTo(&dialog, QPoint()).y(), message->mapTo(&dialog, QPoint()).y());
        }
    }
}

// The box is half the window each way on both layouts (the kit's share of the host window).
TEST(DialogPaymentStatus, TakesHalfTheWindow)
{
    TempStore store;
    MainWindow main; // 800 x 600
    for (const char* model : {"E800", "A920"}) {
        testenv::setDeviceModel(QString::fromLatin1(model));
        DialogPaymentStatus dialog(true, QString(), &main.window);
        dialog.show();
        EXPECT_EQ(dialog.findChild<QWidget*>("contentBox")->size(), QSize(400, 300)) << model;
    }
}

TEST(DialogRefund, OpensOnTheStepAskedAndHandsBackNothingWhenClosed)
{
    TempStore store;
    MainWindow main;
    registerDomainDialogs();
    paymentBox().put("leftToPay", -500);

    for (const char* step : {"refund", "coupon"}) {
        QCoro::Task<QJsonValue> refund = openRefundDialog(QString::fromLatin1(step));
        auto* dialog = openDialog<large::DialogRefund>("dialogRefund");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->currentStep(), QString::fromLatin1(step));
        QWidget* shown = dialog->refundStep() ? static_cast<QWidget*>(dialog->refundStep())
                                              : static_cast<QWidget*>(dialog->couponStep());
        ASSERT_NE(shown, nullptr) << step;
        auto* close = shown->findChild<QPushButton*>("closeButton");
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_TRUE(testenv::run(std::move(refund)).isNull()) << step;
        testenv::processEvents();
    }
}

TEST(DomainDialogs, WithoutTheUiNothingOpensAndTheDefaultsAnswer)
{
    TempStore store;
    domainDialogs() = DomainDialogs();
    testenv::run(openPaymentStatusDialog(true, "ok"));
    EXPECT_EQ(testenv::run(openFinishActionDialog("goto_dashboard")), FinishChoice::Stay);
    EXPECT_TRUE(testenv::run(openRefundDialog("refund")).isNull());
    EXPECT_FALSE(testenv::anyDialogOpen());
}
