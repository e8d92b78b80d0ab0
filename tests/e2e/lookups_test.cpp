#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

QJsonObject rec(const char* id, const char* name, const char* reference = nullptr)
{
    QJsonObject r{{"_id", id}};
    if (name)
        r.insert("name", name);
    if (reference)
        r.insert("reference", reference);
    return r;
}

void putList(Box& box, const QJsonArray& list) { box.put("list", list); }

class LookupsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Null entries are skipped; "p1" appears twice and the later one must win.
        putList(productsBox(), {QJsonValue::Null, rec("p1", "Soda"), rec("p2", "Chips"), rec("p1", "Soda XL")});
        putList(productCategoriesBox(), {rec("pc1", "Drinks", "DRINKS")});
        putList(priceCategoriesBox(), {rec("prc1", "Child", "CHILD"), rec("prc2", "Adult", "ADULT")});
        putList(customerCategoriesBox(), {rec("cc1", "Student", "STUDENT")});
        putList(couponsBox(), {rec("cp1", "Ten off")});
        putList(roomsBox(), {rec("r1", "Pharaoh"), rec("r2", nullptr)});
        putList(tagsBox(), {rec("t1", "VIP", "vip")});
        putList(gridLayoutsBox(), {rec("g1", "Bar")});
        putList(attributesBox(), {rec("a1", "Size")});
        putList(attributeValuesBox(), {rec("v1", "Large")});
        configBox().put("paymentStorageLocations", QJsonArray{rec("s1", "Main register")});
    }

    TempStore store;
};

} // namespace

TEST_F(LookupsTest, RecordsByIdOrReference)
{
    struct Case
    {
        const char* what;
        QJsonValue found;
        QJsonValue expected; // null: nothing found
    } cases[] = {
        {"last duplicate wins", getProduct("p1"), rec("p1", "Soda XL")},
        {"unknown product", getProduct("nope"), QJsonValue::Null},
        {"id is compared as a value", getProduct(1), QJsonValue::Null},
        {"category by reference", getProductCategory("DRINKS"), rec("pc1", "Drinks", "DRINKS")},
        {"category by id", getProductCategory("pc1"), rec("pc1", "Drinks", "DRINKS")},
        {"price category by reference", getPriceCategory("ADULT"), rec("prc2", "Adult", "ADULT")},
        {"price category by id", getPriceCategory("prc1"), rec("prc1", "Child", "CHILD")},
        {"customer category by reference", getCustomerCategory("STUDENT"), rec("cc1", "Student", "STUDENT")},
        {"coupon", getCoupon("cp1"), rec("cp1", "Ten off")},
        {"room by id", getRoom("r1"), rec("r1", "Pharaoh")},
        {"room by a booking's room map", getRoom(QJsonObject{{"_id", "r1"}, {"name", "old name"}}),
         rec("r1", "Pharaoh")},
        {"tag by reference", getTag("vip"), rec("t1", "VIP", "vip")},
        {"grid layout from the box", getGridLayout("g1"), rec("g1", "Bar")},
        {"grid layout from the list given", getGridLayout("g9", QJsonArray{rec("g9", "Given")}), rec("g9", "Given")},
        {"the given list replaces the box", getGridLayout("g1", QJsonArray{}), QJsonValue::Null},
        {"storage location from the config box", getStorageLocation("s1"), rec("s1", "Main register")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;
}

TEST_F(LookupsTest, NamesGiveTheEmptyTextExceptRooms)
{
    struct Case
    {
        const char* what;
        QString found;
        QString expected;
    } cases[] = {
        {"product", getProductName("p2"), "Chips"},
        {"product duplicate", getProductName("p1"), "Soda XL"},
        {"unknown product", getProductName("nope"), ""},
        {"customer category", getCustomerCategoryName("cc1"), "Student"},
        {"customer category by reference is not a name look-up", getCustomerCategoryName("STUDENT"), ""},
        {"storage location", getStorageLocationName("s1"), "Main register"},
        {"unknown storage location", getStorageLocationName("s9"), ""},
        {"attribute", getAttributeName("a1"), "Size"},
        {"unknown attribute", getAttributeName("a9"), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, c.expected) << c.what;

    EXPECT_EQ(getRoomName("r1"), std::optional<QString>("Pharaoh"));
    EXPECT_EQ(getRoomName("r2"), std::optional<QString>("")) << "a room without a name";
    EXPECT_EQ(getRoomName("nope"), std::nullopt) << "an unknown room is nothing, not the empty text";
}

TEST_F(LookupsTest, AttributeValues)
{
    struct Case
    {
        QJsonValue attribute;
        QJsonValue value;
        QString expected;
    } cases[] = {
        {"a1", "v1", "Large"}, // a value record
        {"a1", "typed by hand", "typed by hand"},
        {"a1", "", ""},
        {"a9", "v1", "v1"}, // no attribute: the value itself
        {"a1", 3, ""},      // not a text and no record
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAttributeValue(c.attribute, c.value), c.expected) << c.value.toVariant().toString().toStdString();
}

using ReloadProductsStockTest = BackendFixture;

TEST_F(ReloadProductsStockTest, RefreshesOnlyTheProductsTheServerNames)
{
    RecordingUiServices ui;
    provisionDesktop();
    logInAs("claire", "123456");
    patch("products", "prd_soda", QJsonObject{{"stock", 3}});

    // The soda is cached twice: only the first copy is refreshed. The local product is unknown to the
    // server and keeps its stock.
    const QJsonArray cached{QJsonObject{{"_id", "prd_soda"}, {"stock", 99}},
                            QJsonObject{{"_id", "local"}, {"stock", 7}},
                            QJsonObject{{"_id", "prd_soda"}, {"stock", 98}}};
    putList(productsBox(), cached);
    QCoro::waitFor(reloadProductsStock());

    const QJsonArray after = productsBox().get("list").toArray();
    EXPECT_EQ(after[0]["stock"], QJsonValue(3));
    EXPECT_EQ(after[1]["stock"], QJsonValue(7));
    EXPECT_EQ(after[2]["stock"], QJsonValue(98));
    const QJsonArray stock = requests("/api/v2/pos/products/stock");
    ASSERT_EQ(stock.size(), 1);
    EXPECT_EQ(stock[0]["query"]["serial_number"], QJsonValue("VIRTUALDEVICE"));
    EXPECT_TRUE(ui.banners.isEmpty());

    // A failed request is reported once and changes nothing.
    failNext("GET", "/api/v2/pos/products/stock", 500);
    putList(productsBox(), cached);
    QCoro::waitFor(reloadProductsStock());
    EXPECT_EQ(productsBox().get("list").toArray(), cached);
    EXPECT_EQ(ui.banners.size(), 1);
}
