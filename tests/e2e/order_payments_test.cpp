// Payments of the current order against the demo back-end: what is left to pay and the order's status
// move with them, the events the screens hear, the log entries, and the update's retries on the test
// clock (at once, a missing payment, fifteen attempts, the order it began on).
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);

// Keeps a task's result once it ends, so a test can move the clock while it runs.
QCoro::Task<void> keepResult(QCoro::Task<std::optional<QJsonValue>> task,
                             std::shared_ptr<std::optional<std::optional<QJsonValue>>> out)
{
    *out = co_await std::move(task);
}

class OrderPaymentsTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        orderId = newOrderWithPizza();
        clearJournal();
        logBox().clear();
    }

    // A current order with one 12.00 pizza.
    QString newOrderWithPizza()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        const QJsonArray lines{QJsonObject{{"product", "prd_pizza"}, {"price", "prc_pizza_medium"}, {"quantity", 1}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(1200));
        return id;
    }

    static QJsonObject payment(const char* mode, qint64 cents, const char* status)
    {
        return QJsonObject{{"mode", mode}, {"amount", moneyText(cents)}, {"status", status}, {"balance", "credit"}};
    }

    // A pending card payment of the whole order, added without event; gives its id.
    QString pendingCardPayment()
    {
        QJsonObject pending = payment("credit-card", 1200, "pending");
        const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(pending, false));
        const QString id = answer ? (*answer)["payment"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        clearJournal();
        logBox().clear();
        return id;
    }

    static QStringList logMessages()
    {
        QStringList out;
        for (const QJsonValue& entry : logBox().values())
            out << entry["message"].toString();
        return out;
    }

    static QJsonObject lastLog()
    {
        return logBox().values().isEmpty() ? QJsonObject() : logBox().values().last().toObject();
    }

    QString updatePath(const QString& order, const QString& paymentId) const
    {
        return api("/orders/" + order + "/payments/" + paymentId);
    }

    QString orderStatus() const { return getIn(orderBox().get("order"), u"status").toString(); }

    RecordingUiServices ui;
    QString orderId;
};

TEST_F(OrderPaymentsTest, PaymentsMoveWhatIsLeftToPayAndTheStatus)
{
    QList<PaymentAdd> added;
    const Subscription sub = eventBus().subscribe<PaymentAdd>([&added](const PaymentAdd& e) { added << e; });

    QJsonObject cash = payment("cash", 500, "captured");
    const std::optional<QJsonValue> first = testenv::run(addPaymentToOrder(cash));
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["success"], QJsonValue(true));
    // The caller's map carries the serial number, as posted.
    EXPECT_EQ(cash["pos_serial_number"], QJsonValue(kSerial));
    const QJsonObject posted = requests(api("/orders/" + orderId + "/payment-json")).at(0)["body"].toObject();
    EXPECT_EQ(posted, cash);
    EXPECT_EQ(posted["amount"], QJsonValue("5.0"));
    EXPECT_EQ(paths(journal(), true), QStringList({"POST " + api("/orders/" + orderId + "/payment-json"),
                                                   "GET " + api("/pos/orders/" + orderId + "/fetch")}));
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(700));
    EXPECT_EQ(orderStatus(), "pending");
    ASSERT_TRUE(testenv::waitFor([&] { return added.size() == 1; }));
    // The map as posted, with the id the server gave it.
    QJsonObject recorded = cash;
    recorded.insert("_id", (*first)["payment"]["_id"]);
    EXPECT_EQ(added[0].payment, recorded);
    EXPECT_EQ(logMessages(), QStringList{"POS: Ajout paiement"});

    // The rest, by card: nothing left, the order is completed.
    QJsonObject card = payment("credit-card", 700, "captured");
    ASSERT_TRUE(testenv::run(addPaymentToOrder(card)));
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
    EXPECT_EQ(paymentBox().get("alreadyPaid"), QJsonValue(1200));
    EXPECT_EQ(orderStatus(), "completed");
    EXPECT_EQ(paymentBox().get("list").toArray().size(), 2);
    ASSERT_TRUE(testenv::waitFor([&] { return added.size() == 2; }));
    EXPECT_EQ(added[1].payment["amount"], QJsonValue("7.0"));
}

TEST_F(OrderPaymentsTest, WithoutTheFireFlagTheOrderIsFetchedAndNothingIsTold)
{
    int told = 0;
    const Subscription sub = eventBus().subscribe<PaymentAdd>([&told](const PaymentAdd&) { ++told; });
    QJsonObject cash = payment("cash", 1200, "captured");
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    EXPECT_EQ(requests(api("/pos/orders/" + orderId + "/fetch")).size(), 1);
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
    testenv::processEvents();
    EXPECT_EQ(told, 0);
}

TEST_F(OrderPaymentsTest, ARefusedPaymentIsLoggedAndNothingElse)
{
    int told = 0;
    const Subscription sub = eventBus().subscribe<PaymentAdd>([&told](const PaymentAdd&) { ++told; });
    QJsonObject unknown = payment("no-such-mode", 1200, "captured");
    const std::optional<QJsonValue> answer = testenv::run(addPaymentToOrder(unknown));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(false));
    EXPECT_EQ(paths(journal(), true), QStringList{"POST " + api("/orders/" + orderId + "/payment-json")});
    EXPECT_EQ(logMessages(), QStringList{"POS: Ajout paiement"});
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(1200));
    testenv::processEvents();
    EXPECT_EQ(told, 0);
}

TEST_F(OrderPaymentsTest, AnUpdateThatSucceedsAtOnce)
{
    const QString paymentId = pendingCardPayment();
    QList<PaymentUpdate> updates;
    const Subscription sub = eventBus().subscribe<PaymentUpdate>([&updates](const PaymentUpdate& e) { updates << e; });

    const QJsonObject update{{"status", "captured"}};
    const std::optional<QJsonValue> answer =
        testenv::run(updateOrderPayment(paymentId, update, QStringLiteral("credit-card")));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(true));
    EXPECT_EQ(paths(journal(), true), QStringList({"POST " + updatePath(orderId, paymentId),
                                                   "GET " + api("/pos/orders/" + orderId + "/fetch")}));
    EXPECT_EQ(requests(updatePath(orderId, paymentId)).at(0)["body"], update);
    EXPECT_EQ(logMessages(), QStringList{"POS: Tentative de modification paiement (essai 0)"});
    EXPECT_EQ(getIn(lastLog(), u"metadata.attempt"), QJsonValue("0"));
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
    EXPECT_EQ(orderStatus(), "completed");
    ASSERT_TRUE(testenv::waitFor([&] { return updates.size() == 1; }));
    EXPECT_EQ(updates[0].payment["_id"], QJsonValue(paymentId));
    EXPECT_EQ(updates[0].payment["status"], QJsonValue("captured"));
    EXPECT_EQ(updates[0].mode, QStringLiteral("credit-card"));
    EXPECT_TRUE(store.clock().pending().isEmpty());
}

TEST_F(OrderPaymentsTest, AMissingPaymentStopsAtOnce)
{
    const QString paymentId = pendingCardPayment();
    struct Case
    {
        const char* what;
        QString paymentId;
        QJsonValue forcedError; // undefined: the server's own answer
    };
    // The server answers "404" as text for a payment it does not know; a number 404 is the same.
    const Case cases[] = {{"error as text", QStringLiteral("pay_unknown"), QJsonValue(QJsonValue::Undefined)},
                          {"error as a number", paymentId, 404}};
    for (const Case& c : cases) {
        clearJournal();
        logBox().clear();
        if (!c.forcedError.isUndefined()) {
            FailRule refused;
            refused.path = updatePath(orderId, c.paymentId);
            refused.status = 200;
            refused.body = QJsonObject{{"success", false}, {"error", c.forcedError}};
            failNext(refused);
        }
        const std::optional<QJsonValue> answer =
            testenv::run(updateOrderPayment(c.paymentId, {{"status", "captured"}}));
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(jsonToText((*answer)["error"]), "404") << c.what;
        EXPECT_EQ(paths(journal(), true), QStringList{"POST " + updatePath(orderId, c.paymentId)}) << c.what;
        EXPECT_EQ(logMessages(), QStringList{"POS: Tentative de modification paiement (essai 0)"}) << c.what;
        EXPECT_TRUE(store.clock().pending().isEmpty()) << c.what;
    }
}

TEST_F(OrderPaymentsTest, FifteenAttemptsOverTwoAndAHalfMinutes)
{
    const QString paymentId = pendingCardPayment();
    FailRule busy;
    busy.path = updatePath(orderId, paymentId);
    busy.status = 200;
    busy.times = -1;
    busy.body = QJsonObject{{"success", false}, {"error", "Terminal occupé"}};
    failNext(busy);
    int told = 0;
    const Subscription sub = eventBus().subscribe<PaymentUpdate>([&told](const PaymentUpdate&) { ++told; });

    const QJsonObject update{{"status", "captured"}};
    auto result = std::make_shared<std::optional<std::optional<QJsonValue>>>();
    auto running = keepResult(updateOrderPayment(paymentId, update), result);

    // Each wait is on the app clock: the next attempt goes out only when the clock reaches it.
    QList<std::chrono::milliseconds> waits;
    for (int attempt = 0; attempt < 14; ++attempt) {
        ASSERT_TRUE(testenv::waitFor([&] { return !store.clock().pending().isEmpty(); })) << attempt;
        EXPECT_EQ(requests(busy.path).size(), attempt + 1);
        const std::chrono::milliseconds wait = store.clock().pending().front();
        waits << wait;
        store.clock().advance(wait);
    }
    ASSERT_TRUE(testenv::waitFor([&] { return result->has_value(); }));
    const QList<std::chrono::milliseconds> expected{1s, 3s, 4s, 6s, 7s, 9s, 10s, 12s, 13s, 15s, 16s, 18s, 19s, 21s};
    EXPECT_EQ(waits, expected);
    std::chrono::milliseconds total{0};
    for (const auto w : waits)
        total += w;
    EXPECT_EQ(total, 154s);

    EXPECT_EQ(requests(busy.path).size(), 15);
    EXPECT_EQ(requests(api("/pos/orders/" + orderId + "/fetch")).size(), 0);
    ASSERT_TRUE(**result);
    EXPECT_EQ((***result)["error"], QJsonValue("Terminal occupé"));

    // Two entries per attempt (the attempt and the refusal), then the final one.
    const QStringList messages = logMessages();
    ASSERT_EQ(messages.size(), 31);
    EXPECT_EQ(messages[0], "POS: Tentative de modification paiement (essai 0)");
    EXPECT_EQ(messages[1], "POS: Échec de l'API (success: false)");
    EXPECT_EQ(messages[28], "POS: Tentative de modification paiement (essai 14)");
    EXPECT_EQ(messages[30], "POS: Échec après 15 tentatives");
    const QJsonObject summary = lastLog()["metadata"].toObject();
    EXPECT_EQ(summary["paymentId"], QJsonValue(paymentId));
    EXPECT_EQ(summary["lastError"], QJsonValue("Terminal occupé"));
    EXPECT_EQ(summary["paymentData"], QJsonValue(R"({"status":"captured"})"));
    EXPECT_TRUE(store.clock().pending().isEmpty());
    testenv::processEvents();
    EXPECT_EQ(told, 0);
}

TEST_F(OrderPaymentsTest, FailedRequestsAreRetriedAndLoggedAsErrors)
{
    const QString paymentId = pendingCardPayment();
    failNext("POST", updatePath(orderId, paymentId), 500, 2);
    auto result = std::make_shared<std::optional<std::optional<QJsonValue>>>();
    auto running = keepResult(updateOrderPayment(paymentId, {{"status", "captured"}}), result);
    for (const auto wait : {1s, 3s}) {
        ASSERT_TRUE(testenv::waitFor([&] { return !store.clock().pending().isEmpty(); }));
        EXPECT_EQ(store.clock().pending().front(), wait);
        store.clock().advance(wait);
    }
    ASSERT_TRUE(testenv::waitFor([&] { return result->has_value(); }));
    ASSERT_TRUE(**result);
    EXPECT_EQ((***result)["success"], QJsonValue(true));
    EXPECT_EQ(requests(updatePath(orderId, paymentId)).size(), 3);
    QStringList messages = logMessages();
    // The client reports each failed request in the log too; the update's own entries are the others.
    EXPECT_EQ(messages.removeAll(QStringLiteral("POS: Dio Request Error")), 2);
    EXPECT_EQ(messages,
              QStringList(
                  {"POS: Tentative de modification paiement (essai 0)", "POS: Erreur lors de la modification paiement",
                   "POS: Tentative de modification paiement (essai 1)", "POS: Erreur lors de la modification paiement",
                   "POS: Tentative de modification paiement (essai 2)"}));
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
}

TEST_F(OrderPaymentsTest, TheUpdateStaysWithTheOrderItBeganOn)
{
    const QString paymentId = pendingCardPayment();
    FailRule busy;
    busy.path = updatePath(orderId, paymentId);
    busy.status = 200;
    busy.times = 2;
    busy.body = QJsonObject{{"success", false}, {"error", "Terminal occupé"}};
    failNext(busy);
    int told = 0;
    const Subscription sub = eventBus().subscribe<PaymentUpdate>([&told](const PaymentUpdate&) { ++told; });

    auto result = std::make_shared<std::optional<std::optional<QJsonValue>>>();
    auto running = keepResult(updateOrderPayment(paymentId, {{"status", "captured"}}), result);
    ASSERT_TRUE(testenv::waitFor([&] { return !store.clock().pending().isEmpty(); }));

    // During the first wait the user opens another order.
    const QString other = newOrderWithPizza();
    ASSERT_EQ(currentOrderId(), other);
    clearJournal();
    for (const auto wait : {1s, 3s}) {
        ASSERT_TRUE(testenv::waitFor([&] { return !store.clock().pending().isEmpty(); }));
        store.clock().advance(wait);
    }
    ASSERT_TRUE(testenv::waitFor([&] { return result->has_value(); }));
    ASSERT_TRUE(**result);
    EXPECT_EQ((***result)["success"], QJsonValue(true));

    // Both later attempts went to the first order's payment; neither order was fetched, nothing told.
    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + updatePath(orderId, paymentId), "POST " + updatePath(orderId, paymentId)}));
    EXPECT_EQ(currentOrderId(), other);
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(1200));
    testenv::processEvents();
    EXPECT_EQ(told, 0);
    const QJsonObject state = backend().getJson("/__test/state")["orders"].toObject();
    QJsonValue status;
    for (const QJsonValue& p : state["payments"].toArray())
        if (p["_id"].toString() == paymentId)
            status = p["status"];
    EXPECT_EQ(status, QJsonValue("captured"));
}

TEST_F(OrderPaymentsTest, RemovingAPaymentGivesBackWhatWasPaid)
{
    QJsonObject cash = payment("cash", 1200, "captured");
    const std::optional<QJsonValue> added = testenv::run(addPaymentToOrder(cash, false));
    ASSERT_TRUE(added);
    const QJsonObject recorded = (*added)["payment"].toObject();
    EXPECT_EQ(orderStatus(), "completed");
    clearJournal();
    logBox().clear();

    const std::optional<QJsonValue> answer = testenv::run(removeOrderPayment(recorded));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(true));
    const QString removePath = api("/orders/" + orderId + "/payments/" + recorded["_id"].toString() + "/remove");
    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + removePath, "GET " + api("/pos/orders/" + orderId + "/fetch")}));
    EXPECT_EQ(requests(removePath).at(0)["body"], QJsonObject());
    EXPECT_EQ(logMessages(), QStringList{"POS: Suppression paiement"});
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(1200));
    EXPECT_EQ(orderStatus(), "pending");

    // Removing it again is refused: no fetch.
    clearJournal();
    const std::optional<QJsonValue> again = testenv::run(removeOrderPayment(recorded));
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)["success"], QJsonValue(false));
    EXPECT_EQ(paths(journal(), true), QStringList{"POST " + removePath});
}

TEST_F(OrderPaymentsTest, APendingPaymentGetsItsLink)
{
    const QString paymentId = pendingCardPayment();
    const std::optional<QJsonValue> answer = testenv::run(sendPaymentLink(paymentId));
    ASSERT_TRUE(answer);
    EXPECT_EQ((*answer)["success"], QJsonValue(true));
    EXPECT_TRUE((*answer)["url"].toString().contains(paymentId));
    EXPECT_EQ(paths(journal(), true), QStringList{"GET " + api("/payments/" + paymentId + "/link")});
}

TEST_F(OrderPaymentsTest, NothingIsSentWithoutACurrentOrder)
{
    testenv::run(clearOrderData());
    clearJournal();
    QJsonObject cash = payment("cash", 100, "captured");
    EXPECT_FALSE(testenv::run(addPaymentToOrder(cash)));
    EXPECT_FALSE(testenv::run(updateOrderPayment(QStringLiteral("pay_1"), {{"status", "captured"}})));
    EXPECT_FALSE(testenv::run(removeOrderPayment(QJsonObject{{"_id", "pay_1"}})));
    EXPECT_EQ(journal().size(), 0);
}

} // namespace
