// Pictures of the culture-pass panel, the card-imprint dialog (choice and amount steps) and the payment
// proof dialog in both layouts, written to docs/ with POS_WRITE_SCREENSHOTS=1. Each checks a few things
// of its look as well.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/common/dialog_host.h"
#include "ui/common/theme.h"
#include "ui/payment/dialog_card_print.h"
#include "ui/payment/dialog_print_payment_proof.h"
#include "ui/payment/payment_passculture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit_test;

QJsonObject cardPayment()
{
    return QJsonObject{{"_id", "p_card"},
                       {"mode", "credit-card"},
                       {"status", "charged"},
                       {"is_cardprint", true},
                       {"amount", 5000},
                       {"amount_formatted", formatCents(5000)},
                       {"created_on", "2026-12-14T09:30:00.000Z"},
                       {"metadata", QJsonObject{{"RESERVATION_ID", "RES-1"},
                                                {"MERCHANT_TRS_ID", "trs-1"},
                                                {"HOLDER_TICKET", "TICKET CLIENT"},
                                                {"MERCHANT_TICKET", "TICKET COMMERCANT"}}}};
}

void seed()
{
    paymentModesBox().put("list", QJsonArray{QJsonObject{{"reference", "credit-card"}, {"name", "Carte bancaire"}}});
    orderBox().put(
        "order",
        QJsonObject{{"_id", "ord_1"}, {"customer", QJsonObject{{"user", QJsonObject{{"email", "emma@example.com"}}}}}});
    orderBox().put("id", "ord_1");
}

// Opens the dialog made by `make` over a themed window of `size`, lets `act` change it, grabs both.
void grabDialog(const QSize& size, const QString& name, const std::function<QDialog*(QWidget*)>& make,
                const std::function<void(QDialog*)>& act = {})
{
    MainWindow main;
    main.window.resize(size);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    QDialog* dialog = make(&main.window);
    QCoro::Task<int> shown = showDialog(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    if (act)
        act(dialog);
    QTest::qWait(50);
    grab::save(grab::composeWindow(&main.window, {dialog}), name);
    dialog->reject();
    QCoro::waitFor(shown);
}

} // namespace

TEST(PassproofScreenshots, PassculturePanel)
{
    const ThemeApplied themed;
    TempStore store;
    for (const auto& [size, name] : {std::pair{QSize(480, 360), "payment_passculture_phone"},
                                     std::pair{QSize(640, 360), "payment_passculture_large"}}) {
        PaymentPassculture panel(
            {.paymentModeSelected =
                 QJsonObject{{"reference", "passculture"}, {"name", "pass Culture"}, {"color", "#8B5CF6"}},
             .showBackArrow = QString(name).endsWith("large")});
        panel.findChild<QLineEdit*>("passcultureCode")->setText("PC-1250");
        panel.setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(tw_colors::grey900)));
        const QImage image = grab::page(&panel, size);
        auto* validate = panel.findChild<QPushButton*>("passcultureValidate");
        EXPECT_TRUE(validate->isEnabled());
        EXPECT_EQ(image.pixelColor(validate->mapTo(&panel, QPoint(4, validate->height() / 2))),
                  theme::color(tw_colors::grey700))
            << name;
        grab::save(image, QString::fromLatin1(name));
    }
}

TEST(PassproofScreenshots, CardPrintBothStepsBothLayouts)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    grabDialog(grab::kTallPhone, "card_print_choice_phone",
               [](QWidget* parent) -> QDialog* { return new phone::DialogCardPrint(cardPayment(), {}, parent); });
    grabDialog(grab::kLarge, "card_print_choice_large",
               [](QWidget* parent) -> QDialog* { return new large::DialogCardPrint(cardPayment(), {}, parent); });
    const auto amountStep = [](QDialog* dialog) {
        dialog->findChild<QPushButton*>("cardPrintFill")->click();
        for (const char* key : {"key_C", "key_3", "key_5", "key_0", "key_0"})
            if (auto* button = dialog->findChild<QPushButton*>(key))
                button->click();
        EXPECT_EQ(dialog->findChild<QLabel*>("cardPrintDisplay")->text(), formatCents(3500));
    };
    grabDialog(
        grab::kTallPhone, "card_print_amount_phone",
        [](QWidget* parent) -> QDialog* { return new phone::DialogCardPrint(cardPayment(), {}, parent); }, amountStep);
    grabDialog(
        grab::kLarge, "card_print_amount_large",
        [](QWidget* parent) -> QDialog* { return new large::DialogCardPrint(cardPayment(), {}, parent); }, amountStep);
}

TEST(PassproofScreenshots, PaymentProofBothLayouts)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    grabDialog(grab::kTallPhone, "payment_proof_phone",
               [](QWidget* parent) -> QDialog* { return new phone::DialogPrintPaymentProof(cardPayment(), parent); });
    grabDialog(grab::kLarge, "payment_proof_large",
               [](QWidget* parent) -> QDialog* { return new large::DialogPrintPaymentProof(cardPayment(), parent); });
}
