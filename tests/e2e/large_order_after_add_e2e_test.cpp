// The large order screen after what its catalogue adds through a wizard or a request (the add-product
// wizard, a coupon, the global discount), against the demo back-end: the wizard's line shows in the cart
// and the order is not refreshed; a coupon or a discount refreshes the order with a reset, so the order
// is in view while the cart's unsent lines wait in the cart, counted on the cart button that brings them
// back. Nothing of the cart is posted until the cart is validated.
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/grab_helper.h"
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
    // The actions, from the catalogue's first page; each ends once its wizard has closed or the back-end got its fetch.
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

    // The app's look and French, as the screen's picture shows it.
    kit_test::ThemeApplied themed;
    kit_test::LanguageApplied french{u"fr"_s};
    kit_test::MainWindow main;
    RecordingUiServices ui;
    QString orderId;
    QPointer<large::OrderPage> page;
};

struct AfterAdd
{
    const char* name;
    QStringList cart;    // the products of the cart once the action has ended
    bool cartInView;     // where the left region stands once the action has ended
    const char* picture; // the docs/ picture of the screen once the action has ended
    void (LargeOrderAfterAddTest::*act)();
};

void PrintTo(const AfterAdd& c, std::ostream* out) { *out << c.name; }

} // namespace

// A soda put in the cart first (not sent), then the action. After the wizard the cart stays in view with
// both lines and the order is not refreshed; after a coupon or a discount the order is refreshed and
// shown, the cart button counts the soda and brings it back. No line has been posted either way.
TEST_P(LargeOrderAfterAddTest, CartOrOrderInViewAndNothingSent)
{
    const AfterAdd& c = GetParam();
    tapTiles({"cat_drinks", "cat_cold", "prd_soda", "back", "back"});
    ASSERT_TRUE(testenv::waitFor([&] { return cartShown(); })) << "a line added shows the cart";

    // The order refreshes (only the after-add action refreshes it here) and every time the left region
    // showed the order while the action ran.
    int refreshes = 0;
    int orderShown = 0;
    // Heard while the test's body lives: the page lives on with the fixture.
    const QObject listening;
    QObject::connect(page->model(), &OrderScreenModel::orderChanged, &listening, [&] { ++refreshes; });
    QObject::connect(page->model(), &OrderScreenModel::regionsChanged, &listening, [&] {
        if (!page->model()->cartIsDisplayed())
            ++orderShown;
    });
    (this->*c.act)();
    ASSERT_FALSE(HasFatalFailure());
    if (c.cartInView) {
        // The wizard has closed and its opener has resumed: an after-add refresh would have run by now.
        for (int turn = 0; turn < 5; ++turn)
            testenv::processEvents();
    } else {
        ASSERT_TRUE(testenv::waitFor([&] { return refreshes > 0; })) << "the order is refreshed";
    }
    EXPECT_EQ(productsIn(cartLines()), c.cart) << "no unsent line dropped";
    EXPECT_TRUE(requests(orderPath("/lines"), "POST").isEmpty()) << "nothing sent yet";
    auto* cartButton = page->findChild<QPushButton*>(u"cartButton"_s);
    ASSERT_TRUE(cartButton);

    if (c.cartInView) {
        EXPECT_EQ(refreshes, 0) << "the wizard asks its opener for no after-add action";
        EXPECT_EQ(orderShown, 0) << "the cart never gave way to the order";
        EXPECT_TRUE(cartShown());
        EXPECT_EQ(page->findChild<Cart*>()->findChildren<CartLine*>().size(), c.cart.size());
        return;
    }
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(page->model()->cartIsDisplayed());
    EXPECT_FALSE(cartShown()) << "the order is in view";
    EXPECT_TRUE(cartButton->isVisibleTo(page));
    EXPECT_TRUE(cartButton->text().startsWith(u"(%1)"_s.arg(c.cart.size()))) << cartButton->text().toStdString();
    if (c.picture)
        grab::save(grab::composeWindow(&main.window), QString::fromLatin1(c.picture));

    cartButton->click();
    ASSERT_TRUE(testenv::waitFor([&] { return cartShown(); })) << "the cart button brings the cart back";
    EXPECT_EQ(page->findChild<Cart*>()->findChildren<CartLine*>().size(), c.cart.size());
    EXPECT_TRUE(requests(orderPath("/lines"), "POST").isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Actions, LargeOrderAfterAddTest,
    ::testing::Values(AfterAdd{"Wizard",
                               {"prd_soda", "prd_menu_player"},
                               true,
                               nullptr,
                               &LargeOrderAfterAddTest::addThroughTheWizard},
                      AfterAdd{"Coupon",
                               {"prd_soda"},
                               false,
                               "order_screen_after_coupon_large",
                               &LargeOrderAfterAddTest::applyACoupon},
                      AfterAdd{"Discount", {"prd_soda"}, false, nullptr, &LargeOrderAfterAddTest::applyTheDiscount}),
    [](const ::testing::TestParamInfo<AfterAdd>& info) { return std::string(info.param.name); });
