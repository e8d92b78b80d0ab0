// What a tap on a catalogue product or room does on each layout: the wizard asked for (sheet or
// dialog), the line put straight into the cart, or nothing at all; and the first-price and attribute
// reads the taps rely on.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "support/dialog_recorder.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <vector>

namespace {

QJsonObject price(const QString& id, int cents) { return QJsonObject{{"_id", id}, {"amount_charged", cents}}; }

QJsonObject plainProduct()
{
    return QJsonObject{{"_id", "prd_plain"},
                       {"type", "simple"},
                       {"name", "Soda"},
                       {"prices", QJsonArray{price("prc_plain", 250)}}};
}

QJsonObject with(QJsonObject record, const QJsonObject& extra)
{
    for (auto it = extra.begin(); it != extra.end(); ++it)
        record.insert(it.key(), it.value());
    return record;
}

class ProductTapsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        attributesBox().put("list", QJsonArray{QJsonObject{{"_id", "att_size"}, {"product", "prd_sized"}},
                                               QJsonObject{{"_id", "att_other"}, {"product", "prd_other"}},
                                               QJsonObject{{"_id", "att_colour"}, {"product", "prd_sized"}}});
        roomsBox().put("list", QJsonArray{QJsonObject{{"_id", "room_laser"}, {"name", "Laser"}}});
    }
    void useModel(const QString& model) { testenv::setDeviceModel(model); }

    TempStore store;
    RecordingDomainDialogs dialogs;
};

} // namespace

TEST_F(ProductTapsTest, FirstPriceAndAttributesOfAProduct)
{
    EXPECT_EQ(getProductFirstPrice(plainProduct())["_id"].toString(), "prc_plain");
    EXPECT_TRUE(getProductFirstPrice(QJsonObject{{"_id", "x"}}).isEmpty());
    EXPECT_TRUE(getProductFirstPrice(QJsonObject{{"prices", QJsonArray{}}}).isEmpty());

    const QJsonArray attributes = getProductAttributes(QJsonObject{{"_id", "prd_sized"}});
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes.at(0)["_id"].toString(), "att_size");
    EXPECT_EQ(attributes.at(1)["_id"].toString(), "att_colour");
    EXPECT_TRUE(getProductAttributes(plainProduct()).isEmpty());
}

// The decision table, on both layouts: what opens (and in which form), and what reaches the cart.
TEST_F(ProductTapsTest, ProductTapDecisionTableOnBothLayouts)
{
    const QJsonArray twoPrices{price("prc_a", 100), price("prc_b", 200)};
    const QJsonObject offerTicket{{"_id", "prd_offer"},        {"type", "ticket"},
                                  {"use_dynamic_price", true}, {"ticket_has_slot", true},
                                  {"room", "room_laser"},      {"prices", QJsonArray{price("prc_offer", 900)}}};
    struct Case
    {
        const char* what;
        QJsonObject product;
        QString opened; // kind of wizard asked for, empty for none
        int cartLines;
    };
    const std::vector<Case> cases{
        {"attribute choices", with(plainProduct(), {{"_id", "prd_sized"}}), "add_product", 0},
        {"two fixed prices", with(plainProduct(), {{"prices", twoPrices}}), "add_product", 0},
        {"linked products", with(plainProduct(), {{"linked_products", QJsonArray{"prd_x"}}}), "add_product", 0},
        {"picked up later", with(plainProduct(), {{"pos_pick_up_later", true}}), "add_product", 0},
        {"dynamic ticket with slot, room known", offerTicket, "add_offers", 0},
        {"dynamic ticket with slot, room unknown", with(offerTicket, {{"room", "room_gone"}}), "", 0},
        {"fixed-price ticket with slot", with(offerTicket, {{"use_dynamic_price", false}}), "", 0},
        {"no price", with(plainProduct(), {{"prices", QJsonArray{}}}), "", 0},
        {"plain product", plainProduct(), "", 1},
        {"dynamic product with two prices", with(plainProduct(), {{"prices", twoPrices}, {"use_dynamic_price", true}}),
         "", 1},
    };
    for (const QString& model : {QStringLiteral("WINDOWS"), QStringLiteral("MOBILE")}) {
        const bool phone = model == u"MOBILE";
        for (const Case& c : cases) {
            useModel(model);
            resetCart();
            dialogs.opened.clear();
            int added = 0;
            testenv::run(processProductClick(c.product, [&added] { ++added; }));
            const QString where = QString::fromLatin1(c.what) + QStringLiteral(" on ") + model;
            EXPECT_EQ(dialogs.kinds(), c.opened.isEmpty() ? QStringList() : QStringList{c.opened}) << qPrintable(where);
            EXPECT_EQ(cartLines().size(), c.cartLines) << qPrintable(where);
            EXPECT_EQ(added, 0) << qPrintable(where);
            if (c.opened == u"add_product") {
                EXPECT_EQ(dialogs.opened[0].told["phoneSheet"].toBool(), phone) << qPrintable(where);
            }
            if (c.opened == u"add_offers") {
                EXPECT_EQ(dialogs.opened[0].told["room"].toObject()["_id"].toString(), "room_laser");
                EXPECT_EQ(dialogs.opened[0].told["product"].toObject()["_id"].toString(), "prd_offer");
            }
        }
    }
}

TEST_F(ProductTapsTest, AWizardThatAddsRunsOnAddedOnce)
{
    dialogs.wizardAnswer = true;
    int added = 0;
    testenv::run(processProductClick(with(plainProduct(), {{"pos_pick_up_later", true}}), [&added] { ++added; }));
    EXPECT_EQ(added, 1);
    testenv::run(processRoomClick(QJsonObject{{"_id", "room_laser"}}, [&added] { ++added; }));
    EXPECT_EQ(added, 2);
}

TEST_F(ProductTapsTest, ADirectLineTakesTheMinimumQuantityAndMergesOnTheNextTap)
{
    useModel("WINDOWS");
    std::vector<Subscription> subs;
    int heard = 0;
    subs.push_back(eventBus().subscribe<CartAddLine>([&heard](const CartAddLine&) { ++heard; }));
    const QJsonObject product = with(plainProduct(), {{"public_shop_minimum", 4}});
    testenv::run(processProductClick(product, {}));
    testenv::run(processProductClick(product, {}));
    testenv::processEvents();

    ASSERT_EQ(cartLines().size(), 1);
    const QJsonObject line = cartLines()[0].toObject();
    EXPECT_EQ(line["product"].toString(), "prd_plain");
    EXPECT_EQ(line["type"].toString(), "simple");
    EXPECT_EQ(line["line_type"].toString(), "product");
    EXPECT_EQ(line["price"].toString(), "prc_plain");
    EXPECT_EQ(line["quantity"].toInt(), 8);
    EXPECT_EQ(line["amount_charged"].toDouble(), 2000);
    EXPECT_EQ(heard, 2);

    resetCart();
    testenv::run(processProductClick(with(plainProduct(), {{"use_dynamic_price", true}}), {}));
    EXPECT_FALSE(cartLines()[0].toObject().contains("price"));
}

TEST_F(ProductTapsTest, RoomTapOnBothLayouts)
{
    struct Case
    {
        const char* what;
        QString model;
        QJsonObject room;
        QString opened;
        bool phoneSheet;
    };
    const QJsonObject plain{{"_id", "room_laser"}};
    const QJsonObject offers{{"_id", "room_laser"}, {"use_offers", true}, {"use_dynamic_price", true}};
    const std::vector<Case> cases{
        {"room without offers, large", "WINDOWS", plain, "add_slot", false},
        {"room without offers, phone", "MOBILE", plain, "add_slot", true},
        {"offers at a dynamic price, large", "WINDOWS", offers, "add_offers", false},
        {"offers at a dynamic price, phone", "MOBILE", offers, "add_slot", true},
        {"offers at a fixed price, large", "WINDOWS", with(offers, {{"use_dynamic_price", false}}), "add_slot", false},
    };
    for (const Case& c : cases) {
        useModel(c.model);
        dialogs.opened.clear();
        int added = 0;
        testenv::run(processRoomClick(c.room, [&added] { ++added; }));
        ASSERT_EQ(dialogs.kinds(), QStringList{c.opened}) << c.what;
        EXPECT_EQ(added, 0) << c.what;
        if (c.opened == u"add_slot")
            EXPECT_EQ(dialogs.opened[0].told["phoneSheet"].toBool(), c.phoneSheet) << c.what;
        else
            EXPECT_TRUE(dialogs.opened[0].told["product"].toObject().isEmpty()) << c.what;
    }
}

TEST_F(ProductTapsTest, WithoutRegisteredWizardsATapAddsNothing)
{
    domainDialogs() = DomainDialogs();
    int added = 0;
    testenv::run(processProductClick(with(plainProduct(), {{"_id", "prd_sized"}}), [&added] { ++added; }));
    testenv::run(processRoomClick(QJsonObject{{"_id", "room_laser"}}, [&added] { ++added; }));
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(cartLines().isEmpty());
}
