// Pictures of the calculation tools in the app's theme, written to docs/ with POS_WRITE_SCREENSHOTS=1:
// the large payment page with the helper panel on each tool, the shares' end drawer over the window,
// and the calculator in its phone sheet. Each checks a few things of its look as well.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/money.h"
#include "core/store/hive_helper.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/theme.h"
#include "ui/payment/order_payment_page.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/calculator.h"
#include "ui/split/helper_end_drawer.h"
#include "ui/split/helper_sheets.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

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
                   QJsonObject{{"reference", "check"}, {"name", "Chèque"}, {"pos_allowed", true}, {"color", "#8B5CF6"}},
                   QJsonObject{{"reference", "gift-voucher"},
                               {"name", "Bon cadeau"},
                               {"pos_allowed", true},
                               {"color", "#EC4899"}}});
    orderBox().put(
        "order",
        QJsonObject{
            {"_id", "ord_1"},
            {"reference", "C-0042"},
            {"room_players", 4},
            {"amount_charged", 5000},
            {"lines", QJsonArray{QJsonObject{{"_id", "l1"},
                                             {"quantity", 3},
                                             {"product_type", "product"},
                                             {"amount_charged", 3000},
                                             {"product", QJsonObject{{"_id", "prd_t"}, {"name", "Escape ticket"}}},
                                             {"price", QJsonObject{{"_id", "prc_t"}, {"amount_charged", 1000}}}},
                                 QJsonObject{{"_id", "l2"},
                                             {"quantity", 2},
                                             {"product_type", "product"},
                                             {"amount_charged", 2000},
                                             {"product", QJsonObject{{"_id", "prd_s"}, {"name", "Soda 33cl"}}},
                                             {"price", QJsonObject{{"_id", "prc_s"}, {"amount_charged", 1000}}}}}}});
    orderBox().put("id", "ord_1");
    paymentBox().put("list", QJsonArray{QJsonObject{{"_id", "p1"},
                                                    {"mode", "cash"},
                                                    {"status", "captured"},
                                                    {"balance", "credit"},
                                                    {"amount_formatted", formatCents(2000)},
                                                    {"date", "2026-12-14T09:30:00.000Z"}}});
    paymentBox().put("alreadyPaid", 2000);
    paymentBox().put("leftToPay", 3000);
    paymentBox().put("leftToPayFormatted", formatCents(3000));
}

void tap(QWidget* calculator, const QStringList& keys)
{
    for (const QString& key : keys)
        calculator->findChild<QPushButton*>("calcKey_" + key)->click();
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
}

} // namespace

TEST(CalculationHelperScreenshots, PanelOnEachToolLarge)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    testenv::setDeviceModel("E800");
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    auto* helper = page->findChild<CalculationHelper*>("calculationHelper");
    ASSERT_TRUE(helper);
    for (const char* tool : {"free_amount", "shares", "lines", "calculator"}) {
        helper->findChild<HelperTile*>(QString("helperTile_") + tool)->click();
        settle();
        if (QString(tool) == "calculator") {
            tap(helper->content(), {"1", "2", "plus", "3", "equals", "times", "2", "equals", "minus", "4"});
            QTest::qWait(Calculator::kLogScrollMs + 100);
        }
        const QImage image = grab::page(page.get(), grab::kLarge);
        auto* tile = helper->findChild<HelperTile*>(QString("helperTile_") + tool);
        EXPECT_EQ(image.pixelColor(tile->mapTo(page.get(), QPoint(tile->width() / 2, 3))),
                  theme::color(HelperTile::kSelectedFill))
            << tool;
        grab::save(image, QString("calculation_helper_%1_large").arg(tool));
    }
}

TEST(CalculationHelperScreenshots, SharesEndDrawerLarge)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    testenv::setDeviceModel("E800");
    MainWindow main;
    main.window.resize(grab::kLarge);
    auto* page = OrderPaymentPageController::render();
    main.window.setCentralWidget(page);
    QTest::qWait(20);
    auto* helper = page->findChild<CalculationHelper*>("calculationHelper");
    ASSERT_TRUE(helper);
    helper->selectHelper("shares");
    helper->sharesComputed({750, 750, 750, 750});
    HelperEndDrawer* drawer = helper->drawer();
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer->pos() == QPoint(0, 0); }, 2000));
    QTest::qWait(20);
    const QImage image = grab::composeWindow(&main.window);
    auto* band = drawer->findChild<QWidget*>("unlinkPaymentsBand");
    ASSERT_TRUE(band->isVisible()) << "the seeded cash payment settles no line";
    EXPECT_EQ(image.pixelColor(band->mapTo(&main.window, QPoint(4, 4))), theme::color(banner_colors::red));
    grab::save(image, "shares_end_drawer_large");
}

TEST(CalculationHelperScreenshots, CalculatorSheetPhone)
{
    const ThemeApplied themed;
    TempStore store;
    seed();
    testenv::setDeviceModel("A920");
    MainWindow main;
    main.window.resize(grab::kPhone);
    main.page->setStyleSheet(QStringLiteral("background: %1;").arg(theme::css(app_colors::midnight)));
    QTest::qWait(20);
    BottomSheet* sheet = helperToolSheet("calculator", {});
    ASSERT_TRUE(sheet);
    sheet->setAnimationDuration(0);
    sheet->open();
    auto* calculator = sheet->findChild<Calculator*>();
    ASSERT_TRUE(calculator);
    tap(calculator, {"4", "5", "divide", "2", "equals", "plus", "1", "point", "5"});
    QTest::qWait(Calculator::kLogScrollMs + 100);
    const QImage image = grab::composeWindow(&main.window);
    EXPECT_GT(sheet->panel()->height(), grab::kPhone.height() / 2) << "keys and log in full";
    grab::save(image, "calculator_sheet_phone");
    sheet->dismiss();
}
