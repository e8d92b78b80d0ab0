// The catalogue views on their real widgets, on the large layout ("WINDOWS") and the phone layout
// ("MOBILE"): the bar of button pages, taps on buttons and tiles (what reaches the cart, which wizard
// opens, what the rights forbid), the name-only search, and the tile's stock confirmation.
#include "support/dialog_recorder.h"
#include "support/find_dialog.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/catalogue/grid_layouts_model.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_card.h"
#include "ui/catalogue/grid_layouts_view.h"
#include "ui/catalogue/order_catalogue.h"
#include "ui/catalogue/products_browser_view.h"
#include "ui/catalogue/search_field.h"
#include "ui/common/super_dialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace kit_test;

QJsonObject product(const QString& id, const QString& name, const QJsonObject& extra = {})
{
    QJsonObject out{{"_id", id},
                    {"name", name},
                    {"type", "product"},
                    {"category", "cat_food"},
                    {"prices", QJsonArray{QJsonObject{{"_id", "prc_" + id}, {"amount_charged", 500}}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QJsonObject button(const QString& reference, int x, const QJsonObject& extra)
{
    QJsonObject metadata{{"display", "widget_button"}, {"reference", reference}, {"title", reference}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        metadata.insert(it.key(), it.value());
    return QJsonObject{{"x", x}, {"y", 0}, {"w", 2}, {"h", 3}, {"metadata", metadata}};
}

QJsonArray layouts(int count)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{
            {"_id", QStringLiteral("gl_%1").arg(i)},
            {"name", QStringLiteral("Page %1").arg(i)},
            {"weight", i},
            {"widgets", QJsonArray{button("product", 0, {{"product_id", "prd_soda"}}),
                                   button("product", 2, {{"product_id", "prd_pack"}}),
                                   button("room", 4, {{"room_id", "room_laser"}}), button("coupons", 6, {})}}});
    return out;
}

class CatalogueViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list", QJsonArray{product("prd_soda", "Soda"), product("prd_pizza", "pizza margherita"),
                                             product("prd_calzone", "Calzone", {{"pos_display_name", "Pizza folded"}}),
                                             product("prd_pack", "Pack", {{"type", "package"}})});
        productCategoriesBox().put(
            "list", QJsonArray{QJsonObject{{"_id", "cat_food"}, {"name", "Food"}, {"color", "#EF4444"}}});
        roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "room_laser"}, {"name", "Laser"}}});
        couponsBox().put("list", QJsonArray{QJsonObject{{"_id", "cpn"}, {"reference", "WELCOME"}}});
        gridLayoutsBox().put("list", layouts(2));
        subs.push_back(eventBus().subscribe<CartAddLine>([this](const CartAddLine&) { ++cartEvents; }));
    }

    void useModel(const QString& model) { testenv::setDeviceModel(model); }
    void setRights(const QStringList& pos)
    {
        accountBox().put("permissions", QJsonObject{{"pos", QJsonArray::fromStringList(pos)}});
    }

    // A view shown in a window the size of a tablet's catalogue area.
    template <typename View>
    View* show(View* view)
    {
        main.window.setCentralWidget(view);
        main.window.resize(1000, 700);
        QApplication::processEvents();
        return view;
    }

    void tap(CatalogueGridView* grid, const QString& id)
    {
        const int index = grid->indexOf(id);
        ASSERT_GE(index, 0) << qPrintable(id);
        grid->tapTile(index);
        testenv::processEvents();
    }

    TempStore store;
    RecordingDomainDialogs dialogs;
    RecordingUiServices ui;
    MainWindow main;
    int cartEvents = 0;
    int added = 0;
    std::vector<Subscription> subs;
};

} // namespace

TEST_F(CatalogueViewsTest, BarHeightFollowsTheLayoutCount)
{
    struct Case
    {
        QString model;
        int count;
        int height;
    };
    for (const Case& c : {Case{"WINDOWS", 7, 65}, Case{"WINDOWS", 8, 115}, Case{"MOBILE", 8, 65}}) {
        useModel(c.model);
        gridLayoutsBox().put("list", layouts(c.count));
        auto* view = show(new BuildGridLayouts({}));
        EXPECT_EQ(view->bar()->height(), c.height) << qPrintable(c.model) << " " << c.count;
        EXPECT_EQ(view->model().gridLayouts().size(), c.count);
    }
}

TEST_F(CatalogueViewsTest, AProductButtonAddsOneLineWithoutOnAdded)
{
    for (const QString& model : {QStringLiteral("WINDOWS"), QStringLiteral("MOBILE")}) {
        useModel(model);
        resetCart();
        cartEvents = 0;
        auto* view = show(new BuildGridLayouts({.onAdded = [this] { ++added; }}));
        // Through a real click on the drawn tile.
        CatalogueGridView* grid = view->buttonArea();
        const QRect rect = grid->tileRect(grid->indexOf("prd_soda"));
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        ASSERT_TRUE(QTest::qWaitFor([] { return cartLines().size() == 1; }, 2000)) << qPrintable(model);
        testenv::processEvents();
        EXPECT_EQ(cartLines().at(0)["product"].toString(), "prd_soda");
        EXPECT_EQ(cartEvents, 1);
        EXPECT_EQ(added, 0);
    }
}

TEST_F(CatalogueViewsTest, APackageOpensThePackageWizardOnLargeAndTheHostSheetOnPhone)
{
    useModel("MOBILE");
    QJsonObject packageTapped;
    auto* phone = show(new BuildGridLayouts({.onPackageTap = [&packageTapped](QJsonObject p) { packageTapped = p; }}));
    tap(phone->buttonArea(), "prd_pack");
    EXPECT_EQ(packageTapped["_id"].toString(), "prd_pack");
    EXPECT_TRUE(cartLines().isEmpty());

    useModel("WINDOWS");
    auto* large = show(new BuildGridLayouts({}));
    tap(large->buttonArea(), "prd_pack");
    SuperDialog* wizard = openDialog<SuperDialog>("dialogOrderAddPackage");
    ASSERT_TRUE(wizard);
    wizard->closeButton()->click();
    testenv::processEvents();
    EXPECT_TRUE(cartLines().isEmpty());
}

TEST_F(CatalogueViewsTest, SearchFindsByNameOnly)
{
    useModel("WINDOWS");
    auto* view = show(new BuildGridLayouts({}));
    QTest::mouseClick(main.window.findChild<GridCard*>("gridLayoutsSearchControl"), Qt::LeftButton);
    auto* field = main.window.findChild<QLineEdit*>("catalogueSearchField");
    ASSERT_TRUE(field && field->isVisible());
    EXPECT_FALSE(view->buttonArea()->isVisible());
    QTest::keyClicks(field, "  PIZ ");
    EXPECT_EQ(view->searchResults()->tiles().size(), 1u);
    EXPECT_EQ(view->searchResults()->tiles()[0].id, "prd_pizza");

    auto* browser = show(new OrderProductsContainerPage([] {}));
    auto* browserField = browser->findChild<QLineEdit*>("catalogueSearchField");
    QTest::keyClicks(browserField, "  PIZ ");
    ASSERT_EQ(browser->grid()->tiles().size(), 1u);
    EXPECT_EQ(browser->grid()->tiles()[0].id, "prd_pizza");
}

TEST_F(CatalogueViewsTest, TapsWithoutTheRightsDoNothing)
{
    useModel("WINDOWS");
    setRights({"other"});
    auto* view = show(new BuildGridLayouts({.onAdded = [this] { ++added; }}));
    tap(view->buttonArea(), "room_laser");
    tap(view->buttonArea(), "coupons"); // the list opens, but its coupons do nothing
    EXPECT_EQ(view->model().currentDisplay(), "coupons");
    tap(view->buttonArea(), "cpn");
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(ui.banners.isEmpty());

    auto* browser = show(new OrderProductsContainerPage([] {}));
    tap(browser->grid(), "room_laser");
    EXPECT_TRUE(dialogs.opened.isEmpty());
    tap(browser->grid(), "coupons");
    EXPECT_TRUE(browser->grid()->tiles().empty());

    setRights({"addBooking", "addDiscount"});
    auto* allowed = show(new OrderProductsContainerPage([] {}));
    tap(allowed->grid(), "room_laser");
    EXPECT_EQ(dialogs.kinds(), QStringList{"add_slot"});
}

TEST_F(CatalogueViewsTest, TheCatalogueRegionFollowsTheGridLayoutBox)
{
    useModel("WINDOWS");
    std::unique_ptr<QWidget> withLayouts(createOrderCatalogue(nullptr));
    EXPECT_EQ(withLayouts->objectName(), "buildGridLayouts");
    gridLayoutsBox().put("list", QJsonArray{});
    std::unique_ptr<QWidget> without(createOrderCatalogue(nullptr));
    EXPECT_EQ(without->objectName(), "orderProductsContainerPage");
}

TEST_F(CatalogueViewsTest, GridCardStockConfirmation)
{
    struct Case
    {
        const char* what;
        bool showStock;
        QString stock;
        bool asks;
    };
    const std::vector<Case> cases{
        {"zero", true, "0", true},        {"negative", true, "-2", true},  {"not a number", true, "abc", true},
        {"one half", true, "0.5", false}, {"positive", true, "12", false}, {"stock hidden", false, "0", false},
    };
    for (const Case& c : cases) {
        GridCardSpec spec;
        spec.title = QStringLiteral("Soda");
        spec.showStock = c.showStock;
        spec.stock = c.stock;
        EXPECT_EQ(stockNeedsConfirmation(spec), c.asks) << c.what;

        // Each answer of the dialog: closing leaves the tap without effect, "add anyway" runs it.
        for (const bool addAnyway : {false, true}) {
            auto* card = new GridCard(spec, main.page);
            int taps = 0;
            card->setOnTap([&taps] { ++taps; });
            card->click();
            if (c.asks) {
                SuperDialog* dialog = openDialog<SuperDialog>("dialogInsufficientStock", 3000);
                ASSERT_TRUE(dialog) << c.what;
                (addAnyway ? dialog->validateButton() : dialog->closeButton())->click();
                static_cast<void>(QTest::qWaitFor([&] { return !dialog->isVisible(); }));
                testenv::processEvents();
                EXPECT_EQ(taps, addAnyway ? 1 : 0) << c.what;
            } else {
                EXPECT_EQ(taps, 1) << c.what;
            }
            delete card;
        }
    }
    // Without onTap nothing happens, and nothing asks.
    GridCardSpec spec;
    spec.showStock = true;
    spec.stock = "0";
    GridCard idle(spec, main.page);
    idle.click();
    testenv::processEvents();
    EXPECT_FALSE(openDialog<SuperDialog>("dialogInsufficientStock", 3000));
}
