// The order screens' model without a server: the flags the regions are chosen by, which tap selects
// what, the line that follows a changed group, the route a
// validated cart leads to, the scanned-product line, and what leaving the screen undoes.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/order/order_cart_holder.h"
#include "domain/order/order_screen_model.h"
#include "domain/settings.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

namespace {

void setRights(const QStringList& pos)
{
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray::fromStringList(pos)}});
}

const QStringList kAllRights{"editOrder", "addOrder", "addDiscount", "removeDiscount", "removeBooking"};

QJsonObject productLine(const char* id, int quantity)
{
    return {{"_id", id}, {"product", QJsonObject{{"_id", "prd"}}}, {"quantity", quantity}};
}

} // namespace

TEST(OrderScreenModel, FlagsTable)
{
    TempStore store;
    struct Case
    {
        const char* what;
        QJsonValue order;
        QStringList rights;
        bool readOnly, publicOnHold, editable;
    };
    const QJsonObject plain{{"_id", "o1"}, {"source", "manual"}};
    const QJsonObject locked{{"_id", "o1"}, {"locked", true}, {"source", "manual"}};
    const QJsonObject publicHeld{{"_id", "o1"}, {"expires_on", "2026-12-14T20:00:00Z"}};
    const QJsonObject manualExpiring{{"_id", "o1"}, {"source", "manual"}, {"expires_on", "2026-12-14T20:00:00Z"}};
    const Case cases[] = {
        {"plain order", plain, kAllRights, false, false, true},
        {"locked order", locked, kAllRights, true, false, false},
        {"no editOrder right", plain, {"addOrder"}, true, false, false},
        {"public order on hold (no source)", publicHeld, kAllRights, false, true, false},
        {"manual order with an expiry", manualExpiring, kAllRights, false, false, true},
        {"no order, editOrder", QJsonValue(), kAllRights, false, false, true},
        {"no order, no editOrder", QJsonValue(), {"addOrder"}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orderBox().put("order", c.order);
        setRights(c.rights);
        OrderScreenModel model(OrderScreenModel::Kind::Order);
        EXPECT_EQ(model.readOnly(), c.readOnly);
        EXPECT_EQ(model.publicOnHold(), c.publicOnHold);
        EXPECT_EQ(model.editable(), c.editable);
    }
}

TEST(OrderScreenModel, CanRemoveOrderNeedsNoLinesAndNothingPaid)
{
    TempStore store;
    setRights(kAllRights);
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"source", "manual"}, {"lines", QJsonArray()}});
    {
        OrderScreenModel model(OrderScreenModel::Kind::Order);
        EXPECT_TRUE(model.canRemoveOrder());
    }
    paymentBox().put("alreadyPaid", 100);
    {
        OrderScreenModel model(OrderScreenModel::Kind::Order);
        EXPECT_FALSE(model.canRemoveOrder());
    }
}

TEST(OrderScreenModel, LineSelectionRule)
{
    struct Case
    {
        const char* what;
        QJsonObject line;
        bool selectable;
    };
    const Case cases[] = {
        {"product", {{"product", "p"}}, true},
        {"product with a slot", {{"product", "p"}, {"slot", "s"}}, false},
        {"ticket with a slot", {{"product", "p"}, {"slot", "s"}, {"product_type", "ticket"}}, true},
        {"slot with booking", {{"slot", "s"}, {"booking", "b"}}, true},
        {"slot without booking", {{"slot", "s"}}, false},
        {"coupon", {{"coupon", QJsonObject()}}, true},
        {"gift voucher", {{"gift_voucher", QJsonObject()}}, true},
        {"fee", {{"fee", QJsonObject()}}, true},
        {"package", {{"is_package", true}}, true},
        {"text only", {{"text", "x"}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orderLineCanBeSelected(c.line), c.selectable) << c.what;
}

TEST(OrderScreenModel, FollowingTheLineAfterAFetch)
{
    const QJsonArray lines{
        QJsonObject{{"_id", "a"}, {"group_uuid", "g1"}},  QJsonObject{{"_id", "b2"}, {"group_uuid", "g2"}},
        QJsonObject{{"_id", "b3"}, {"group_uuid", "g2"}}, QJsonObject{{"_id", "s1"}, {"slot", "slot9"}},
        QJsonObject{{"_id", "s2"}, {"slot", "slot9"}},    QJsonObject{{"_id", "c"}},
        QJsonObject{{"_id", "c"}, {"text", "second"}},
    };
    struct Case
    {
        const char* what;
        QJsonObject old;
        const char* expected; // nullptr: none
    };
    const Case cases[] = {
        {"group whose ids changed: last of the group", {{"_id", "b1"}, {"group_uuid", "g2"}}, "b3"},
        {"slot: last line of the slot", {{"_id", "s0"}, {"slot", "slot9"}}, "s2"},
        {"no group: first of the same id", {{"_id", "c"}}, "c"},
        {"nothing matches", {{"_id", "zz"}, {"group_uuid", "gz"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<QJsonObject> found = followOrderLine(c.old, lines);
        if (!c.expected) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ((*found)["_id"].toString(), c.expected);
        if (QString(c.expected) == "c") {
            EXPECT_FALSE(found->contains("text")) << "the first line of that id";
        }
    }
}

TEST(OrderScreenModel, RouteAfterValidationTable)
{
    TempStore store;
    struct Case
    {
        QJsonValue setting;
        std::optional<QString> route;
    };
    const Case cases[] = {
        {QJsonValue(), std::nullopt},
        {"none", std::nullopt},
        {"goto_dashboard", QString("/dashboard")},
        {"goto_planning", QString("/planning")},
        {"goto_payments", QString("/order-payments")},
        {"create_order", QString("/order-create")},
        // A text no route answers stays, as "none" does: an empty route would leave the screen busy.
        {"something_else", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(routeAfterCartValidation(c.setting), c.route) << c.setting.toString().toStdString();
        configBox().put("posActionAfterCardValidated", c.setting);
        EXPECT_EQ(settings::staysAfterCartValidation(), !c.route) << "the button says what the cart does";
    }
}

TEST(OrderScreenModel, ScannedProductLine)
{
    const QJsonObject price{{"_id", "prc1"}, {"amount_charged", 450}};
    EXPECT_FALSE(scannedProductLine(QJsonObject{{"_id", "p"}, {"prices", QJsonArray()}})) << "no price, no line";

    const std::optional<QJsonObject> single =
        scannedProductLine(QJsonObject{{"_id", "p"}, {"type", "product"}, {"prices", QJsonArray{price}}});
    ASSERT_TRUE(single);
    EXPECT_EQ((*single)["quantity"].toDouble(), 1);
    EXPECT_EQ((*single)["amount_charged"].toDouble(), 450);
    EXPECT_EQ((*single)["price"].toString(), "prc1");
    EXPECT_EQ((*single)["line_type"].toString(), "product");

    const std::optional<QJsonObject> minimum = scannedProductLine(QJsonObject{{"_id", "p"},
                                                                              {"public_shop_minimum", 3},
                                                                              {"use_dynamic_price", true},
                                                                              {"prices", QJsonArray{price}}});
    ASSERT_TRUE(minimum);
    EXPECT_EQ((*minimum)["quantity"].toDouble(), 3);
    EXPECT_EQ((*minimum)["amount_charged"].toDouble(), 1350);
    EXPECT_FALSE(minimum->contains("price")) << "a dynamic price is left out";
}

TEST(OrderScreenModel, MaximumSeatsCountsTablesOnly)
{
    const QJsonArray resources{QJsonObject{{"_id", "t1"}, {"type", "table"}, {"maximum_seats", "4"}},
                               QJsonObject{{"_id", "t2"}, {"type", "table"}, {"maximum_seats", 6}},
                               QJsonObject{{"_id", "r1"}, {"type", "space"}, {"maximum_seats", 40}}};
    const QJsonObject order{
        {"resources_used", QJsonArray{QJsonObject{{"resource", "t1"}}, QJsonObject{{"resource", "t2"}},
                                      QJsonObject{{"resource", "r1"}}, QJsonObject{{"resource", "unknown"}}}}};
    EXPECT_EQ(maximumSeats(order, resources), 10);
}

TEST(OrderScreenModel, TapsAndCartEvents)
{
    TempStore store;
    setRights(kAllRights);
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"source", "manual"}});
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    EXPECT_FALSE(model.cartIsDisplayed());

    model.tapOrderLine(productLine("l1", 1));
    EXPECT_EQ(model.actionColumn(), OrderScreenModel::ActionColumn::OrderLine);
    model.tapOrderLine(QJsonObject{{"_id", "txt"}, {"text", "x"}});
    EXPECT_EQ(model.selectedOrderLine()["_id"].toString(), "l1") << "a line that cannot be selected changes nothing";

    // A line added to the cart shows the cart.
    cartAddLine(QJsonObject{{"product", "prd"}, {"line_type", "product"}, {"quantity", 1}, {"amount_charged", 100}});
    ASSERT_TRUE(testenv::waitFor([&] { return model.cartIsDisplayed(); }));

    const QJsonObject cartLine = cartLines().first().toObject();
    model.tapCartLine(cartLine);
    EXPECT_TRUE(model.selectedOrderLine().isEmpty()) << "a cart tap clears the order line";
    EXPECT_EQ(model.actionColumn(), OrderScreenModel::ActionColumn::CartLine);
    model.tapCartLine(cartLine);
    EXPECT_TRUE(model.selectedCartLine().isEmpty()) << "tapping the selected cart line clears it";

    model.tapCartLine(cartLine);
    eventBus().fire(CartReset{});
    ASSERT_TRUE(testenv::waitFor([&] { return !model.cartIsDisplayed(); }));
    EXPECT_TRUE(model.selectedCartLine().isEmpty());
}

TEST(OrderScreenModel, LockedOrderIgnoresLineTaps)
{
    TempStore store;
    setRights(kAllRights);
    orderBox().put("order", QJsonObject{{"_id", "o1"}, {"locked", true}});
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    model.tapOrderLine(productLine("l1", 1));
    EXPECT_TRUE(model.selectedOrderLine().isEmpty());
}

TEST(OrderScreenModel, LeavingEmptiesTheCartWithoutAnEvent)
{
    TempStore store;
    setRights(kAllRights);
    int resets = 0;
    Subscription sub = eventBus().subscribe<CartReset>([&](const CartReset&) { ++resets; });
    {
        OrderScreenModel model(OrderScreenModel::Kind::Order);
        for (int i = 0; i < 3; ++i)
            cartAddLine(QJsonObject{{"product", QString("p%1").arg(i)}, {"line_type", "product"}, {"quantity", 1}},
                        true);
        EXPECT_EQ(cartLines().size(), 3);
    }
    EXPECT_TRUE(cartLines().isEmpty());
    testenv::processEvents();
    EXPECT_EQ(resets, 0);

    // A departed screen hears nothing: a scanned product adds no line.
    eventBus().fire(ScanAddProduct{QJsonObject{{"_id", "p"}, {"prices", QJsonArray{QJsonObject{{"_id", "x"}}}}}});
    testenv::processEvents();
    EXPECT_TRUE(cartLines().isEmpty());
}

// A push re-opening the current order builds a new order screen before the old one goes: the cart
// stays with the new screen. A screen of another order does not take it over.
TEST(OrderScreenModel, ScreenReplacedByOneOfTheSameOrderLeavesItTheCart)
{
    TempStore store;
    setRights(kAllRights);
    const auto showOrder = [](const char* id) {
        orderBox().put("id", id);
        orderBox().put("order", QJsonObject{{"_id", id}});
    };
    showOrder("o1");
    auto old = std::make_unique<OrderScreenModel>(OrderScreenModel::Kind::Order);
    cartAddLine(productLine("l1", 1), true);
    cartAddLine(productLine("l2", 2), true);
    auto reopened = std::make_unique<OrderScreenModel>(OrderScreenModel::Kind::Order);
    old.reset();
    EXPECT_EQ(cartLines().size(), 2);

    showOrder("o2");
    OrderScreenModel other(OrderScreenModel::Kind::Order);
    reopened.reset();
    EXPECT_TRUE(cartLines().isEmpty());
}

// The phone's add-line page holds the cart by the same rule: the screen that takes its place keeps the
// cart only when it shows the same order, and only while it is there when the page goes.
TEST(OrderScreenModel, AnAddLinePageLeavesTheCartOnlyToAScreenOfItsOrder)
{
    struct Case
    {
        const char* what;
        const char* pageOrder; // "": the page of a new sale
        const char* nextOrder; // nullptr: no screen follows
        OrderScreenModel::Kind next;
        bool nextGoesFirst;
        bool kept;
    };
    using Kind = OrderScreenModel::Kind;
    const Case cases[] = {
        {"the same order on the phone screen", "o1", "o1", Kind::Phone, false, true},
        {"the same order on the large screen", "o1", "o1", Kind::Order, false, true},
        {"another order", "o1", "o2", Kind::Phone, false, false},
        {"a new sale, then a screen of no order", "", "", Kind::Phone, false, false},
        {"the new-order screen", "o1", "o1", Kind::Create, false, false},
        {"the screen of the same order gone first", "o1", "o1", Kind::Phone, true, false},
        {"no screen after it", "o1", nullptr, Kind::Phone, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempStore store;
        setRights(kAllRights);
        auto page = std::make_unique<OrderCartHolder>([id = QString::fromLatin1(c.pageOrder)] { return id; });
        cartAddLine(productLine("l1", 1), true);
        cartAddLine(productLine("l2", 2), true);
        std::unique_ptr<OrderScreenModel> next;
        if (c.nextOrder) {
            orderBox().put("id", c.nextOrder);
            orderBox().put("order", QJsonObject{{"_id", c.nextOrder}});
            next = std::make_unique<OrderScreenModel>(c.next);
            if (c.nextGoesFirst)
                next.reset();
        }
        page->release();
        page.reset();
        EXPECT_EQ(cartLines().isEmpty(), !c.kept);
        // The new-order screen clears the order it found before the store goes.
        if (c.next == Kind::Create) {
            ASSERT_TRUE(testenv::waitFor([] { return !orderBox().get("order").isObject(); }));
        }
    }
}

TEST(OrderScreenModel, NewOrderScreenShowsNoOrderAndClearsTheCurrentOne)
{
    TempStore store;
    setRights(kAllRights);
    orderBox().put("id", "o1");
    orderBox().put("order", QJsonObject{{"_id", "o1"}});
    OrderScreenModel model(OrderScreenModel::Kind::Create);
    EXPECT_FALSE(model.hasOrder());
    EXPECT_TRUE(model.cartIsDisplayed());
    ASSERT_TRUE(testenv::waitFor([] { return !orderBox().get("order").isObject(); }));
    EXPECT_TRUE(orderBox().get("id").toString().isEmpty());
}

TEST(OrderScreenModel, ScannedProductOnTheNewOrderScreenGoesToTheCart)
{
    TempStore store;
    setRights(kAllRights);
    OrderScreenModel model(OrderScreenModel::Kind::Create);
    eventBus().fire(ScanAddProduct{
        QJsonObject{{"_id", "p"}, {"prices", QJsonArray{QJsonObject{{"_id", "prc"}, {"amount_charged", 200}}}}}});
    ASSERT_TRUE(testenv::waitFor([] { return cartLines().size() == 1; }));
    EXPECT_EQ(cartLines().first()["price"].toString(), "prc");
}
