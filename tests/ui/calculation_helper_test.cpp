// The large payment page's calculation panel offscreen: its tiles by the user's rights, the one mark
// of the selection, a tool made afresh on each selection, and the end drawer the shares open (over
// the whole window, titled with their number, the red band counting the payments that settle no
// line, closed by its control or once every share is paid, which selects the free amount).
#include "support/free_amount_panels.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/i18n.h"
#include "core/store/hive_helper.h"
#include "domain/split/calculator_model.h"
#include "ui/common/bottom_sheet.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_openers.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/free_amount.h"
#include "ui/split/helper_end_drawer.h"
#include "ui/split/helper_sheets.h"
#include "ui/split/split_tools.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QJsonObject kVoucher{{"_id", "pm_meal"},
                           {"reference", "meal-voucher"},
                           {"name", "Titre-restaurant"},
                           {"pos_allowed", true}};

void rights(const QStringList& actions)
{
    QJsonArray pos;
    for (const QString& a : actions)
        pos.append(a);
    accountBox().put("permissions", QJsonObject{{"pos", pos}});
}

QStringList tileNames(const CalculationHelper& helper)
{
    QStringList names;
    for (const HelperTile* tile : helper.findChildren<HelperTile*>())
        names << tile->objectName();
    return names;
}

QStringList selectedTiles(const CalculationHelper& helper)
{
    QStringList names;
    for (const HelperTile* tile : helper.findChildren<HelperTile*>())
        if (tile->isSelected())
            names << tile->objectName();
    return names;
}

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class CalculationHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store.open();
        paymentModesBox().put("list", QJsonArray{kVoucher});
        paymentBox().put("leftToPay", 3000);
        rights({"addPayment"});
    }
    TempStore store;
};

} // namespace

TEST_F(CalculationHelperTest, TilesByRights)
{
    const QStringList tools{"helperTile_free_amount", "helperTile_shares", "helperTile_lines", "helperTile_calculator"};
    const struct
    {
        QStringList rights;
        QStringList extra;
    } cases[] = {
        {{"addPayment"}, {}},
        {{"addPayment", "addRefund"}, {"helperTile_addRefund"}},
        {{"addPayment", "openCashDrawer"}, {"helperTile_openCashDrawer"}},
        {{"addPayment", "addRefund", "openCashDrawer"}, {"helperTile_addRefund", "helperTile_openCashDrawer"}},
    };
    for (const auto& c : cases) {
        rights(c.rights);
        CalculationHelper helper;
        EXPECT_EQ(tileNames(helper), tools + c.extra) << c.rights.join(",").toStdString();
    }
    rights({"addRefund", "openCashDrawer"});
    CalculationHelper helper;
    EXPECT_EQ(helper.findChild<HelperTile*>("helperTile_addRefund")->label(), i18n("order.coupon_refund"));
    EXPECT_EQ(helper.findChild<HelperTile*>("helperTile_openCashDrawer")->label(), i18n("payment.cash_drawer"));
    // The cash drawer stays in reach below the scrolling tiles.
    auto* scroll = helper.findChild<QWidget*>("helperTileScroll");
    EXPECT_FALSE(scroll->isAncestorOf(helper.findChild<QWidget*>("helperTile_openCashDrawer")));
    EXPECT_TRUE(scroll->isAncestorOf(helper.findChild<QWidget*>("helperTile_addRefund")));
}

TEST_F(CalculationHelperTest, TileSelectsItsToolAndMarksItAlone)
{
    CalculationHelper helper;
    EXPECT_EQ(helper.selectedHelper(), "free_amount");
    EXPECT_EQ(selectedTiles(helper), QStringList{"helperTile_free_amount"});
    EXPECT_TRUE(qobject_cast<FreeAmount*>(helper.content()));
    EXPECT_EQ(free_amount_panels::keypadOpensWith(qobject_cast<FreeAmount*>(helper.content()), kVoucher), "3000")
        << "what is left to pay";

    const struct
    {
        const char* helper;
        const char* contentName;
    } cases[] = {{"shares", "shares"},
                 {"lines", "linesTool"},
                 {"calculator", "calculator"},
                 {"free_amount", "freeAmount"}};
    for (const auto& c : cases) {
        helper.findChild<HelperTile*>(QString("helperTile_") + c.helper)->click();
        settle();
        EXPECT_EQ(helper.selectedHelper(), c.helper);
        EXPECT_EQ(selectedTiles(helper), QStringList{QString("helperTile_") + c.helper});
        ASSERT_TRUE(helper.content());
        EXPECT_EQ(helper.content()->objectName(), c.contentName);
        EXPECT_EQ(helper.findChildren<QWidget*>(c.contentName).size(), 1) << "the tool before is gone";
    }
    // The selection mark is the tile's lighter grey.
    auto* selected = helper.findChild<HelperTile*>("helperTile_free_amount");
    auto* other = helper.findChild<HelperTile*>("helperTile_shares");
    selected->resize(selected->sizeHint());
    other->resize(other->sizeHint());
    const QPoint corner(selected->width() / 2, 3);
    EXPECT_EQ(selected->grab().toImage().pixelColor(corner), theme::color(HelperTile::kSelectedFill));
    EXPECT_EQ(other->grab().toImage().pixelColor(corner), theme::color(HelperTile::kFill));
}

TEST_F(CalculationHelperTest, SwitchingToolsDiscardsTheirState)
{
    CalculationHelper helper;
    helper.selectHelper("calculator");
    auto* calculator = qobject_cast<Calculator*>(helper.content());
    ASSERT_TRUE(calculator);
    calculator->model()->press("4");
    calculator->model()->press("=");
    ASSERT_EQ(calculator->model()->operationLogs().size(), 1);

    helper.selectHelper("lines");
    helper.selectHelper("calculator");
    settle();
    calculator = qobject_cast<Calculator*>(helper.content());
    ASSERT_TRUE(calculator);
    EXPECT_TRUE(calculator->model()->operationLogs().isEmpty());
    EXPECT_TRUE(calculator->model()->currentOperation().isEmpty());

    // A payment mode chosen in the free amount is dropped too.
    helper.selectHelper("free_amount");
    auto* free = qobject_cast<FreeAmount*>(helper.content());
    free->selectMode(kVoucher, false);
    settle();
    ASSERT_TRUE(helper.findChild<PaymentMode*>());
    helper.selectHelper("shares");
    helper.selectHelper("free_amount");
    settle();
    EXPECT_TRUE(qobject_cast<FreeAmount*>(helper.content())->paymentModeSelected().isEmpty());
    EXPECT_FALSE(helper.findChild<PaymentMode*>());
    EXPECT_TRUE(helper.findChild<OrderPaymentModesGrid*>());
}

TEST_F(CalculationHelperTest, SharesOpenTheDrawerOverTheWholeWindow)
{
    kit_test::MainWindow main;
    main.window.resize(1280, 800);
    auto* helper = new CalculationHelper(main.page);
    main.page->setLayout(new QVBoxLayout);
    main.page->layout()->addWidget(helper);
    QTest::qWait(20);
    EXPECT_FALSE(helper->drawer()) << "no drawer before the shares are computed";
    EXPECT_TRUE(helper->drawerType().isEmpty());

    helper->selectHelper("shares");
    helper->sharesComputed({1000, 1000, 1000, 1001});
    HelperEndDrawer* drawer = helper->drawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(helper->drawerType(), "shares");
    EXPECT_EQ(helper->sharesPaymentsList(), (QList<qint64>{1000, 1000, 1000, 1001}));
    EXPECT_EQ(drawer->parentWidget(), &main.window);
    EXPECT_GT(drawer->x(), 0) << "it comes in from the trailing edge";
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer->pos() == QPoint(0, 0); }, 2000));
    EXPECT_EQ(drawer->size(), main.window.size());
    EXPECT_EQ(drawer->findChild<QLabel*>("helperDrawerTitle")->text(), i18nPlural("payment.number_shares", 4));
    EXPECT_TRUE(drawer->findChild<large::SharesDrawer*>());
    EXPECT_EQ(helper->selectedHelper(), "shares") << "the shares stay beside the drawer";

    // Closed by its control: gone with its content, the shares tool still selected.
    QPointer<HelperEndDrawer> closed(drawer);
    drawer->findChild<QAbstractButton*>("helperDrawerClose")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return helper->drawer() == nullptr; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }));
    EXPECT_EQ(helper->selectedHelper(), "shares");
    EXPECT_TRUE(main.window.findChildren<large::SharesDrawer*>().isEmpty());
}

TEST_F(CalculationHelperTest, AllSharesPaidClosesTheDrawerAndSelectsTheFreeAmount)
{
    kit_test::MainWindow main;
    auto* helper = new CalculationHelper(main.page);
    helper->selectHelper("shares");
    helper->sharesComputed({500, 500});
    QPointer<HelperEndDrawer> drawer(helper->drawer());
    ASSERT_TRUE(drawer);
    drawer->allPaid();
    ASSERT_TRUE(QTest::qWaitFor([&] { return drawer.isNull(); }));
    EXPECT_FALSE(helper->drawer());
    EXPECT_EQ(helper->selectedHelper(), "free_amount");
    EXPECT_EQ(selectedTiles(*helper), QStringList{"helperTile_free_amount"});
    EXPECT_TRUE(qobject_cast<FreeAmount*>(helper->content()));
    // The title keeps counting the shares of the last computation.
    helper->selectHelper("shares");
    helper->sharesComputed({300, 300, 400});
    ASSERT_TRUE(helper->drawer());
    EXPECT_EQ(helper->drawer()->findChild<QLabel*>("helperDrawerTitle")->text(),
              i18nPlural("payment.number_shares", 3));
}

TEST_F(CalculationHelperTest, BandCountsPaymentsWithoutPaidLines)
{
    const QJsonObject linked{{"_id", "p1"},
                             {"status", "captured"},
                             {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "l1"}, {"quantity", 1}}}}};
    const QJsonObject plain{{"_id", "p2"}, {"status", "captured"}};
    const QJsonObject failed{{"_id", "p3"}, {"status", "failed"}, {"origin_paid_lines", QJsonArray{}}};
    const struct
    {
        const char* what;
        QJsonArray list;
        int count;
    } cases[] = {
        {"none", {}, 0},
        {"all linked", {linked}, 0},
        {"a failed one counts as well", {linked, plain, failed}, 2},
    };
    kit_test::MainWindow main;
    auto* helper = new CalculationHelper(main.page);
    helper->selectHelper("shares");
    for (const auto& c : cases) {
        paymentBox().put("list", c.list);
        helper->sharesComputed({1000, 1000});
        HelperEndDrawer* drawer = helper->drawer();
        ASSERT_TRUE(drawer);
        EXPECT_EQ(drawer->unlinkedPayments(), c.count) << c.what;
        auto* band = drawer->findChild<QWidget*>("unlinkPaymentsBand");
        EXPECT_EQ(band->isVisibleTo(drawer), c.count > 0) << c.what;
        if (c.count > 0) {
            EXPECT_EQ(drawer->findChild<QLabel*>("unlinkPaymentsText")->text(),
                      i18nPlural("payment.warning_unlink_payment_parts", c.count))
                << c.what;
        }
    }
    // A share paid from the drawer adds a payment without lines: the band follows.
    paymentBox().put("list", QJsonArray{linked, plain, failed, QJsonObject{{"_id", "p4"}, {"status", "captured"}}});
    EXPECT_EQ(helper->drawer()->unlinkedPayments(), 3);
}

TEST_F(CalculationHelperTest, LargePaymentPageHostsThePanel)
{
    testenv::setDeviceModel("E800");
    orderBox().put("order", QJsonObject{{"_id", "ord_1"}, {"lines", QJsonArray{}}});
    const struct
    {
        QStringList rights;
        bool shown;
    } cases[] = {{{"addPayment"}, true}, {{"addRefund"}, false}};
    for (const auto& c : cases) {
        rights(c.rights);
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        EXPECT_EQ(page->findChild<CalculationHelper*>("calculationHelper") != nullptr, c.shown)
            << c.rights.join(",").toStdString();
    }
}

// The phone: each road of the choice sheet opens its tool in a sheet with a close control; the shares
// computed are listed in a second sheet titled with their number.
TEST_F(CalculationHelperTest, PhoneRoadsOpenTheirToolInASheet)
{
    testenv::setDeviceModel("A920");
    kit_test::MainWindow main;
    main.window.resize(480, 854);
    const struct
    {
        const char* road;
        const char* toolName;
    } cases[] = {{"calculator", "calculator"}, {"lines", "linesTool"}, {"shares", "shares"}};
    for (const auto& c : cases) {
        QCoro::Task<void> shown = openPaymentHelper(c.road);
        BottomSheet* sheet = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (sheet = main.window.findChild<BottomSheet*>()) != nullptr; }));
        EXPECT_TRUE(sheet->findChild<QWidget*>(QString("helperSheet_") + c.road)) << c.road;
        auto* tool = sheet->findChild<QWidget*>(c.toolName);
        ASSERT_TRUE(tool) << c.road;
        EXPECT_TRUE(tool->isVisible()) << c.road;
        sheet->findChild<QPushButton*>("sheetClose")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.isReady(); }, 3000)) << c.road;
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.window.findChildren<BottomSheet*>().isEmpty(); })) << c.road;
    }
    // An unknown road opens nothing.
    QCoro::Task<void> none = openPaymentHelper("nothing");
    EXPECT_TRUE(none.isReady());

    // From the page's choice sheet: the calculator road replaces it with the calculator's sheet.
    QCoro::Task<void> choice = processPaymentChoice();
    QPushButton* road = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (road = main.window.findChild<QPushButton*>("roadCalculator")); }));
    road->click();
    Calculator* calculator = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        calculator = main.window.findChild<Calculator*>();
        return calculator && calculator->isVisible() && !main.window.findChild<QWidget*>("paymentChoiceSheet");
    }));
    BottomSheet::of(calculator)->findChild<QPushButton*>("sheetClose")->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return choice.isReady(); }, 3000));

    // The choice sheet sent away by a tap above it: no second sheet opens.
    QCoro::Task<void> left = processPaymentChoice();
    BottomSheet* choiceSheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        choiceSheet = main.window.findChild<BottomSheet*>();
        return choiceSheet && choiceSheet->panel()->geometry().bottom() == main.window.height() - 1;
    }));
    QTest::mouseClick(choiceSheet, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return left.isReady(); }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.window.findChildren<BottomSheet*>().isEmpty(); }));
}

TEST_F(CalculationHelperTest, PhoneSharesListSheet)
{
    kit_test::MainWindow main;
    main.window.resize(480, 854);
    for (const QList<qint64>& shares : {QList<qint64>{1000}, QList<qint64>{333, 333, 334}}) {
        BottomSheet* sheet = sharesListSheet(shares);
        sheet->setAnimationDuration(0);
        sheet->open();
        EXPECT_EQ(sheet->findChild<QLabel*>("sharesSheetTitle")->text(),
                  i18nPlural("payment.number_shares", shares.size()));
        EXPECT_TRUE(sheet->findChild<phone::SharesDrawer*>());
        QPointer<BottomSheet> open(sheet);
        sheet->findChild<QPushButton*>("sheetClose")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return open.isNull(); }));
    }
}
