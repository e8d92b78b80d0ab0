// The large order screen after what its catalogue adds through a wizard or a request (the add-product
// wizard, a coupon, the global discount), against the demo back-end: the lines of the cart not sent yet
// stay in view on the cart region, and nothing of them is posted until the cart is validated.
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_view.h"
#include "ui/catalogue/catalogue_dialogs.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/common/super_dialog.h"
#include "ui/order/large/order_page.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/product/add_product_wizard.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

QStringList productsIn(const QJsonArray& lines)
{
    QStringList ids;
    for (const QJsonValue& line : lines)
        ids << line["product"].toString();
    return ids;
}

struct AfterAdd;

class LargeOrderAfterAddTest : public LoggedInBackendFixture, public ::testing::WithParamInterface<AfterAdd>
{
public:
    // The actions, from the catalogue's first page; each ends once the catalogue's after-add action ran.
    void addThroughTheWizard()
    {
        tapTiles({"cat_food", "prd_menu_player"});
        auto* wizard = openDialog<DialogOrderAddProduct>();
        ASSERT_TRUE(wizard);
        QPointer<DialogOrderAddProduct> open(wizard);
        wizard->findChild<QAbstractButton*>("price_prc_menu_3")->click();
        QTest::mouseClick(wizard->validateButton(), Qt::LeftButton); // to the linked products
        QTest::mouseClick(wizard->validateButton(), Qt::LeftButton);
        ASSERT_TRUE(testenv::waitFor([&] { return open.isNull(); }, 10000));
    }
    void applyACoupon()
    {
        tapTiles({"coupons", "cpn_welcome10"});
        ASSERT_TRUE(testenv::waitFor([&] { return !requests(orderPath("/fetch", true), "GET").isEmpty(); }));
        EXPECT_EQ(requests(orderPath("/voucher"), "POST").size(), 1);
    }
    void applyTheDiscount()
    {
        tapTiles({"coupons", "global"});
        auto* dialog = openDialog<DialogOrderDiscountBase>("orderDiscountDialog");
        ASSERT_TRUE(dialog);
        dialog->findChild<QPushButton*>("discountPreset_10")->click();
        dialog->findChild<QPushButton*>("discountApply")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return !requests(orderPath("/fetch", true), "GET").isEmpty(); }));
        EXPECT_EQ(requests(orderPath("/discount"), "POST").size(), 1);
    }

protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("E800");
        loadSeedLists({"products", "productCategories", "priceCategories", "coupons", "attributes", "attributeValues"});
        gridLayoutsBox().put("list", QJsonArray{});
        registerCatalogueDialogs();
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        main.window.resize(1280, 800);
        page = new large::OrderPage;
        main.window.setCentralWidget(page);
        testenv::processEvents();
        clearJournal();
    }

    // The order's path as the back-end records it ("/pos/orders/<id>/fetch" for the fetch).
    QString orderPath(const QString& tail, bool pos = false) const
    {
        return api((pos ? u"/pos/orders/"_s : u"/orders/"_s) + orderId + tail);
    }

    // Taps the catalogue's tiles named by `ids`, one after the other, as a cashier does.
    void tapTiles(std::initializer_list<const char*> ids)
    {
        auto* browser = page->findChild<OrderProductsContainerPage*>();
        ASSERT_TRUE(browser) << "the category browser";
        for (const char* id : ids) {
            const int index = browser->grid()->indexOf(QString::fromLatin1(id));
            ASSERT_GE(index, 0) << id;
            browser->grid()->tapTile(index);
            testenv::processEvents();
        }
    }

    bool cartShown() const
    {
        auto* left = page->findChild<QStackedWidget*>(u"leftRegion"_s);
        return left && qobject_cast<Cart*>(left->currentWidget()) && left->currentWidget()->isVisible();
    }

    kit_test::MainWindow main;
    RecordingUiServices ui;
    QString orderId;
    QPointer<large::OrderPage> page;
};

struct AfterAdd
{
    const char* name;
    QStringList cart; // the products of the cart once the action has ended
    void (LargeOrderAfterAddTest::*act)();
};

void PrintTo(const AfterAdd& c, std::ostream* out) { *out << c.name; }

} // namespace

// A soda put in the cart first (not sent), then the action: the cart region stays on screen with every
// line the cart holds, and no line has been posted.
TEST_P(LargeOrderAfterAddTest, UnsentLinesStayInView)
{
    const AfterAdd& c = GetParam();
    tapTiles({"cat_drinks", "cat_cold", "prd_soda", "back", "back"});
    ASSERT_TRUE(testenv::waitFor([&] { return cartShown(); })) << "a line added shows the cart";

    // Every switch of the left region while the action runs: the order shown even for one turn hides
    // the lines (a new line's own event brings the cart back after a wizard, its selection lost).
    int orderShown = 0;
    QObject::connect(page->model(), &OrderScreenModel::regionsChanged, page, [&] {
        if (!page->model()->cartIsDisplayed())
            ++orderShown;
    });
    (this->*c.act)();
    ASSERT_FALSE(HasFatalFailure());
    // The after-add action and the cart's events have all run.
    for (int turn = 0; turn < 5; ++turn)
        testenv::processEvents();
    EXPECT_EQ(productsIn(cartLines()), c.cart);
    EXPECT_TRUE(cartShown()) << "the lines not sent yet stay in view";
    EXPECT_EQ(orderShown, 0) << "the cart never gave way to the order";
    EXPECT_TRUE(page->model()->cartIsDisplayed());
    EXPECT_EQ(page->findChild<Cart*>()->findChildren<CartLine*>().size(), c.cart.size())
        << "the cart panel shows every line";
    EXPECT_TRUE(requests(orderPath("/lines"), "POST").isEmpty()) << "nothing sent yet";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, LargeOrderAfterAddTest,
    ::testing::Values(AfterAdd{"Wizard", {"prd_soda", "prd_menu_player"}, &LargeOrderAfterAddTest::addThroughTheWizard},
                      AfterAdd{"Coupon", {"prd_soda"}, &LargeOrderAfterAddTest::applyACoupon},
                      AfterAdd{"Discount", {"prd_soda"}, &LargeOrderAfterAddTest::applyTheDiscount}),
    [](const ::testing::TestParamInfo<AfterAdd>& info) { return std::string(info.param.name); });
