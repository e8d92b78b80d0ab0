// The payment page's words and marks: a payment row's mode name whole in the E800's narrow list (wrapped
// and shrunk, never cut), the share and cashback marks after it, the icons of the choice sheet's
// helper roads, and the phone's left-to-pay button on a customer's cart on hold.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/payment_rows.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_page_model.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_resume.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using namespace kit_test;

// The terminals' large screen as the simulated E800 opens it (host/main.cpp).
constexpr QSize kE800(1280, 720);

// The system modes as the demo back-end seeds them: their names come from the catalogues.
QJsonArray systemModes()
{
    QJsonArray modes;
    for (const auto& [reference, name] :
         {std::pair{"cash", "Espèces"}, std::pair{"credit-card", "Carte bancaire"}, std::pair{"check", "Chèque"},
          std::pair{"gift-voucher", "Bon cadeau"}, std::pair{"ancv", "Chèques-Vacances"},
          std::pair{"passculture", "pass Culture"}})
        modes.append(QJsonObject{{"_id", QString("pm_") + reference},
                                 {"reference", reference},
                                 {"name", name},
                                 {"system", true},
                                 {"pos_allowed", true},
                                 {"color", "#3B82F6"}});
    return modes;
}

void putOrder(QJsonObject order, const QJsonArray& payments, qint64 total, qint64 paid)
{
    order.insert("_id", "ord_1");
    order.insert("reference", "C-0042");
    order.insert("lines", QJsonArray{QJsonObject{{"_id", "l1"}, {"quantity", 1}, {"amount_charged", total}}});
    orderBox().put("order", order);
    orderBox().put("id", "ord_1");
    paymentBox().put("list", payments);
    paymentBox().put("alreadyPaid", paid);
    paymentBox().put("leftToPay", total - paid);
    paymentBox().put("leftToPayFormatted", formatCents(total - paid));
}

QImage pixels(const QIcon& icon) { return icon.pixmap(QSize(20, 20), 2.0).toImage(); }

class PaymentMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", systemModes());
    }
    TempStore store;
};

} // namespace

// On the E800 the list has a third of the screen: the mode's two shares are narrower than "Carte
// bancaire" at the row's type, which was cut to "Carte banc…". Every system mode reads whole now, in
// French (the longest names), with or without a reference under it and a share mark after it, and a
// card payment with both marks.
TEST_F(PaymentMarksTest, ModeNamesReadWholeInTheE800List)
{
    const ThemeApplied themed;
    const LanguageApplied french(QStringLiteral("fr"));
    testenv::setDeviceModel("E800");
    QJsonArray payments;
    int n = 0;
    for (const QJsonValue& mode : systemModes()) {
        const QString reference = mode["reference"].toString();
        payments.append(testenv::paymentRecord(qPrintable("p" + QString::number(n++)), qPrintable(reference), 1250));
        payments.append(testenv::paymentRecord(qPrintable("p" + QString::number(n++)), qPrintable(reference), 98765,
                                               {{"mode_reference", "0001234"}, {"is_sharepay", true}}));
    }
    // Both marks after a name, with a reference under it: the card, and the longest name.
    for (const char* mode : {"credit-card", "ancv"})
        payments.append(
            testenv::paymentRecord(qPrintable("p" + QString::number(n++)), mode, 98765,
                                   {{"mode_reference", "0001234"}, {"is_sharepay", true}, {"is_cashback", true}}));
    putOrder({}, payments, 500000, 10000);
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    grab::page(page.get(), kE800);
    PaymentResume* list = testenv::paymentList(page.get());
    ASSERT_TRUE(list);
    bool narrowerThanTheName = false;
    for (int row = 0; row < list->payments()->count(); ++row) {
        const QJsonObject p = list->payments()->record(row);
        const QString name = paymentRowTexts(p).at(4);
        SCOPED_TRACE(name.toStdString() + (p.contains("mode_reference") ? " with its reference" : ""));
        EXPECT_FALSE(name.startsWith("payment_mode.")) << "a system mode reads as its translation";
        const PaymentModeCell cell = list->modeCell(row);
        EXPECT_EQ(QString(cell.text).remove(u'\n'), name) << "not cut";
        EXPECT_TRUE(ui::textFits(cell.text, cell.font, cell.textBox.size()));
        EXPECT_GE(cell.font.pixelSize(), 10);
        for (const QRect& mark : cell.markBoxes)
            EXPECT_FALSE(mark.intersects(cell.textBox)) << "the marks stand after the name";
        narrowerThanTheName =
            narrowerThanTheName || QFontMetrics(theme::font(14)).horizontalAdvance(name) > cell.textBox.width();
    }
    EXPECT_TRUE(narrowerThanTheName) << "the case that was cut: a name wider than its column at the row's type";
}

// The share and cashback marks of the icon font after the mode, in that order; none on a plain payment.
TEST_F(PaymentMarksTest, ShareAndCashbackMarksFollowTheMode)
{
    struct Case
    {
        QJsonObject extra;
        QList<char32_t> marks;
    };
    const Case cases[] = {
        {{}, {}},
        {{{"is_cashback", true}}, {cashbackMark()}},
        {{{"is_sharepay", true}}, {icons::shareNodes}},
        {{{"is_sharepay", true}, {"is_cashback", true}}, {icons::shareNodes, cashbackMark()}},
        {{{"is_cashback", false}}, {}},
    };
    for (const Case& c : cases) {
        const QJsonObject p = testenv::paymentRecord("p1", "credit-card", 2000, c.extra);
        const PaymentModeCell cell = paymentModeCell(p, paymentRowTexts(p), QRect(0, 0, 200, 56));
        EXPECT_EQ(cell.marks, c.marks);
        ASSERT_EQ(cell.markBoxes.size(), c.marks.size());
        for (qsizetype i = 1; i < cell.markBoxes.size(); ++i)
            EXPECT_LT(cell.markBoxes[i - 1].right(), cell.markBoxes[i].left());
        EXPECT_EQ(cell.text, i18n("payment_mode.mode.credit_card"));
    }
}

// A card payment with cash back in the E800's list, in French: the picture of the mark, and of the
// longest name whole with both marks after it and its reference under it.
TEST_F(PaymentMarksTest, CashbackRowPictureOnTheE800)
{
    const ThemeApplied themed;
    const LanguageApplied french(QStringLiteral("fr"));
    testenv::setDeviceModel("E800");
    putOrder({},
             {testenv::paymentRecord("p1", "credit-card", 4500, {{"is_cashback", true}}),
              testenv::paymentRecord("p2", "cash", 2000, {{"is_cashback", true}, {"balance", "debit"}}),
              testenv::paymentRecord("p3", "credit-card", 1500, {{"is_sharepay", true}}),
              testenv::paymentRecord("p4", "check", 1000, {{"mode_reference", "0001234"}}),
              testenv::paymentRecord("p5", "ancv", 800),
              testenv::paymentRecord("p6", "ancv", 2500,
                                     {{"mode_reference", "0001234"}, {"is_sharepay", true}, {"is_cashback", true}})},
             14500, 12300);
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    const QImage image = grab::page(page.get(), kE800);
    PaymentResume* list = testenv::paymentList(page.get());
    ASSERT_TRUE(list);
    const PaymentModeCell cell = list->modeCell(list->rowOf("p1"));
    ASSERT_EQ(cell.markBoxes.size(), 1);
    // The mark is drawn: some light pixel inside its box on the dark panel.
    const QRect mark = cell.markBoxes.first().translated(list->viewport()->mapTo(page.get(), QPoint()));
    int light = 0;
    for (int y = mark.top(); y <= mark.bottom(); ++y)
        for (int x = mark.left(); x <= mark.right(); ++x)
            light += image.pixelColor(x, y).lightness() > 160;
    EXPECT_GT(light, 10);
    grab::save(image, "payment_rows_cashback_e800");
}

// The choice sheet's helper roads carry their icons: a pie chart for the shares, a calculator for the
// calculator; the lines road and the other payments have none.
TEST_F(PaymentMarksTest, ChoiceSheetRoadsCarryTheirIcons)
{
    putOrder({}, {}, 3000, 0);
    PaymentChoiceSheet sheet;
    struct Case
    {
        const char* road;
        std::optional<char32_t> icon;
    };
    for (const Case& c : {Case{"roadShares", icons::chartPie}, Case{"roadCalculator", icons::calculator},
                          Case{"roadLines", std::nullopt}, Case{"roadPayments", std::nullopt}}) {
        auto* tile = sheet.findChild<QPushButton*>(c.road);
        ASSERT_TRUE(tile) << c.road;
        EXPECT_EQ(tile->icon().isNull(), !c.icon) << c.road;
        if (c.icon) {
            EXPECT_EQ(pixels(tile->icon()), pixels(navGlyphIcon(*c.icon, app_colors::white, 20))) << c.road;
        }
    }
}

// The phone's left-to-pay button does nothing on a customer's cart on hold, even overpaid; elsewhere it
// offers the credit coupon when overpaid, and on the phone the payment choice when something is left.
TEST_F(PaymentMarksTest, LeftToPayButtonOnACartOnHold)
{
    MainWindow main;
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addPayment"}}});
    struct Case
    {
        const char* model;
        bool onHold;
        qint64 left;
        bool coupon;
        bool choice;
    };
    const Case cases[] = {
        {"A920", true, -1500, false, false}, {"A920", true, 1500, false, false}, {"A920", false, -1500, true, false},
        {"A920", false, 1500, false, true},  {"E800", true, -1500, true, false}, {"E800", false, 1500, false, false},
    };
    const QJsonObject onHold{{"source", "public"}, {"expires_on", "2026-12-14T12:00:00Z"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + (c.onHold ? " on hold " : " ") + std::to_string(c.left));
        testenv::setDeviceModel(c.model);
        putOrder(c.onHold ? onHold : QJsonObject(), {}, 3000, 3000 - c.left);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        auto* base = static_cast<OrderPaymentPageBase*>(page.get());
        int coupons = 0;
        base->model()->dialogs.order.generateCoupon = [&coupons]() -> QCoro::Task<void> {
            ++coupons;
            co_return;
        };
        auto* left = page->findChild<QAbstractButton*>("leftToPayButton");
        ASSERT_TRUE(left);
        left->click();
        QTest::qWait(30);
        EXPECT_EQ(coupons, c.coupon ? 1 : 0);
        auto* sheet = main.window.findChild<PaymentChoiceSheet*>();
        EXPECT_EQ(sheet != nullptr, c.choice);
        if (sheet) {
            BottomSheet::of(sheet)->dismiss(0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return main.window.findChildren<BottomSheet*>().isEmpty(); }));
        }
    }
}
