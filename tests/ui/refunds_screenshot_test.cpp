// Pictures of the refund dialogs in both layouts, over an order overpaid by 5.00 with one card
// payment of 30.00: refund_payment_*, overpaid_choice_*, overpaid_refund_*, overpaid_coupon_* (in
// French, as the tills run), overpaid_owing_* (the overpayment dialog over the same order owing
// 69.03), overpaid_refund_waiting_* and refund_payment_waiting_* (the excess on its way back by a
// refund waiting for its terminal), credit_coupon_*, and credit_coupon_owing_*. Written to docs/ with
// POS_WRITE_SCREENSHOTS=1.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "domain/payment/refunds.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_refund.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

void seedOverpaidOrder()
{
    paymentModesBox().put("list", QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}},
                                             QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}},
                                             QJsonObject{{"reference", "check"}, {"name", "Chèque"}}});
    paymentBox().put("leftToPay", -500);
    paymentBox().put("alreadyPaid", 3500);
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"},
                    {"customer", QJsonObject{{"_id", "cus_1"}, {"user", QJsonObject{{"email", "lea@example.com"}}}}}});
    // A promotion applied to the order and one credit note already made for it.
    orderBox().put("coupons",
                   QJsonArray{QJsonObject{{"_id", "cpn_welcome10"}, {"reference", "WELCOME10"}},
                              QJsonObject{{"_id", "cpn_1"}, {"reference", "AV-7F3K2"}, {"is_credit", true}}});
}

// Opens the dialog over a themed window of `size`, grabs the window with it and closes it.
void grabDialogOver(const QSize& size, const QString& name, const std::function<QDialog*(QWidget*)>& make)
{
    MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    dialog->adjustSize();
    QTest::qWait(50);
    const QImage image = grab::composeWindow(&main.window, {dialog});
    EXPECT_FALSE(image.isNull());
    grab::save(image, name);
    dialog->reject();
    QCoro::waitFor(shown);
}

} // namespace

TEST(RefundsScreenshot, EveryRefundDialogInBothLayouts)
{
    const ThemeApplied themed;
    TempStore store;
    seedOverpaidOrder();
    const QJsonObject card{{"_id", "pay_card"}, {"amount", 3000}, {"mode", "credit-card"}};
    for (const auto& [size, layout] : {std::pair{grab::kPhone, "phone"}, std::pair{grab::kLarge, "large"}}) {
        const bool large = QString::fromLatin1(layout) == u"large";
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(layout);
        grabDialogOver(size, "refund_payment" + suffix, [&](QWidget* parent) -> QDialog* {
            const PaymentRefundOptions options{.payment = card, .bound = 3000};
            DialogPaymentRefundBase* dialog =
                large ? static_cast<DialogPaymentRefundBase*>(new large::DialogPaymentRefund(options, parent))
                      : new phone::DialogPaymentRefund(options, parent);
            // Part of the payment typed: the title names it.
            dialog->clearAmount();
            for (const char* key : {"1", "5", "00"})
                dialog->pressKey(QString::fromLatin1(key));
            return dialog;
        });
        {
            const testenv::InFrench french;
            const auto overpayment = [large](QWidget* parent, const char* tile) -> QDialog* {
                DialogRefundBase* dialog =
                    large ? static_cast<DialogRefundBase*>(new large::DialogRefund(refund_steps::choice, parent))
                          : new phone::DialogRefund(parent);
                if (tile)
                    dialog->findChild<QPushButton*>(QString::fromLatin1(tile))->click();
                return dialog;
            };
            grabDialogOver(size, "overpaid_choice" + suffix,
                           [&](QWidget* parent) { return overpayment(parent, nullptr); });
            grabDialogOver(size, "overpaid_refund" + suffix,
                           [&](QWidget* parent) { return overpayment(parent, "refundChoiceRefund"); });
            grabDialogOver(size, "overpaid_coupon" + suffix,
                           [&](QWidget* parent) { return overpayment(parent, "refundChoiceCoupon"); });
            // Owing: nothing to give back, whichever step an opener asks.
            paymentBox().put("leftToPay", 6903);
            grabDialogOver(size, "overpaid_owing" + suffix,
                           [&](QWidget* parent) { return overpayment(parent, nullptr); });
            paymentBox().put("leftToPay", -500);
            // The excess on its way back by a card refund still waiting for its terminal: the dialog
            // names it, and the payment's own refund offers only what the order may still give back.
            paymentBox().put("list", QJsonArray{QJsonObject{{"_id", "pay_card"},
                                                            {"amount", 3500},
                                                            {"mode", "credit-card"},
                                                            {"status", "captured"},
                                                            {"balance", "credit"}},
                                                QJsonObject{{"_id", "pay_r"},
                                                            {"amount", 500},
                                                            {"mode", "credit-card"},
                                                            {"status", "pending"},
                                                            {"balance", "debit"}}});
            grabDialogOver(size, "overpaid_refund_waiting" + suffix,
                           [&](QWidget* parent) { return overpayment(parent, nullptr); });
            grabDialogOver(size, "refund_payment_waiting" + suffix, [&](QWidget* parent) -> QDialog* {
                const PaymentRefundOptions options{.payment = card, .bound = 3000, .notice = refundWaitingText(500)};
                return large ? static_cast<DialogPaymentRefundBase*>(new large::DialogPaymentRefund(options, parent))
                             : new phone::DialogPaymentRefund(options, parent);
            });
            paymentBox().remove("list");
        }
        grabDialogOver(size, "credit_coupon" + suffix,
                       [](QWidget* parent) -> QDialog* { return new OrderDialogGenerateCoupon(parent); });
        // The same order owing 69.03: the credit made is listed, none is offered.
        paymentBox().put("leftToPay", 6903);
        grabDialogOver(size, "credit_coupon_owing" + suffix,
                       [](QWidget* parent) -> QDialog* { return new OrderDialogGenerateCoupon(parent); });
        paymentBox().put("leftToPay", -500);
    }
}
