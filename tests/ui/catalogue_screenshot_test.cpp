// Pictures of the catalogue with the demo organisation's catalogue, written to docs/ when
// POS_WRITE_SCREENSHOTS=1: the button pages on the large layout and on a phone, and the category
// browser. Each also checks that tiles were drawn where the grid placed them.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "ui/catalogue/catalogue_dialogs.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_layouts_view.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/catalogue/products_browser_view.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using namespace kit_test;

QJsonArray seed(const char* file)
{
    QFile in(testenv::sourceDir() + QStringLiteral("/backend/seed/") + QString::fromLatin1(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file;
    return QJsonDocument::fromJson(in.readAll()).array();
}

class CatalogueScreenshot : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list", seed("products.json"));
        productCategoriesBox().put("list", seed("product-categories.json"));
        priceCategoriesBox().put("list", seed("price-categories.json"));
        roomsBox().put("list", seed("rooms.json"));
        couponsBox().put("list", seed("coupons.json"));
        gridLayoutsBox().put("list", seed("grid-layouts.json"));
        accountBox().put("user", QJsonObject{{"profiles", QJsonArray{"manager"}}});
    }

    // The tile's middle pixel is the tile's fill, not the page's background.
    static void expectDrawn(const QImage& image, QWidget* page, CatalogueGridView* grid, const QString& id)
    {
        const int index = grid->indexOf(id);
        ASSERT_GE(index, 0) << qPrintable(id);
        const QPoint centre = grid->viewport()->mapTo(page, grid->tileRect(index).topLeft() + QPoint(4, 30));
        EXPECT_NE(image.pixelColor(centre), image.pixelColor(QPoint(2, image.height() - 2))) << qPrintable(id);
    }

    TempStore store;
    const ThemeApplied themed;
};

} // namespace

TEST_F(CatalogueScreenshot, GridLayoutsLargeAndPhone)
{
    testenv::setDeviceModel("WINDOWS");
    BuildGridLayouts large({});
    const QImage largeImage = grab::page(&large, QSize(900, 700));
    expectDrawn(largeImage, &large, large.buttonArea(), "prd_espresso");
    grab::save(largeImage, "catalogue-grid-layouts-large");

    testenv::setDeviceModel("MOBILE");
    BuildGridLayouts phone({});
    const QImage phoneImage = grab::page(&phone, QSize(480, 600));
    expectDrawn(phoneImage, &phone, phone.buttonArea(), "prd_espresso");
    grab::save(phoneImage, "catalogue-grid-layouts-phone");
}

TEST_F(CatalogueScreenshot, BrowserLarge)
{
    testenv::setDeviceModel("WINDOWS");
    OrderProductsContainerPage browser([] {});
    const QImage image = grab::page(&browser, QSize(900, 700));
    expectDrawn(image, &browser, browser.grid(), "cat_drinks");
    grab::save(image, "catalogue-browser-large");
}

TEST_F(CatalogueScreenshot, AddLinePagePhone)
{
    testenv::setDeviceModel("MOBILE");
    gridLayoutsBox().put("list", QJsonArray{});
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_soda"},
                            {"type", "product"},
                            {"price", "prc_soda"},
                            {"quantity", 2},
                            {"amount_charged", 700}});
    cartAddLine(QJsonObject{{"line_type", "product"},
                            {"product", "prd_fries"},
                            {"type", "product"},
                            {"price", "prc_fries"},
                            {"quantity", 1},
                            {"amount_charged", 400}});
    OrderAddLinePage page;
    const QImage image = grab::page(&page, QSize(480, 854));
    auto* browser = page.findChild<ProductsBrowserView*>();
    ASSERT_TRUE(browser);
    expectDrawn(image, &page, browser->grid(), "cat_drinks");
    grab::save(image, "catalogue-add-line-phone");
}

// The bar's button page before an order exists, on both layouts: the coupon, order-discount and
// coupon-code buttons are drawn faded (as the pictures above show them), a product button is not; once
// an order is current they are drawn as usual.
TEST_F(CatalogueScreenshot, CouponTilesLookDisabledUntilAnOrderExists)
{
    struct Case
    {
        const char* model;
        QSize size;
    };
    for (const Case& c : {Case{"WINDOWS", QSize(900, 700)}, Case{"MOBILE", QSize(480, 600)}}) {
        SCOPED_TRACE(c.model);
        testenv::setDeviceModel(QString::fromLatin1(c.model));
        orderBox().remove("id");
        BuildGridLayouts page({});
        CatalogueGridView* grid = page.buttonArea();
        const auto pixel = [&](const QImage& image, const char* id) {
            const int index = grid->indexOf(QString::fromLatin1(id));
            EXPECT_GE(index, 0) << id;
            return image.pixelColor(grid->viewport()->mapTo(&page, grid->tileRect(index).topLeft() + QPoint(4, 30)));
        };
        const QImage before = grab::page(&page, c.size);
        orderBox().put("id", "ord_current");
        const QImage after = grab::page(&page, c.size);
        for (const char* id : {"coupon", "coupon-global-discount", "coupon-reference"}) {
            EXPECT_FALSE(grid->tileDisabled(grid->indexOf(QString::fromLatin1(id)))) << id;
            EXPECT_NE(pixel(before, id), pixel(after, id)) << id;
            EXPECT_GT(pixel(after, id).lightnessF(), pixel(before, id).lightnessF())
                << id << " is brighter once it can act";
        }
        EXPECT_EQ(pixel(before, "prd_espresso"), pixel(after, "prd_espresso"));
        orderBox().remove("id");
    }
}

namespace {
// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};
} // namespace

// The grid is drawn again when an order is opened or left (its coupon tiles change look), and not on
// the order box's other writes, which do not change what the tiles show.
TEST_F(CatalogueScreenshot, GridIsDrawnAgainWhenAnOrderIsOpenedOrLeft)
{
    testenv::setDeviceModel(QStringLiteral("WINDOWS"));
    orderBox().remove("id");
    BuildGridLayouts page({});
    page.resize(900, 700);
    page.show();
    testenv::processEvents();
    CatalogueGridView* grid = page.buttonArea();
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    const auto paintsAfter = [&](const std::function<void()>& change) {
        counter.paints = 0;
        change();
        testenv::processEvents();
        return counter.paints;
    };
    EXPECT_GT(paintsAfter([] { orderBox().put("id", "ord_current"); }), 0) << "an order opened";
    EXPECT_EQ(paintsAfter([] {
                  orderBox().put("order", QJsonObject{{"_id", "ord_current"}});
              }),
              0)
        << "the same order written again";
    EXPECT_EQ(paintsAfter([] { orderBox().put("id", "ord_other"); }), 0) << "another order, the tiles alike";
    EXPECT_GT(paintsAfter([] { orderBox().remove("id"); }), 0) << "the order left";
    EXPECT_FALSE(grid->tileDisabled(grid->indexOf(QStringLiteral("prd_espresso"))));
    EXPECT_TRUE(grid->tileDisabled(grid->indexOf(QStringLiteral("coupon"))));
}
