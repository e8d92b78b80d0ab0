// Order change requests against the demo back-end, read from what it received and from its state:
// the requests and bodies each operation sends, which ones fetch the order afterwards, and that
// nothing goes out without a current order.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);

// Whether one of the order's lines holds `value` at `path`.
bool hasLine(const QJsonObject& order, QStringView path, const char* value)
{
    for (const QJsonValue& line : order["lines"].toArray())
        if (getIn(line, path) == QJsonValue(QString::fromUtf8(value)))
            return true;
    return false;
}

class OrderRequestsTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearJournal();
    }

    // A new current order, made through createOrder; the journal is cleared after it.
    QString newCurrentOrder()
    {
        const std::optional<QJsonValue> answer = testenv::run(createOrder());
        const QString id = answer ? (*answer)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        EXPECT_EQ(currentOrderId(), id);
        clearJournal();
        return id;
    }

    // The order as the back-end holds it.
    QJsonObject serverOrder(const QString& id)
    {
        for (const QJsonValue& order : backend().getJson("/__test/state")["orders"]["orders"].toArray())
            if (order["_id"].toString() == id)
                return order.toObject();
        return {};
    }

    // Posts one pizza to the current order and gives the new line's id (from the server's state).
    QString addPizza(const QString& orderId)
    {
        const QJsonArray lines{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        const QJsonArray held = serverOrder(orderId)["lines"].toArray();
        EXPECT_EQ(held.size(), 1);
        clearJournal();
        return held.isEmpty() ? QString() : held.last()["_id"].toString();
    }

    RecordingUiServices ui;
};

TEST_F(OrderRequestsTest, CreateOrderWithAndWithoutResource)
{
    struct Case
    {
        const char* what;
        std::optional<QString> resource;
        QJsonValue seats;
    };
    const Case cases[] = {{"without resource", std::nullopt, QJsonValue()},
                          {"with resource and seats", QStringLiteral("res_table_1"), 4},
                          {"with resource, no seats", QStringLiteral("res_table_2"), QJsonValue()}};
    for (const Case& c : cases) {
        clearJournal();
        const std::optional<QJsonValue> answer = testenv::run(createOrder(c.resource, c.seats));
        ASSERT_TRUE(answer) << c.what;
        const QString id = (*answer)["order"]["_id"].toString();
        ASSERT_FALSE(id.isEmpty()) << c.what;

        QStringList expected{"POST " + api("/orders/add")};
        if (c.resource)
            expected << "POST " + api("/orders/" + id + "/assign-resource");
        expected << "POST " + api("/pos/orders/" + id + "/create-customer-pos")
                 << "GET " + api("/pos/orders/" + id + "/fetch");
        EXPECT_EQ(paths(journal(), true), expected) << c.what;

        EXPECT_EQ(requests(api("/orders/add")).at(0)["body"], QJsonObject({{"pos_serial_number", kSerial}}));
        EXPECT_EQ(requests(api("/pos/orders/" + id + "/create-customer-pos")).at(0)["body"], QJsonObject());
        if (c.resource) {
            const QJsonObject body{{"resource", *c.resource}, {"quantity", 1}, {"method", "teams"}, {"seats", c.seats}};
            EXPECT_EQ(requests(api("/orders/" + id + "/assign-resource")).at(0)["body"], body) << c.what;
            EXPECT_EQ(serverOrder(id)["resources_used"].toArray().size(), 1) << c.what;
        }
        // The new order is the current one, with the customer the server made for it.
        EXPECT_EQ(currentOrderId(), id) << c.what;
        EXPECT_FALSE(getIn(orderBox().get("order"), u"customer._id").toString().isEmpty()) << c.what;
    }
}

TEST_F(OrderRequestsTest, ARefusedCreationStopsThere)
{
    const QString current = newCurrentOrder();
    FailRule refused;
    refused.method = "POST";
    refused.path = api("/orders/add");
    refused.status = 200;
    refused.body = QJsonObject{{"success", false}, {"error", "Vous n'avez pas les droits pour cette action"}};
    failNext(refused);

    const std::optional<QJsonValue> answer = testenv::run(createOrder(QStringLiteral("res_table_1")));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(false));
    EXPECT_EQ(paths(journal(), true), QStringList{"POST " + api("/orders/add")});
    EXPECT_EQ(currentOrderId(), current);
}

TEST_F(OrderRequestsTest, AddLinesSendsTheSerialAndNoNotification)
{
    const QString id = newCurrentOrder();
    const QJsonArray lines{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 2}}};
    ASSERT_TRUE(testenv::run(addLines(lines)));

    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + api("/orders/" + id + "/lines"), "GET " + api("/pos/orders/" + id + "/fetch")}));
    const QJsonObject sent = requests(api("/orders/" + id + "/lines")).at(0).toObject();
    EXPECT_EQ(sent["body"], QJsonObject({{"lines", lines}, {"notify", false}}));
    EXPECT_EQ(sent["query"]["serial_number"], QJsonValue(kSerial));
    // The fetch brought the priced line into the order box.
    EXPECT_EQ(getIn(orderBox().get("order"), u"amount_charged"), serverOrder(id)["amount_charged"]);
    EXPECT_GT(serverOrder(id)["amount_charged"].toDouble(), 0);
}

TEST_F(OrderRequestsTest, EditLineQtyAndEditLineProductBodies)
{
    const QString id = newCurrentOrder();
    const QString line = addPizza(id);
    ASSERT_FALSE(line.isEmpty());
    const QString path = api("/orders/" + id + "/lines-product-update");

    struct Case
    {
        const char* what;
        std::function<QCoro::Task<std::optional<QJsonValue>>()> call;
        QJsonObject body;
        double quantity; // the line's quantity on the server afterwards
    };
    const Case cases[] = {
        {"quantity, default mode",
         [&] {
             return editLineQty(line, QJsonObject{{"quantity", 3}});
         },
         {{"quantity", 3}, {"line_id", line}, {"update_line_mode", "update"}, {"pos_serial_number", kSerial}},
         3},
        {"quantity added",
         [&] {
             return editLineQty(line, QJsonObject{{"quantity", 2}}, QStringLiteral("add"));
         },
         {{"quantity", 2}, {"line_id", line}, {"update_line_mode", "add"}, {"pos_serial_number", kSerial}},
         5},
        {"product edit: no serial number",
         [&] {
             return editLineProduct(QJsonObject{{"line_id", line}, {"quantity", 1}});
         },
         {{"line_id", line}, {"quantity", 1}, {"update_line_mode", "update"}},
         1},
    };
    for (const Case& c : cases) {
        clearJournal();
        const std::optional<QJsonValue> answer = testenv::run(c.call());
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ((*answer)["success"], QJsonValue(true)) << c.what;
        EXPECT_EQ(paths(journal(), true), QStringList({"POST " + path, "GET " + api("/pos/orders/" + id + "/fetch")}))
            << c.what;
        EXPECT_EQ(requests(path).at(0)["body"], c.body) << c.what;
        EXPECT_EQ(serverOrder(id).value("lines")[0]["quantity"].toDouble(), c.quantity) << c.what;
    }
}

TEST_F(OrderRequestsTest, RemoveOrderLineSendsTheLineAndTheModeOnly)
{
    const QString id = newCurrentOrder();
    const QString line = addPizza(id);
    const std::optional<QJsonValue> answer = testenv::run(removeOrderLine(line));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(true));
    EXPECT_EQ(requests(api("/orders/" + id + "/lines-product-update")).at(0)["body"],
              QJsonObject({{"line_id", line}, {"update_line_mode", "remove"}}));
    EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch")).size(), 1);
    EXPECT_TRUE(serverOrder(id)["lines"].toArray().isEmpty());
    EXPECT_TRUE(getIn(orderBox().get("order"), u"lines", QJsonArray()).toArray().isEmpty());
}

TEST_F(OrderRequestsTest, ASubOrderBecomesTheCurrentOrder)
{
    const QString main = newCurrentOrder();
    const std::optional<QJsonValue> answer = testenv::run(createSubOrder());
    ASSERT_TRUE(answer);
    const QString sub = (*answer)["order"]["_id"].toString();
    ASSERT_FALSE(sub.isEmpty());
    EXPECT_NE(sub, main);

    EXPECT_EQ(paths(journal(), true), QStringList({"POST " + api("/orders/" + main + "/create-suborder"),
                                                   "GET " + api("/pos/orders/" + sub + "/fetch")}));
    EXPECT_EQ(requests(api("/orders/" + main + "/create-suborder")).at(0)["body"],
              QJsonObject({{"status", "on-hold"}, {"pos_serial_number", kSerial}}));
    EXPECT_EQ(currentOrderId(), sub);
    const QJsonValue stored = orderBox().get("order");
    EXPECT_EQ(stored["origin_order"], QJsonValue(main));
    EXPECT_EQ(stored["status"], QJsonValue("on-hold"));
}

TEST_F(OrderRequestsTest, OrderSettingsSendTheCallersBodyThenFetch)
{
    const QString id = newCurrentOrder();
    const QString customer = getIn(orderBox().get("order"), u"customer._id").toString();
    ASSERT_FALSE(customer.isEmpty());
    const QString fetch = "GET " + api("/pos/orders/" + id + "/fetch");

    struct Case
    {
        const char* what;
        std::function<QCoro::Task<std::optional<QJsonValue>>()> call;
        QString path;
        QJsonObject body;
        std::function<bool(const QJsonObject&)> stored; // the order box's order afterwards
    };
    const QJsonObject customerBody{{"firstname", "Inès"}, {"lastname", "Petit"}, {"email", "ines@example.invalid"}};
    const QJsonObject tags{{"tags", QJsonArray{"tag_birthday"}}};
    const QJsonObject observation{{"pos_observations", "Table près de la fenêtre"}};
    const QJsonObject discount{{"percent_off", 10}, {"name", "Fidélité"}};
    const Case cases[] = {
        {"seats",
         [] { return editSeats(5); },
         "/orders/" + id + "/seats",
         {{"seats", 5}},
         [](const QJsonObject& o) { return o["seats"] == QJsonValue(5); }},
        {"customer", [&] { return editCustomer(customerBody); }, "/pos/orders/" + id + "/update-customer-pos",
         customerBody,
         [](const QJsonObject& o) { return getIn(o, u"customer.user.name.full") == QJsonValue("Inès Petit"); }},
        {"observation", [&] { return editPosObservation(observation); }, "/pos/orders/" + id + "/pos-observations",
         observation,
         [](const QJsonObject& o) { return o["pos_observations"] == QJsonValue("Table près de la fenêtre"); }},
        {"discount", [&] { return addDiscountToOrder(discount); }, "/orders/" + id + "/discount", discount,
         [](const QJsonObject& o) { return hasLine(o, u"discount.name", "Fidélité"); }},
        {"voucher",
         [] { return addCouponToOrder(QStringLiteral("STUDENT5")); },
         "/orders/" + id + "/voucher",
         {{"voucher", "STUDENT5"}},
         [](const QJsonObject& o) { return hasLine(o, u"coupon.reference", "STUDENT5"); }},
    };
    // The customer's tags go to the customer the order holds after the customer update.
    for (const Case& c : cases) {
        clearJournal();
        const std::optional<QJsonValue> answer = testenv::run(c.call());
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ((*answer)["success"], QJsonValue(true))
            << c.what << " " << jsonToText((*answer)["error"]).toStdString();
        EXPECT_EQ(paths(journal(), true), QStringList({"POST " + api(c.path), fetch})) << c.what;
        EXPECT_EQ(requests(api(c.path)).at(0)["body"], c.body) << c.what;
        EXPECT_TRUE(c.stored(orderBox().get("order").toObject())) << c.what;
    }

    clearJournal();
    const QString holder = getIn(orderBox().get("order"), u"customer._id").toString();
    ASSERT_TRUE(testenv::run(editCustomerTags(tags)));
    EXPECT_EQ(paths(journal(), true), QStringList({"POST " + api("/customers/" + holder + "/tags"), fetch}));
    EXPECT_EQ(requests(api("/customers/" + holder + "/tags")).at(0)["body"], tags);
    EXPECT_EQ(getIn(orderBox().get("order"), u"customer.tags"), QJsonValue(QJsonArray{"tag_birthday"}));
}

TEST_F(OrderRequestsTest, ResourcesPreparationAndRemovalDoNotFetch)
{
    const QString id = newCurrentOrder();
    struct Case
    {
        const char* what;
        std::function<QCoro::Task<std::optional<QJsonValue>>()> call;
        QString path;
        QJsonObject body;
    };
    const Case cases[] = {
        {"assign",
         [] { return addOrderResource(QStringLiteral("res_table_1")); },
         "/orders/" + id + "/assign-resource",
         {{"resource", "res_table_1"}, {"quantity", 1}, {"method", "teams"}, {"seats", QJsonValue()}}},
        {"unassign",
         [] { return removeOrderResource(QStringLiteral("res_table_1")); },
         "/orders/" + id + "/remove-resource",
         {{"resource", "res_table_1"}}},
        {"preparation",
         [&] { return orderValidatePreparation(id); },
         "/pos/orders/" + id + "/validate-preparation",
         {}},
        {"removal", [&] { return removeOrder(id); }, "/orders/" + id + "/remove", {}},
    };
    for (const Case& c : cases) {
        clearJournal();
        const std::optional<QJsonValue> answer = testenv::run(c.call());
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ((*answer)["success"], QJsonValue(true)) << c.what;
        EXPECT_EQ(paths(journal(), true), QStringList{"POST " + api(c.path)}) << c.what;
        EXPECT_EQ(requests(api(c.path)).at(0)["body"], c.body) << c.what;
    }
    EXPECT_EQ(serverOrder(id)["status"], QJsonValue("cancelled"));
}

TEST_F(OrderRequestsTest, NothingIsSentWithoutACurrentOrder)
{
    newCurrentOrder();
    testenv::run(clearOrderData());
    clearJournal();

    const std::function<QCoro::Task<std::optional<QJsonValue>>()> calls[] = {
        [] { return createSubOrder(); },
        [] {
            return addLines(QJsonArray{QJsonObject{{"product", "prd_pizza"}}});
        },
        [] { return editLineQty(QStringLiteral("line_1"), {}); },
        [] {
            return editLineProduct(QJsonObject{{"line_id", "line_1"}});
        },
        [] { return removeOrderLine(QStringLiteral("line_1")); },
        [] {
            return addDiscountToOrder(QJsonObject{{"percent_off", 10}});
        },
        [] { return addCouponToOrder(QStringLiteral("STUDENT5")); },
        [] { return editSeats(2); },
        [] {
            return editCustomer(QJsonObject{{"email", "x@example.invalid"}});
        },
        [] {
            return editCustomerTags(QJsonObject{{"tags", QJsonArray()}});
        },
        [] {
            return editPosObservation(QJsonObject{{"pos_observations", "x"}});
        },
        [] { return addOrderResource(QStringLiteral("res_table_1")); },
        [] { return removeOrderResource(QStringLiteral("res_table_1")); },
        [] { return orderValidatePreparation(QString()); },
        [] { return removeOrder(QString()); },
    };
    for (const auto& call : calls)
        EXPECT_FALSE(testenv::run(call()));
    EXPECT_EQ(journal().size(), 0) << paths(journal(), true).join(u' ').toStdString();

    // An order without a customer: its tags have nowhere to go.
    orderBox().put("id", "ord_without_customer");
    orderBox().put("order", QJsonObject{{"_id", "ord_without_customer"}, {"customer", QJsonValue()}});
    EXPECT_FALSE(testenv::run(editCustomerTags(QJsonObject{{"tags", QJsonArray()}})));
    EXPECT_EQ(journal().size(), 0);
}

TEST_F(OrderRequestsTest, AnOrderLeftDuringTheRequestIsNotFetchedBack)
{
    const QString id = newCurrentOrder();
    latency(std::chrono::milliseconds(300));
    auto pending = addLines(QJsonArray{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}}});
    // The user closes the order while the post is on its way.
    testenv::run(clearOrderData());
    const std::optional<QJsonValue> answer = testenv::run(std::move(pending));
    latency(std::chrono::milliseconds(0));
    ASSERT_TRUE(answer);
    EXPECT_EQ(paths(journal(), true), QStringList{"POST " + api("/orders/" + id + "/lines")});
    EXPECT_TRUE(currentOrderId().isEmpty());
    EXPECT_TRUE(orderBox().isEmpty());
}

TEST_F(OrderRequestsTest, AddCouponFetchesAndTellsEvenWhenRefused)
{
    const QString id = newCurrentOrder();
    int told = 0;
    const Subscription sub = eventBus().subscribe<CouponAdd>([&told](const CouponAdd&) { ++told; });

    const QJsonObject coupon{{"name", "Avoir"}, {"amount_off", 5}, {"reference", "AVOIR-TEST-1"}};
    const std::optional<QJsonValue> answer = testenv::run(addCoupon(coupon));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(true));
    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + api("/coupons/add"), "GET " + api("/pos/orders/" + id + "/fetch")}));
    EXPECT_EQ(requests(api("/coupons/add")).at(0)["body"], coupon);
    EXPECT_TRUE(testenv::waitFor([&] { return told == 1; }));

    clearJournal();
    failNext("POST", api("/coupons/add"));
    EXPECT_FALSE(testenv::run(addCoupon(coupon)));
    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + api("/coupons/add"), "GET " + api("/pos/orders/" + id + "/fetch")}));
    EXPECT_TRUE(testenv::waitFor([&] { return told == 2; }));
}

} // namespace
