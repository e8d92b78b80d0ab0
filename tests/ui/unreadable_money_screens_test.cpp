// The screens over an order whose money the acts cannot read: "leftToPay" sent as the text "15.00" and
// a card payment listed without an amount. Every act refuses such an order, and what the screens show
// of its money follows the same reading: the rest is unknown (a dash, never 0,15 €), the payment
// without an amount reads a dash (never "null"), the figures that are whole cents stay, and no keypad
// is pre-filled from the rest. Both layouts; the picture is payment_page_unreadable.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/payment_rows.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/common/json_list_model.h"
#include "ui/order/order_page_controller.h"
#include "ui/order/order_resume_card.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_cash.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_resume.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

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
    const QSize both(pictures[0].width() + pictures[1].width(), std::max(pictures[0].height(), pictures[1].height()));
    QImage picture(both, QImage::Format_ARGB32);
    picture.fill(Qt::black);
    {
        QPainter painter(&picture);
        painter.drawImage(0, 0, pictures[0]);
        painter.drawImage(pictures[0].width(), 0, pictures[1]);
    }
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
