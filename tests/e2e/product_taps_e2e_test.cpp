// Product taps and coupons against the demo back-end: a direct tap that merges, linked products
// priced one estimate at a time, and a coupon tile that sends nothing without a current order.
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/product_taps.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class ProductTapsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The catalogue as the back-end holds it, in the boxes as the loader leaves them.
        loadSeedLists({"products", "coupons", "attributes", "rooms"});
        testenv::setDeviceModel("WINDOWS");
        clearJournal();
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
};

} // namespace

TEST_F(ProductTapsE2eTest, ADirectTapMergesIntoQuantityEight)
{
    patch("products", "prd_chips", QJsonObject{{"public_shop_minimum", 4}});
    productsBox().put("list", backend().getJson("/__test/state")["data"]["products"]);
    const QJsonObject chips = product("prd_chips");
    const double unit = chips["prices"].toArray().first()["amount_charged"].toDouble();

    testenv::run(processProductClick(chips, {}));
    testenv::run(processProductClick(chips, {}));

    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(cartLines().at(0)["quantity"].toInt(), 8);
    EXPECT_EQ(cartLines().at(0)["amount_charged"].toDouble(), unit * 8);
    EXPECT_TRUE(dialogs.opened.isEmpty());
    // A direct tap is local: the server hears of the line only when the cart is validated.
    EXPECT_TRUE(journal().isEmpty()) << qPrintable(paths(journal()).join(u", "));
}

TEST_F(ProductTapsE2eTest, LinkedProductsAreEstimatedOneAtATimeInOrder)
{
    const QJsonArray selections{
        QJsonObject{{"product", product("prd_soda")}, {"quantity", 2}},
        QJsonObject{{"product", product("prd_candy")}, {"quantity", 0}},
        QJsonObject{{"product", product("prd_fries")}, {"quantity", 1}, {"pos_picked_up_later", true}},
    };
    testenv::run(processAddLinkedProducts(selections));

    const QJsonArray estimates = requests(api("/pos/estimate-cart-json"), "POST");
    ASSERT_EQ(estimates.size(), 2);
    const QJsonArray firstItems = estimates.at(0)["body"]["cart_items"].toArray();
    ASSERT_EQ(firstItems.size(), 1);
    EXPECT_EQ(firstItems.at(0)["product"].toString(), "prd_soda");
    EXPECT_EQ(firstItems.at(0)["quantity"].toInt(), 2);
    EXPECT_EQ(estimates.at(1)["body"]["cart_items"][0]["product"].toString(), "prd_fries");

    const QJsonArray lines = cartLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0)["product"].toString(), "prd_soda");
    EXPECT_EQ(lines.at(1)["product"].toString(), "prd_fries");
    for (const QJsonValue& line : lines) {
        EXPECT_TRUE(line["auto_amount"].toBool());
        EXPECT_GT(line["amount_charged"].toDouble(), 0);
    }
    EXPECT_EQ(lines.at(0)["amount_charged"].toDouble(),
              2 * product("prd_soda")["prices"].toArray().first()["amount_charged"].toDouble());
    EXPECT_TRUE(lines.at(1)["pos_picked_up_later"].toBool());
    EXPECT_FALSE(lines.at(0)["pos_picked_up_later"].toBool());
}

TEST_F(ProductTapsE2eTest, AFailedEstimateLeavesTheLineAtZero)
{
    failNext("POST", api("/pos/estimate-cart-json"));
    testenv::run(processAddLinkedProducts(QJsonArray{QJsonObject{{"product", product("prd_soda")}, {"quantity", 1}}}));
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(cartLines().at(0)["amount_charged"].toDouble(), 0);
    EXPECT_TRUE(cartLines().at(0)["auto_amount"].toBool());
}

TEST_F(ProductTapsE2eTest, ACouponTileWithoutAnOrderSendsNothing)
{
    int added = 0;
    testenv::run(processAddCoupon(couponsBox().get("list")[0].toObject(), [&added] { ++added; }));
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(journal().isEmpty()) << qPrintable(paths(journal()).join(u", "));
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(ProductTapsE2eTest, ACouponOnTheOrderPostsItsReferenceAndARefusalShowsTheServerText)
{
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    ASSERT_TRUE(created);
    const QString id = (*created)["order"]["_id"].toString();
    clearJournal();

    int added = 0;
    testenv::run(processAddCoupon(QJsonObject{{"reference", "WELCOME10"}}, [&added] { ++added; }));
    EXPECT_EQ(added, 1);
    const QJsonArray posts = requests(api("/orders/" + id + "/voucher"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.at(0)["body"].toObject(), (QJsonObject{{"voucher", "WELCOME10"}}));
    EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch"), "GET").size(), 1);

    // An expired coupon is refused: the banner carries the server's own text.
    testenv::run(processAddCoupon(QJsonObject{{"reference", "OLDPROMO"}}, [&added] { ++added; }));
    EXPECT_EQ(added, 1);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.size() > i18n("general.error_occurred").size() + 1)
        << qPrintable(ui.banners[0].text);
}
