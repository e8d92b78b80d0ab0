// The order screen's model against the demo back-end: what each line action sends and where the
// selection ends, the refused requests' banners, and a cart validated into a new order and handed
// over, with the route each after-validation setting takes.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

template <typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

class OrderScreenModelE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
    }

    QString newOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        return id;
    }

    // Posts a product line and gives the current order's display line of that product.
    QJsonObject addProduct(const char* product, const char* price, int quantity)
    {
        const QJsonArray lines{QJsonObject{{"product", product}, {"price", price}, {"quantity", quantity}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
            if (getInString(line, u"product._id") == QString::fromLatin1(product))
                return line.toObject();
        ADD_FAILURE() << "no line of " << product;
        return {};
    }

    QJsonObject lastBody(const QString& orderId)
    {
        const QJsonArray sent = requests(api("/orders/" + orderId + "/lines-product-update"));
        return sent.isEmpty() ? QJsonObject() : sent.last()["body"].toObject();
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(OrderScreenModelE2eTest, DecreaseToZeroRemovesTheLineAndClearsTheSelection)
{
    const QString id = newOrder();
    const QJsonObject line = addProduct("prd_soda", "prc_soda", 1);
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    testenv::run(model.lineActions().decreaseLine());
    const QJsonObject body = lastBody(id);
    EXPECT_EQ(body["quantity"].toInt(), 0);
    EXPECT_EQ(body["update_line_mode"].toString(), "update");
    EXPECT_EQ(body["line_id"].toString(), line["_id"].toString());
    EXPECT_TRUE(model.selectedOrderLine().isEmpty());
    EXPECT_FALSE(model.actionInProgress());
    EXPECT_TRUE(model.currentOrder()["lines"].toArray().isEmpty());
}

TEST_F(OrderScreenModelE2eTest, SingleProductAsksOnlyWhenRaisedAndSendsTheAddedUnits)
{
    const QString id = newOrder();
    QJsonObject line = addProduct("prd_sandwich", "prc_sandwich", 2);
    // The display line carries its product's rule, as the catalogue gives it.
    QJsonObject product = line["product"].toObject();
    product.insert("default_quantity_per_line_mode", "single");
    line.insert("product", product);
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    int asked = 0;
    QString answer = "add";
    model.dialogs.quantityMode = [&]() -> QCoro::Task<QString> {
        ++asked;
        return ready(answer);
    };
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    testenv::run(model.lineActions().setLineQuantity(std::nullopt)); // 2 -> 3
    QJsonObject body = lastBody(id);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(body["quantity"].toInt(), 1);
    EXPECT_EQ(body["update_line_mode"].toString(), "add");
    EXPECT_EQ(body["product"].toString(), "prd_sandwich");
    EXPECT_EQ(body["price"].toString(), "prc_sandwich");
    EXPECT_EQ(body["line_id"].toString(), line["_id"].toString());
    EXPECT_FALSE(model.selectedOrderLine().isEmpty()) << "the line stays selected";

    // Lowering by a typed quantity never asks, and never sends a negative quantity.
    model.tapOrderLine(line);
    clearJournal();
    testenv::run(model.lineActions().setLineQuantity(1));
    body = lastBody(id);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(body["quantity"].toInt(), 1);
    EXPECT_EQ(body["update_line_mode"].toString(), "update");

    // "cancel" sends nothing.
    answer = "cancel";
    model.tapOrderLine(line);
    clearJournal();
    testenv::run(model.lineActions().setLineQuantity(5));
    EXPECT_TRUE(requests(api("/orders/" + id + "/lines-product-update")).isEmpty());
    EXPECT_FALSE(model.actionInProgress());
}

TEST_F(OrderScreenModelE2eTest, TicketAndPackageBodies)
{
    const QString id = newOrder();
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    model.dialogs.confirmRemoveLine = [] { return ready(true); };
    testenv::run(model.refetchOrderData(false));

    model.tapOrderLine(QJsonObject{{"_id", "line_t"},
                                   {"product", QJsonObject{{"_id", "prd_ticket_single"}}},
                                   {"product_type", "ticket"},
                                   {"slot", "slot_9"},
                                   {"room", QJsonObject{{"_id", "room_pirates"}}},
                                   {"quantity", 2}});
    clearJournal();
    testenv::run(model.lineActions().setLineQuantity(std::nullopt));
    const QJsonObject body = lastBody(id);
    EXPECT_EQ(body["roomId"].toString(), "room_pirates");
    EXPECT_EQ(body["order"].toString(), id);
    EXPECT_EQ(body["slotId"].toString(), "slot_9");
    EXPECT_EQ(body["customer"].toString(), "slot_9");
    EXPECT_EQ(body["quantity"].toInt(), 3);
    EXPECT_FALSE(body.contains("price"));
    EXPECT_FALSE(body.contains("product"));

    model.tapOrderLine(QJsonObject{{"_id", "line_p"}, {"is_package", true}, {"first_line_id", "line_first"}});
    clearJournal();
    testenv::run(model.lineActions().removeLine());
    EXPECT_EQ(lastBody(id)["line_id"].toString(), "line_first");
    EXPECT_EQ(lastBody(id)["update_line_mode"].toString(), "remove");
}

TEST_F(OrderScreenModelE2eTest, DiscountAddAndRemovePerRight)
{
    const QString id = newOrder();
    const QJsonObject line = addProduct("prd_soda", "prc_soda", 2);
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    int confirmations = 0;
    model.dialogs.confirmRemoveDiscount = [&]() -> QCoro::Task<bool> {
        ++confirmations;
        return ready(true);
    };
    testenv::run(model.refetchOrderData(false));

    testenv::run(
        model.lineActions().discountLine(QJsonObject{{"percent_off", 10}, {"discount_line", line["_id"]}}, "add"));
    ASSERT_EQ(requests(api("/orders/" + id + "/discount")).size(), 1);
    const QJsonArray discounts = orderBox().get("order")["lines_discount"].toArray();
    ASSERT_EQ(discounts.size(), 1);

    clearJournal();
    testenv::run(model.lineActions().discountLine(QJsonObject{{"_id", discounts[0]["_id"]}}, "remove"));
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(lastBody(id)["line_id"], discounts[0]["_id"]);
    EXPECT_TRUE(orderBox().get("order")["lines_discount"].toArray().isEmpty());

    // Without the rights nothing is asked or sent.
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"editOrder"}}});
    clearJournal();
    testenv::run(
        model.lineActions().discountLine(QJsonObject{{"percent_off", 10}, {"discount_line", line["_id"]}}, "add"));
    testenv::run(model.lineActions().discountLine(QJsonObject{{"_id", "x"}}, "remove"));
    EXPECT_EQ(confirmations, 1);
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(OrderScreenModelE2eTest, RefusedSplitShowsTheServersErrorAndRefreshes)
{
    const QString id = newOrder();
    const QJsonObject line = addProduct("prd_soda", "prc_soda", 3);
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    testenv::run(model.lineActions().splitLine("split", "2")); // 3 does not divide into 2
    EXPECT_EQ(lastBody(id)["update_line_mode"].toString(), "split");
    EXPECT_EQ(lastBody(id)["quantity"].toInt(), 2);
    EXPECT_FALSE(lastBody(id)["pos_serial_number"].toString().isEmpty());
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains("parts")) << ui.banners[0].text.toStdString();
    EXPECT_FALSE(requests(api("/pos/orders/" + id + "/fetch")).isEmpty());

    model.tapOrderLine(line);
    testenv::run(model.lineActions().splitLine("slice", "1"));
    EXPECT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(model.currentOrder()["lines"].toArray().size(), 2);
}

TEST_F(OrderScreenModelE2eTest, ShipAndVoucherLinkPaths)
{
    const QString id = newOrder();
    const QJsonObject line = addProduct("prd_soda", "prc_soda", 1);
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    testenv::run(model.lineActions().shipLine("not a date"));
    const QString shipPath = api("/orders/" + id + "/line/" + line["_id"].toString() + "/product-shipping");
    ASSERT_EQ(requests(shipPath).size(), 1);
    EXPECT_EQ(requests(shipPath).at(0)["body"]["shipped_on"].toString(), "not a date");
    EXPECT_EQ(ui.banners.size(), 1);
    EXPECT_FALSE(model.actionInProgress());

    model.tapOrderLine(line);
    testenv::run(model.lineActions().linkVoucher("gv_demo_20"));
    const QJsonArray links = requests(api("/orders/" + id + "/voucher-link"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]["body"]["voucher"].toString(), "gv_demo_20");
    EXPECT_EQ(links[0]["body"]["line_id"], line["_id"]);
    EXPECT_EQ(ui.banners.size(), 1) << "an accepted link shows no banner";
}

namespace {
QJsonObject plainCartLine()
{
    return {{"line_type", "product"}, {"product", "prd_soda"}, {"price", "prc_soda"}, {"quantity", 2}};
}
QJsonObject slotCartLine()
{
    return {{"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", "pirates-20300102-1400"},
            {"mode", "validate"},
            {"quantity", 1},
            {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 3}}}}};
}
} // namespace

TEST_F(OrderScreenModelE2eTest, CartValidatedWithoutAnOrderIsHandedOverAndEndsAsTheSettingSays)
{
    struct Case
    {
        QJsonValue setting;
        QString route; // empty: stays
        bool orderCleared;
        bool withSlot; // a slot can be booked once: the first case only
    };
    const Case cases[] = {
        {QJsonValue(), {}, false, true},
        {"goto_payments", "/order-payments", false, false},
        {"create_order", "/order-create", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        testenv::run(clearOrderData());
        configBox().put("posActionAfterCardValidated", c.setting);
        ui.routes.clear();
        OrderScreenModel model(OrderScreenModel::Kind::Order);
        if (c.withSlot)
            cartAddLine(slotCartLine());
        cartAddLine(plainCartLine());
        clearJournal();

        EXPECT_TRUE(testenv::run(validateCart(cartLines())));
        const QRegularExpression linesPath(".*/orders/[^/]+/lines$");
        ASSERT_TRUE(testenv::waitFor(
            [&] { return !isCartHandOverRunning() && paths(journal()).lastIndexOf(linesPath) >= 0; }, 15000));
        ASSERT_TRUE(testenv::waitFor([&] { return !model.actionInProgress() || !ui.routes.isEmpty(); }, 15000));
        const QStringList sent = paths(journal());
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), api("/orders/add"));
        const qsizetype booking = sent.indexOf(api("/bookings/save"));
        const qsizetype lines = sent.lastIndexOf(linesPath);
        if (c.withSlot) {
            EXPECT_GE(booking, 0);
            EXPECT_GT(lines, booking) << "slots first, then the plain lines";
        }
        if (c.route.isEmpty()) {
            EXPECT_TRUE(ui.routes.isEmpty());
            EXPECT_FALSE(model.cartIsDisplayed());
            EXPECT_EQ(model.currentOrder()["lines"].toArray().isEmpty(), false);
        } else {
            ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
            EXPECT_EQ(ui.routes.last(), c.route);
        }
        EXPECT_EQ(orderBox().get("order").isObject(), !c.orderCleared);
        EXPECT_TRUE(cartLines().isEmpty());
    }
}

TEST_F(OrderScreenModelE2eTest, RefusedPlainLinesStayInTheCartWithABanner)
{
    configBox().put("posActionAfterCardValidated", "goto_payments");
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    const QString id = newOrder();
    cartAddLine(slotCartLine());
    cartAddLine(plainCartLine());
    const QJsonObject refusal{{"success", false}, {"error", "Ligne refusée"}};
    failNext(FailRule{"POST", api("/orders/" + id + "/lines"), 200, 1, FailMode::Status, refusal});
    clearJournal();

    EXPECT_TRUE(testenv::run(validateCart(cartLines())));
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }, 15000));
    EXPECT_TRUE(ui.banners.last().text.contains("Ligne refusée"));
    EXPECT_TRUE(ui.routes.isEmpty()) << "a failed hand-over stays on the screen";
    ASSERT_EQ(cartLines().size(), 1);
    EXPECT_EQ(cartLines().at(0)["product"].toString(), "prd_soda");
    EXPECT_EQ(requests(api("/bookings/save")).size(), 1) << "the slot was booked once";
    EXPECT_TRUE(model.cartIsDisplayed()) << "the lines put back are shown";
    EXPECT_FALSE(model.actionInProgress());
}

TEST_F(OrderScreenModelE2eTest, FailedOrderCreationKeepsTheCartAndFiresNothing)
{
    testenv::run(clearOrderData());
    int saves = 0;
    Subscription sub = eventBus().subscribe<CartSave>([&](const CartSave&) { ++saves; });
    cartAddLine(plainCartLine());
    failNext("POST", api("/orders/add"), 500);
    EXPECT_FALSE(testenv::run(validateCart(cartLines())));
    testenv::processEvents();
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(cartLines().size(), 1);
}
