// The grid layouts catalogue as a model: which pages a user is offered and in which order, the page
// shown first, the tiles of each display mode on both layouts, the transitions of taps and of the back
// tile, and where the staggered grid puts a page's buttons.
#include "core/store/hive_helper.h"
#include "domain/catalogue/catalogue_display.h"
#include "domain/catalogue/grid_layouts_model.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

QJsonObject layout(const QString& id, const QJsonValue& weight, const QJsonValue& profiles = QJsonValue())
{
    QJsonObject out{{"_id", id}, {"name", id}, {"color", "#112233"}, {"weight", weight}};
    if (!profiles.isUndefined())
        out.insert("profiles", profiles);
    return out;
}

QStringList ids(const QJsonArray& list)
{
    QStringList out;
    for (const QJsonValue& v : list)
        out << v["_id"].toString();
    return out;
}

QStringList tileIds(const std::vector<GridTile>& tiles)
{
    QStringList out;
    for (const GridTile& t : tiles)
        out << t.id;
    return out;
}

QJsonObject button(const QString& reference, int x, const QJsonValue& y, const QJsonObject& extra = {}, int w = 2,
                   int h = 3, const QString& display = "widget_button")
{
    QJsonObject metadata{{"display", display}, {"reference", reference}, {"title", reference}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        metadata.insert(it.key(), it.value());
    return QJsonObject{{"x", x}, {"y", y}, {"w", w}, {"h", h}, {"metadata", metadata}};
}

class CatalogueGridModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        productsBox().put("list",
                          QJsonArray{
                              QJsonObject{{"_id", "prd_soda"},
                                          {"name", "Soda"},
                                          {"type", "product"},
                                          {"category", "cat_cold"},
                                          {"has_stock_management", true},
                                          {"stock", 3},
                                          {"prices", QJsonArray{QJsonObject{{"_id", "p1"}, {"amount_charged", 250}}}}},
                              QJsonObject{{"_id", "prd_tea"}, {"name", "Tea"}, {"category", "cat_hot"}},
                              QJsonObject{{"_id", "prd_pkg"},
                                          {"name", "Pack"},
                                          {"type", "package"},
                                          {"prices", QJsonArray{QJsonObject{{"_id", "p2"}, {"amount_charged", 900}}}}},
                          });
        productCategoriesBox().put(
            "list", QJsonArray{
                        QJsonObject{{"_id", "cat_drinks"}, {"name", "Drinks"}, {"category", QJsonValue()}},
                        QJsonObject{{"_id", "cat_hot"}, {"name", "Hot"}, {"category", "cat_drinks"}},
                        QJsonObject{{"_id", "cat_cold"}, {"name", "Cold"}, {"category", "cat_drinks"}},
                    });
        priceCategoriesBox().put(
            "list", QJsonArray{
                        QJsonObject{{"_id", "pc_promo"}, {"name", "Promo"}, {"color", "#22C55E"}},
                        QJsonObject{{"_id", "pc_students"}, {"name", "Students"}, {"category", "pc_promo"}},
                    });
        couponsBox().put(
            "list",
            QJsonArray{
                QJsonObject{{"_id", "cpn_a"}, {"reference", "A10"}, {"category", "pc_promo"}, {"color", "#000001"}},
                QJsonObject{{"_id", "cpn_b"}, {"reference", "B5"}, {"category", "pc_students"}},
            });
        roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "room_laser"}, {"name", "Laser"}}});
        accountBox().put("user", QJsonObject{{"profiles", QJsonArray{"waiter"}}});
        setRights({"addBooking", "addDiscount"});
    }

    void setRights(const QStringList& pos)
    {
        accountBox().put("permissions",
                         QJsonObject{{"pos", QJsonArray::fromStringList(pos)}, {"other", QJsonArray{"x"}}});
    }

    void useLayouts(const QJsonArray& layouts) { gridLayoutsBox().put("list", layouts); }

    TempStore store;
};

} // namespace

TEST_F(CatalogueGridModelTest, ProfileFilterDropsNullEntriesAndKeepsLayoutsWithoutProfiles)
{
    struct Case
    {
        const char* what;
        QJsonValue profiles;
        bool offered;
    };
    const std::vector<Case> cases{
        {"missing", QJsonValue(QJsonValue::Undefined), true},
        {"null", QJsonValue(), true},
        {"empty", QJsonArray{}, true},
        {"only nulls", QJsonArray{QJsonValue(), QJsonValue()}, true},
        {"the user's profile", QJsonArray{QJsonValue(), "waiter"}, true},
        {"another profile", QJsonArray{"manager"}, false},
    };
    for (const Case& c : cases) {
        const QJsonArray kept = grid_layouts::offeredLayouts(QJsonArray{layout("gl", 1, c.profiles)},
                                                             QJsonObject{{"profiles", QJsonArray{"waiter"}}});
        EXPECT_EQ(kept.size(), c.offered ? 1 : 0) << c.what;
    }
    // A user without profiles sees only the layouts without profiles.
    const QJsonArray kept = grid_layouts::offeredLayouts(
        QJsonArray{layout("open", 1, QJsonArray{}), layout("closed", 1, QJsonArray{"waiter"})}, QJsonObject{});
    EXPECT_EQ(ids(kept), QStringList{"open"});
}

TEST_F(CatalogueGridModelTest, LayoutsAreOrderedByWholeNumberWeightsKeepingBoxOrderOnTies)
{
    struct Case
    {
        QJsonValue weight;
        qint64 read;
    };
    const std::vector<Case> cases{{3, 3},     {"12", 12}, {" 7 ", 7},
                                  {"2.5", 0}, {"abc", 0}, {QJsonValue(), 0},
                                  {true, 0},  {-2, -2},   {QJsonValue(QJsonValue::Undefined), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(grid_layouts::layoutWeight(c.weight), c.read);

    const QJsonArray kept =
        grid_layouts::offeredLayouts(QJsonArray{layout("c", "10"), layout("a", 2), layout("zero1", "x"),
                                                layout("b", "2"), layout("zero2", QJsonValue())},
                                     QJsonObject{});
    EXPECT_EQ(ids(kept), (QStringList{"zero1", "zero2", "a", "b", "c"}));
}

TEST_F(CatalogueGridModelTest, DefaultLayoutIsTheDevicesOneWhenOfferedElseTheFirst)
{
    const QJsonArray offered{layout("a", 1), layout("b", 2)};
    EXPECT_EQ(grid_layouts::defaultLayout(offered, QJsonObject{{"defaultGridLayout", "b"}})["_id"], "b");
    EXPECT_EQ(grid_layouts::defaultLayout(offered, QJsonObject{{"defaultGridLayout", "gone"}})["_id"], "a");
    EXPECT_EQ(grid_layouts::defaultLayout(offered, QJsonObject{})["_id"], "a");
    EXPECT_TRUE(grid_layouts::defaultLayout(QJsonArray{}, QJsonObject{{"defaultGridLayout", "a"}}).isEmpty());

    useLayouts(QJsonArray{layout("a", 1), layout("b", 2), layout("hidden", 0, QJsonArray{"manager"})});
    devicesBox().put("current_device", QJsonObject{{"defaultGridLayout", "hidden"}});
    GridLayoutsModel model;
    EXPECT_EQ(ids(model.gridLayouts()), (QStringList{"a", "b"}));
    EXPECT_EQ(model.currentGridLayout()["_id"], "a");
    EXPECT_EQ(model.currentDisplay(), "widget");
}

TEST_F(CatalogueGridModelTest, BarHeightGrowsOnlyOnTheLargeLayoutPastSevenLayouts)
{
    EXPECT_EQ(grid_layouts::barHeight(Layout::Large, 7), 65);
    EXPECT_EQ(grid_layouts::barHeight(Layout::Large, 8), 115);
    EXPECT_EQ(grid_layouts::barHeight(Layout::Phone, 8), 65);
}

TEST_F(CatalogueGridModelTest, ButtonsAreSortedDroppedAndSpannedPerLayout)
{
    useLayouts(
        QJsonArray{QJsonObject{{"_id", "gl"},
                               {"widgets", QJsonArray{
                                               button("products", 4, "1"),
                                               button("product", 0, 1, {{"product_id", "prd_soda"}}),
                                               button("product", 2, 0, {{"product_id", "prd_gone"}}),
                                               button("room", 0, 0, {{"room_id", "room_laser"}}, 3, 6),
                                               button("", 2, 0, {}, 2, 3, "placeholder"),
                                               button("coupon", 6, 0, {{"price_id", "cpn_gone"}}),
                                               button("product-category", 8, 0, {{"productCategory_id", "cat_gone"}}),
                                           }}}});
    GridLayoutsModel model;
    const std::vector<GridTile> large = model.buildGrid(Layout::Large);
    EXPECT_EQ(tileIds(large), (QStringList{"room_laser", "placeholder", "prd_soda", "products"}));
    EXPECT_EQ(large[0].columns, 3);
    EXPECT_DOUBLE_EQ(large[0].cells, 2.0);
    EXPECT_TRUE(large[1].placeholder);

    const std::vector<GridTile> phone = model.buildGrid(Layout::Phone);
    EXPECT_EQ(tileIds(phone), (QStringList{"room_laser", "prd_soda", "products"}));
    for (const GridTile& tile : phone) {
        EXPECT_EQ(tile.columns, 2);
        EXPECT_DOUBLE_EQ(tile.cells, 1.2);
    }
    // A product button shows the product's price and stock badges; its title is the button's.
    const GridTile& soda = large[2];
    EXPECT_EQ(soda.card.title, "product");
    EXPECT_TRUE(soda.card.showPrice);
    EXPECT_TRUE(soda.card.showStock);
    EXPECT_EQ(soda.card.stock, "3");
    EXPECT_EQ(soda.card.textColor, 0xFFFFFFFFu);
}

TEST_F(CatalogueGridModelTest, StaggeredPackingKeepsTheDesignedGaps)
{
    // A 10-column page: a wide button, a placeholder, two small ones and a tall one.
    const std::vector<std::pair<int, double>> spans{{4, 1}, {2, 1}, {4, 2}, {2, 1}, {6, 1}, {3, 1}};
    const std::vector<grid_layouts::TilePlace> places = grid_layouts::packStaggered(spans, 10);
    ASSERT_EQ(places.size(), spans.size());
    const std::vector<std::pair<int, double>> expected{{0, 0}, {4, 0}, {6, 0}, {0, 1}, {0, 2}, {6, 2}};
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].column, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(places[i].top, expected[i].second) << i;
    }
}

TEST_F(CatalogueGridModelTest, ModeTransitionsAndTheBackTileClimb)
{
    useLayouts(QJsonArray{layout("a", 1), layout("b", 2)});
    GridLayoutsModel model;
    QSignalSpy changed(&model, &GridLayoutsModel::changed);

    auto tap = [&model](const QString& id) {
        for (const GridTile& tile : model.buildGrid(Layout::Large))
            if (tile.id == id)
                return model.activate(tile);
        ADD_FAILURE() << "no tile " << qPrintable(id);
        return GridLayoutsModel::TapRequest{};
    };
    auto modeButton = [](const QString& mode) {
        GridTile tile;
        tile.tap = GridTap::Mode;
        tile.mode = mode;
        return tile;
    };

    // "product-categories": every category (sub-categories too), then climbing parent by parent.
    model.activate(modeButton("product-categories"));
    EXPECT_EQ(tileIds(model.buildGrid(Layout::Large)), (QStringList{"back", "cat_drinks", "cat_hot", "cat_cold"}));
    tap("cat_drinks");
    tap("cat_cold");
    EXPECT_EQ(tileIds(model.buildGrid(Layout::Large)), (QStringList{"back", "prd_soda"}));
    tap("back");
    EXPECT_EQ(model.productCategorySelected()->value("_id"), "cat_drinks");
    tap("back");
    EXPECT_FALSE(model.productCategorySelected());
    EXPECT_EQ(model.currentDisplay(), "product-categories");
    tap("back");
    EXPECT_EQ(model.currentDisplay(), "widget");

    // A "product-category" button returns straight to the buttons, even from a sub-category.
    GridTile categoryButton;
    categoryButton.tap = GridTap::ButtonProductCategory;
    categoryButton.key = "cat_drinks";
    categoryButton.record = productCategoriesBox().get("list")[0].toObject();
    model.activate(categoryButton);
    EXPECT_EQ(model.currentDisplay(), "product-category");
    tap("cat_hot");
    tap("back");
    EXPECT_EQ(model.currentDisplay(), "widget");
    EXPECT_FALSE(model.productCategorySelected());
    EXPECT_FALSE(model.currentParentProductCategory());

    // A price category stays chosen across a tab and search until its back tile is used.
    model.activate(modeButton("price-categories"));
    EXPECT_EQ(tileIds(model.buildGrid(Layout::Large)), (QStringList{"back", "pc_promo", "pc_students"}));
    tap("pc_students");
    const std::vector<GridTile> coupons = model.buildGrid(Layout::Large);
    EXPECT_EQ(tileIds(coupons), (QStringList{"back", "cpn_b"}));
    model.selectLayout("b");
    model.enterSearch();
    model.activate(modeButton("price-categories"));
    EXPECT_EQ(tileIds(model.buildGrid(Layout::Large)), (QStringList{"back", "cpn_b"}));
    tap("back"); // to the parent
    EXPECT_EQ(model.priceCategorySelected()->value("_id"), "pc_promo");
    // The coupon takes its price category's colour in these modes only.
    EXPECT_EQ(*model.buildGrid(Layout::Large)[1].card.backgroundColor, 0xFF22C55Eu);
    tap("back");
    EXPECT_EQ(model.currentDisplay(), "price-categories");
    tap("back");
    EXPECT_EQ(model.currentDisplay(), "widget");
    model.activate(modeButton("coupons"));
    EXPECT_EQ(*model.buildGrid(Layout::Large)[1].card.backgroundColor, 0xFF000001u);
    EXPECT_GT(changed.count(), 10);
}

TEST_F(CatalogueGridModelTest, SearchKeepsItsTextAcrossTabsAndMatchesTheNameOnly)
{
    useLayouts(QJsonArray{layout("a", 1)});
    productsBox().put(
        "list",
        QJsonArray{QJsonObject{{"_id", "prd_pizza"}, {"name", "pizza margherita"}},
                   QJsonObject{{"_id", "prd_other"}, {"name", "Calzone"}, {"pos_display_name", "Pizza folded"}}});
    GridLayoutsModel model;
    model.enterSearch();
    EXPECT_TRUE(model.currentGridLayout().isEmpty());
    EXPECT_TRUE(model.buildGrid(Layout::Large).empty());
    model.setSearchText("  PIZ ");
    EXPECT_EQ(tileIds(model.searchResults()), QStringList{"prd_pizza"});
    model.selectLayout("a");
    EXPECT_EQ(model.searchText(), "  PIZ ");
    model.enterSearch();
    EXPECT_EQ(tileIds(model.searchResults()), QStringList{"prd_pizza"});
    model.clearSearch();
    EXPECT_TRUE(model.searchResults().empty());
}

TEST_F(CatalogueGridModelTest, TapsWithoutTheRightsDoNothing)
{
    GridLayoutsModel model;
    GridTile room;
    room.tap = GridTap::Room;
    room.record = QJsonObject{{"_id", "room_laser"}};
    GridTile coupon;
    coupon.tap = GridTap::Coupon;
    GridTile discount;
    discount.tap = GridTap::GlobalDiscount;
    EXPECT_EQ(model.activate(room).what, GridTap::Room);
    EXPECT_EQ(model.activate(coupon).what, GridTap::Coupon);

    setRights({"other"});
    EXPECT_EQ(model.activate(room).what, GridTap::None);
    EXPECT_EQ(model.activate(coupon).what, GridTap::None);
    EXPECT_EQ(model.activate(discount).what, GridTap::None);
    GridTile rooms;
    rooms.tap = GridTap::Mode;
    rooms.mode = "rooms";
    model.activate(rooms);
    EXPECT_EQ(tileIds(model.buildGrid(Layout::Large)), QStringList{"back"});
}

TEST_F(CatalogueGridModelTest, DisplayValuesLeaveTheRecordsAndBoxesUntouched)
{
    const QJsonArray before = productsBox().get("list").toArray();
    GridLayoutsModel model;
    GridTile products;
    products.tap = GridTap::Mode;
    products.mode = "products";
    model.activate(products);
    const std::vector<GridTile> tiles = model.buildGrid(Layout::Large);
    ASSERT_EQ(tiles.size(), 4u);
    EXPECT_FALSE(tiles[1].card.price.isEmpty());
    EXPECT_TRUE(tiles[1].card.showPrice);
    EXPECT_FALSE(tiles[2].card.showPrice); // no price
    EXPECT_FALSE(tiles[3].card.showPrice); // a package never shows one
    EXPECT_FALSE(tiles[1].record.contains("first_price_formatted"));
    EXPECT_EQ(productsBox().get("list").toArray(), before);

    // A changed price is seen at once: the cache follows the box.
    QJsonArray changedList = before;
    QJsonObject soda = changedList[0].toObject();
    soda["prices"] = QJsonArray{QJsonObject{{"_id", "p1"}, {"amount_charged", 0}}};
    changedList[0] = soda;
    productsBox().put("list", changedList);
    EXPECT_TRUE(firstPriceFormatted(soda).isEmpty());
}
