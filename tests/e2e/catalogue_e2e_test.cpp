// The catalogue against the demo back-end, read from what it received: coupon and discount picks post
// to the current order and fetch it; the discount dialog refuses no value and takes the keyboard;
// without a current order they send nothing and look disabled.
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/common/super_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class CatalogueE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"products", "rooms", "productCategories", "priceCategories", "coupons"});
        testenv::setDeviceModel("WINDOWS");
        clearJournal();
    }

    QString newOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        clearJournal();
        return id;
    }

    // The browser open on its coupon grid.
    OrderProductsContainerPage* couponGrid()
    {
        auto* browser = new OrderProductsContainerPage([this] { ++added; });
        browser->resize(1000, 700);
        browser->show();
        pages.emplace_back(browser);
        tap(browser, "coupons");
        return browser;
    }

    void tap(OrderProductsContainerPage* browser, const QString& id)
    {
        const int index = browser->grid()->indexOf(id);
        ASSERT_GE(index, 0) << qPrintable(id);
        browser->grid()->tapTile(index);
        testenv::processEvents();
    }

    RecordingUiServices ui;
    int added = 0;
    std::vector<std::unique_ptr<QWidget>> pages;
};

} // namespace

TEST_F(CatalogueE2eTest, ACouponPostsItsReferenceThenFetchesTheOrder)
{
    const QString id = newOrder();
    OrderProductsContainerPage* browser = couponGrid();
    tap(browser, "cpn_welcome10");
    ASSERT_TRUE(QTest::qWaitFor([this] { return added == 1; }, 5000));
    EXPECT_EQ(paths(journal(), true),
              (QStringList{"POST " + api("/orders/" + id + "/voucher"), "GET " + api("/pos/orders/" + id + "/fetch")}));
    EXPECT_EQ(requests(api("/orders/" + id + "/voucher")).at(0)["body"].toObject(),
              (QJsonObject{{"voucher", "WELCOME10"}}));
}

TEST_F(CatalogueE2eTest, TheGlobalDiscountPostsToTheOrder)
{
    const QString id = newOrder();
    OrderProductsContainerPage* browser = couponGrid();
    tap(browser, "global");
    SuperDialog* dialog = openDialog<SuperDialog>("orderDiscountDialog");
    ASSERT_TRUE(dialog);
    dialog->findChild<QPushButton*>("discountPreset_10")->click();
    dialog->findChild<QPushButton*>("discountApply")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return added == 1; }, 5000));
    const QJsonArray posts = requests(api("/orders/" + id + "/discount"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0)["body"]["percent_off"].toString(), "10");
    EXPECT_EQ(posts.at(0)["body"]["mode"].toString(), "charged");
    EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch"), "GET").size(), 1);
}

// The tile opens the keypad dialog, which a physical keyboard works too: nothing typed keeps it open
// with its message and sends nothing; digits, Backspace (as "C") and Enter apply what was typed.
TEST_F(CatalogueE2eTest, TheDiscountDialogTakesTheKeyboardAndRefusesNoValue)
{
    const QString id = newOrder();
    OrderProductsContainerPage* browser = couponGrid();
    tap(browser, "global");
    QPointer<SuperDialog> dialog = openDialog<SuperDialog>("orderDiscountDialog");
    ASSERT_TRUE(dialog);
    QTest::keyClick(dialog, Qt::Key_Return);
    testenv::processEvents();
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners.at(0).text, i18n(u"general.value_required"_s));
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(requests(api("/orders/" + id + "/discount")).isEmpty());

    for (const Qt::Key key : {Qt::Key_1, Qt::Key_5, Qt::Key_Backspace, Qt::Key_2, Qt::Key_5})
        QTest::keyClick(dialog, key);
    EXPECT_EQ(dialog->findChild<QLabel*>("discountValue")->text(), "25 %");
    QTest::keyClick(dialog, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return added == 1; }, 5000));
    EXPECT_FALSE(dialog && dialog->isVisible());
    const QJsonArray posts = requests(api("/orders/" + id + "/discount"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0)["body"]["percent_off"].toString(), "25");
}

TEST_F(CatalogueE2eTest, WithoutACurrentOrderNeitherSendsAnything)
{
    OrderProductsContainerPage* browser = couponGrid();
    tap(browser, "cpn_welcome10");
    tap(browser, "global");
    tap(browser, "free");
    EXPECT_FALSE(openDialog<SuperDialog>("dialogDiscount", 300));
    EXPECT_FALSE(openDialog<SuperDialog>("dialogCouponFree", 300));
    testenv::processEvents();
    EXPECT_TRUE(journal().isEmpty()) << qPrintable(paths(journal(), true).join(u", "));
    EXPECT_EQ(added, 0);
    // Those tiles look disabled until an order exists; the back tile never does.
    CatalogueGridView* grid = browser->grid();
    for (const char* tile : {"cpn_welcome10", "global", "free"})
        EXPECT_TRUE(grid->tileDisabled(grid->indexOf(tile))) << tile;
    EXPECT_FALSE(grid->tileDisabled(grid->indexOf("back")));
    newOrder();
    for (const char* tile : {"cpn_welcome10", "global", "free"})
        EXPECT_FALSE(grid->tileDisabled(grid->indexOf(tile))) << tile;
}
