// The current order against the demo back-end: a fetch fills the order and payments boxes at once, a
// failed fetch keeps what they held, overlapping fetches leave the newest, and no id sends nothing.
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

class OrderFetchTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;

        // Two seeded orders with lines, taken from the back-end's state.
        for (const QJsonValue& order : backend().getJson("/__test/state")["orders"]["orders"].toArray()) {
            if (!order["lines"].toArray().isEmpty() && orderIds.size() < 2)
                orderIds << order["_id"].toString();
        }
        ASSERT_EQ(orderIds.size(), 2);
        clearJournal();
    }

    static QString fetchPath(const QString& id) { return "/api/v2/pos/orders/" + id + "/fetch"; }

    // The three boxes as a screen would read them.
    static QJsonObject snapshot()
    {
        QJsonObject out;
        for (Box* box : {&orderBox(), &cartBox(), &paymentBox()}) {
            QJsonObject values;
            for (const QString& key : box->keys())
                values.insert(key, box->get(key));
            out.insert(box->name(), values);
        }
        return out;
    }

    RecordingUiServices ui;
    QStringList orderIds;
};

} // namespace

TEST_F(OrderFetchTest, AFetchFillsTheBoxesAtOnce)
{
    const QString id = orderIds[0];
    cartBox().put("lines", QJsonArray{QJsonObject{{"product", "prd_soda"}}});

    // Each box announces one change, and by then every box already holds the new state.
    QList<QJsonObject> seen;
    for (Box* box : {&orderBox(), &cartBox(), &paymentBox()})
        QObject::connect(box, &Box::changed, box, [&seen] { seen << snapshot(); });

    const std::optional<QJsonObject> order = QCoro::waitFor(fetchOrder(id));
    ASSERT_TRUE(order);
    EXPECT_EQ(paths(journal(), true), QStringList{"GET " + fetchPath(id)});

    // What the server answers, read directly.
    const QJsonArray fetches = requests(fetchPath(id));
    ASSERT_EQ(fetches.size(), 1);
    EXPECT_EQ(orderBox().get("id"), QJsonValue(id));
    const QJsonObject stored = orderBox().get("order").toObject();
    EXPECT_EQ(stored["_id"], QJsonValue(id));
    EXPECT_EQ(stored, *order);
    EXPECT_FALSE(stored["lines"].toArray().isEmpty());
    EXPECT_TRUE(stored.contains("atLeastOneNotPrint"));
    EXPECT_TRUE(stored["link_orders"].isArray());
    EXPECT_TRUE(orderBox().get("tickets").isArray());
    EXPECT_TRUE(cartBox().isEmpty());
    EXPECT_TRUE(paymentBox().get("list").isArray());
    EXPECT_EQ(paymentBox().get("leftToPay"), stored["leftToPay"]);
    for (const char* key : {"leftToPayFormatted", "alreadyPaid", "alreadyPaidFormatted", "alreadyLinkPaid",
                            "leftLinkToPay", "totalLinkAmountCharged", "totalLinkAmountChargedFormatted"})
        EXPECT_TRUE(paymentBox().contains(key)) << key;

    ASSERT_EQ(seen.size(), 3);
    for (const QJsonObject& state : seen)
        EXPECT_EQ(state, snapshot());
}

TEST_F(OrderFetchTest, AFailedFetchKeepsTheBoxes)
{
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(orderIds[0])));
    cartBox().put("lines", QJsonArray{QJsonObject{{"product", "prd_soda"}}});
    const QJsonObject before = snapshot();

    struct Case
    {
        const char* what;
        FailRule rule;
    };
    FailRule refused;
    refused.status = 200;
    refused.body = QJsonObject{{"success", false}, {"error", "Commande introuvable"}};
    FailRule cut;
    cut.mode = FailMode::Cut;
    cut.body = QJsonObject{{"success", true}, {"order", QJsonObject{{"_id", orderIds[1]}}}};
    const Case cases[] = {{"server error", FailRule{}}, {"an answer without order", refused}, {"a cut answer", cut}};
    for (Case c : cases) {
        c.rule.path = fetchPath(orderIds[1]);
        failNext(c.rule);
        int changes = 0;
        QObject::connect(&orderBox(), &Box::changed, &orderBox(), [&changes] { ++changes; });
        EXPECT_FALSE(QCoro::waitFor(fetchOrder(orderIds[1]))) << c.what;
        EXPECT_EQ(requests(fetchPath(orderIds[1])).size(), 1) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        EXPECT_EQ(changes, 0) << c.what;
        QObject::disconnect(&orderBox(), &Box::changed, &orderBox(), nullptr);
        clearJournal();
    }
}

TEST_F(OrderFetchTest, OverlappingFetchesLeaveTheNewest)
{
    // The first fetch's answer trickles in; the second, started after it, answers at once.
    FailRule slow;
    slow.path = fetchPath(orderIds[0]);
    slow.mode = FailMode::Trickle;
    slow.intervalMs = 4;
    slow.body = QJsonObject{
        {"success", true},
        {"order", QJsonObject{{"_id", orderIds[0]}, {"lines", QJsonArray()}, {"padding", QString(60, 'x')}}},
        {"leftToPay", 123}};
    failNext(slow);

    QCoro::Task<std::optional<QJsonObject>> older = fetchOrder(orderIds[0]);
    QCoro::Task<std::optional<QJsonObject>> newer = fetchOrder(orderIds[1]);
    const std::optional<QJsonObject> newest = QCoro::waitFor(std::move(newer));
    ASSERT_TRUE(newest);
    EXPECT_FALSE(QCoro::waitFor(std::move(older))); // answered last, dropped
    EXPECT_EQ(requests(fetchPath(orderIds[0])).size(), 1);

    EXPECT_EQ(orderBox().get("id"), QJsonValue(orderIds[1]));
    EXPECT_EQ(orderBox().get("order")["_id"], QJsonValue(orderIds[1]));
    EXPECT_EQ(paymentBox().get("leftToPay"), (*newest)["leftToPay"]);
}

TEST_F(OrderFetchTest, ClearingOutdatesAFetchInFlight)
{
    latency(std::chrono::milliseconds(150));
    QCoro::Task<std::optional<QJsonObject>> inFlight = fetchOrder(orderIds[0]);
    QCoro::waitFor(clearOrderData());
    EXPECT_FALSE(QCoro::waitFor(std::move(inFlight)));
    EXPECT_TRUE(orderBox().isEmpty());
    EXPECT_TRUE(paymentBox().isEmpty());
}

TEST_F(OrderFetchTest, WithoutAnIdNothingIsSent)
{
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(orderIds[0])));
    const QJsonObject before = snapshot();
    clearJournal();
    EXPECT_FALSE(QCoro::waitFor(fetchOrder(QString())));
    EXPECT_FALSE(QCoro::waitFor(fetchOrder(QString(), false)));
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(OrderFetchTest, AFetchWithoutStoringOnlyShowsTheOrder)
{
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(orderIds[0])));
    const QJsonObject before = snapshot();
    const std::optional<QJsonObject> shown = QCoro::waitFor(fetchOrder(orderIds[1], false));
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)["_id"], QJsonValue(orderIds[1]));
    for (const char* key : {"invoices", "coupons", "tickets"})
        EXPECT_TRUE((*shown)[key].isArray()) << key;
    EXPECT_EQ(snapshot(), before);
}
