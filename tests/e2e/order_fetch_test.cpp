// The current order against the demo back-end: a fetch fills the order and payments boxes at once, a
// failed fetch keeps what they held, overlapping fetches leave the newest, no id sends nothing, a
// fetch of the same order again shows everything that changed since, and the store holds what the
// boxes hold.
#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <functional>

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

    // The seeded order of a booking of two customer categories and a burger cooked to order with a
    // paid supplement (a product group).
    QString bookingAndBurgerOrder()
    {
        for (const QJsonValue& order : backend().getJson("/__test/state")["orders"]["orders"].toArray()) {
            for (const QJsonValue& line : order["lines"].toArray()) {
                for (const QJsonValue& chosen : line["product_attributes"].toArray())
                    if (chosen["attribute"] == "attr_cooking")
                        return order["_id"].toString();
            }
        }
        return {};
    }

    // Gives the record of `id` in a look-up box's list the name `name`.
    static void rename(Box& box, const QString& id, const QString& name)
    {
        QJsonArray list = box.get("list").toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            QJsonObject record = list[i].toObject();
            if (record["_id"] == id) {
                record["name"] = name;
                list[i] = record;
            }
        }
        box.put("list", list);
    }

    // Every value of `key` over the stored order's display lines and their sub-lines.
    static QString textsOf(const char* key)
    {
        QStringList out;
        for (const QJsonValue& line : orderBox().get("order")["lines"].toArray()) {
            out << line[key].toString();
            for (const QJsonValue& sub : line["sub_lines"].toArray())
                out << sub[key].toString();
        }
        return out.join(" | ");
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
    // Heard while the test's body lives: the boxes live on with the fixture's store.
    const QObject listening;
    for (Box* box : {&orderBox(), &cartBox(), &paymentBox()})
        QObject::connect(box, &Box::changed, &listening, [&seen] { seen << snapshot(); });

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

// A fetch of the current order again shows what changed since the last one, in the lines or in what
// their texts are looked up in: the stored lines are each time those a parse of the answer from
// nothing gives, and differ from those before the change.
TEST_F(OrderFetchTest, AFetchOfTheSameOrderAgainShowsWhatChangedSince)
{
    loadSeedLists({"products", "attributes", "attributeValues", "customerCategories"});
    const QString id = bookingAndBurgerOrder();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(id)));

    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* key; // a key of the display lines that shows the change
        QString shown;   // what that key shows after it
    };
    const Step steps[] = {
        {"fetched again, unchanged", [] {}, "product_attributes_title", QString()},
        {"an attribute renamed", [] { rename(attributesBox(), "attr_cooking", "Grillade"); },
         "product_attributes_title", "Grillade"},
        {"an attribute value renamed", [] { rename(attributeValuesBox(), "av_cooking_medium", "Rosé"); },
         "product_attributes_title", "Rosé"},
        {"a customer category renamed", [] { rename(customerCategoriesBox(), "cc_student", "Lycéen"); },
         "customer_category_title", "Lycéen"},
        {"a product renamed", [] { rename(productsBox(), "prd_burger", "Burger maison"); }, "product", QString()},
        {"another region", [] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); },
         "booking_description", QString()},
        {"another language", [] { Translator::instance().load("fr"); }, "booking_description", "joueurs"},
        {"a line added",
         [] {
             // Adding lines fetches the order again on its own.
             ASSERT_TRUE(QCoro::waitFor(
                 addLines(QJsonArray{QJsonObject{{"product", "prd_soda"}, {"price", "prc_soda"}, {"quantity", 3}}})));
         },
         "product_type", QString()},
    };
    for (const Step& step : steps) {
        const QJsonValue before = orderBox().get("order")["lines"];
        step.change();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QCoro::waitFor(fetchOrder(id))) << step.what;
        const std::optional<QJsonObject> fresh = QCoro::waitFor(fetchOrder(id, false));
        ASSERT_TRUE(fresh) << step.what;
        const QJsonValue stored = orderBox().get("order")["lines"];
        EXPECT_EQ(stored, (*fresh)["lines"]) << step.what;
        if (step.what == steps[0].what) {
            EXPECT_EQ(stored, before) << step.what;
        } else {
            EXPECT_NE(stored, before) << step.what;
        }
        if (!step.shown.isEmpty()) {
            EXPECT_TRUE(textsOf(step.key).contains(step.shown)) << step.what << ": " << textsOf(step.key).toStdString();
        }
    }

    // Another order, then this one again: each shows its own lines.
    for (const QString& other : {orderIds[0] == id ? orderIds[1] : orderIds[0], id}) {
        ASSERT_TRUE(QCoro::waitFor(fetchOrder(other)));
        const std::optional<QJsonObject> fresh = QCoro::waitFor(fetchOrder(other, false));
        ASSERT_TRUE(fresh);
        EXPECT_EQ(orderBox().get("id"), QJsonValue(other));
        EXPECT_EQ(orderBox().get("order")["_id"], QJsonValue(other));
        EXPECT_EQ(orderBox().get("order")["lines"], (*fresh)["lines"]);
    }
}

// After fetches of one order around its payments and of another order, the store holds exactly what
// the boxes hold: a restart reads back the same keys with values stored alike, the order's totals
// after each payment among them.
TEST_F(OrderFetchTest, TheStoreHoldsWhatTheBoxesHoldAfterRefetches)
{
    const QString id = orderIds[0];
    const QString other = orderIds[1];
    auto pay = [] {
        QJsonObject payment{{"mode", "cash"},
                            {"amount", "1.0"},
                            {"status", "captured"},
                            {"balance", "credit"},
                            {"on_site", true}};
        const std::optional<QJsonValue> answer = QCoro::waitFor(addPaymentToOrder(payment, false));
        return answer && (*answer)["success"].toBool();
    };
    auto boxes = [] {
        QList<std::pair<QString, QJsonValue>> out;
        for (Box* box : {&orderBox(), &cartBox(), &paymentBox()})
            for (const QString& key : box->keys())
                out.append({box->name() + "/" + key, box->get(key)});
        return out;
    };
    auto expectStoredAsHeld = [&](const char* when) {
        const auto held = boxes();
        store.restart();
        const auto read = boxes();
        ASSERT_EQ(read.size(), held.size()) << when;
        for (qsizetype i = 0; i < held.size(); ++i) {
            EXPECT_EQ(read[i].first, held[i].first) << when;
            EXPECT_TRUE(storedAlike(read[i].second, held[i].second)) << when << " " << held[i].first.toStdString();
        }
        // The login's token lives only as long as the process.
        provisionDesktop();
        ASSERT_FALSE(logInAs("claire", "123456").isEmpty());
    };

    ASSERT_TRUE(QCoro::waitFor(fetchOrder(id)));
    const QJsonValue leftBefore = orderBox().get("order")["leftToPay"];
    ASSERT_TRUE(pay()); // fetches the order again
    const QJsonValue leftAfter = orderBox().get("order")["leftToPay"];
    EXPECT_NE(leftAfter, leftBefore) << "the order's total after the payment";
    EXPECT_EQ(paymentBox().get("leftToPay"), leftAfter);
    expectStoredAsHeld("after a payment");
    EXPECT_EQ(orderBox().get("order")["leftToPay"], leftAfter);

    ASSERT_TRUE(QCoro::waitFor(fetchOrder(id)));
    ASSERT_TRUE(pay());
    EXPECT_NE(orderBox().get("order")["leftToPay"], leftAfter);
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(id)));
    expectStoredAsHeld("after a second payment and a fetch of nothing new");

    ASSERT_TRUE(QCoro::waitFor(fetchOrder(other)));
    ASSERT_TRUE(QCoro::waitFor(fetchOrder(id)));
    expectStoredAsHeld("after another order and back");
    const std::optional<QJsonObject> fresh = QCoro::waitFor(fetchOrder(id, false));
    ASSERT_TRUE(fresh);
    QJsonObject expected = *fresh;
    for (const char* key : {"invoices", "coupons", "tickets"})
        expected.remove(key);
    EXPECT_EQ(orderBox().get("order"), QJsonValue(expected));
}
