// The family of an order against the demo back-end: the seeded main order with its sub-orders of
// 09:00 and 10:00 (made in the other order), the views' fetches one after the other, a failed fetch
// left out, a view opened on a sub-order, the given order's own left to pay, and the creation of a
// linked order under the order the view shows.
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/orders/linked_orders.h"
#include "domain/orders/order_search.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList references(const QJsonArray& orders)
{
    QStringList out;
    for (const QJsonValue& order : orders)
        out.append(getInString(order, u"reference"));
    return out;
}

class LinkedOrdersTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* reference : {"F-MAIN", "F-SUB-09", "F-SUB-10"}) {
            const std::optional<QJsonArray> found = testenv::run(searchOrders(QString::fromLatin1(reference)));
            ASSERT_TRUE(found && found->size() == 1) << reference;
            ids.insert(QString::fromLatin1(reference), getInString(found->at(0), u"_id"));
        }
        clearJournal();
    }

    // The order as fetchOrder gives it, without making it current.
    QJsonObject fetched(const QString& reference)
    {
        const std::optional<QJsonObject> order = testenv::run(fetchOrder(ids.value(reference), false));
        EXPECT_TRUE(order);
        return order.value_or(QJsonObject());
    }

    QHash<QString, QString> ids;
    RecordingUiServices ui;
};

} // namespace

TEST(LinkedOrdersRules, SortedByCreationOldestFirstAndStable)
{
    const auto order = [](const char* reference, const char* created) {
        QJsonObject o{{"reference", reference}};
        if (created)
            o.insert("created_on", QString::fromLatin1(created));
        return o;
    };
    const QJsonArray sorted = sortedByCreation(
        QJsonArray{order("ten", "2026-03-02T09:00:00.000Z"), order("nine", "2026-03-02T08:00:00.000Z"),
                   order("same-a", "2026-03-02T10:00:00.000Z"), order("same-b", "2026-03-02T10:00:00.000Z"),
                   // The offset counts: 10:30+02:00 is 08:30 UTC, before "ten".
                   order("offset", "2026-03-02T10:30:00+02:00")});
    EXPECT_EQ(references(sorted), (QStringList{"nine", "offset", "ten", "same-a", "same-b"}));
    EXPECT_TRUE(sortedByCreation(QJsonArray()).isEmpty());
}

TEST_F(LinkedOrdersTest, MainThenItsSubOrdersOldestFirstFetchedOneAfterTheOther)
{
    const QJsonObject main = fetched(u"F-MAIN"_s);
    clearJournal();
    const LinkOrdersResult result = testenv::run(loadLinkOrders(main));
    ASSERT_TRUE(result.main);
    EXPECT_EQ(getInString(*result.main, u"reference"), u"F-MAIN"_s);
    EXPECT_EQ(references(result.others), (QStringList{"F-SUB-09", "F-SUB-10"}));
    // The server lists the 10:00 order first: the fetches follow its list, the cards the creation.
    EXPECT_EQ(paths(journal(), true), (QStringList{"GET " + api("/pos/orders/" + ids["F-SUB-10"] + "/fetch"),
                                                   "GET " + api("/pos/orders/" + ids["F-SUB-09"] + "/fetch")}));
    // Each card's order carries its display lines and its own left to pay.
    const QJsonObject paid = result.others.at(1).toObject();
    EXPECT_EQ(paid["leftToPay"].toInteger(), 0);
    EXPECT_GT(result.others.at(0)["leftToPay"].toInteger(), 0);
    EXPECT_TRUE(paid["lines"].toArray().at(0).toObject().contains("product"));
    EXPECT_GT(result.main->value("leftToPay").toInteger(), 0);
}

TEST_F(LinkedOrdersTest, OpenedOnASubOrderTheMainIsFoundAndTheListHoldsItAndItsSister)
{
    const LinkOrdersResult result = testenv::run(loadLinkOrders(fetched(u"F-SUB-10"_s)));
    ASSERT_TRUE(result.main);
    EXPECT_EQ(getInString(*result.main, u"reference"), u"F-MAIN"_s);
    EXPECT_EQ(references(result.others), (QStringList{"F-SUB-09", "F-SUB-10"}));
}

TEST_F(LinkedOrdersTest, AFailedOrRefusedFetchIsLeftOutAndTheOthersStay)
{
    const QJsonObject sub = fetched(u"F-SUB-09"_s);
    failNext(u"GET"_s, api("/pos/orders/" + ids["F-SUB-10"] + "/fetch"), 500);
    LinkOrdersResult result = testenv::run(loadLinkOrders(sub));
    ASSERT_TRUE(result.main);
    EXPECT_EQ(references(result.others), (QStringList{"F-SUB-09"}));

    // A main order that does not load: no main card, the list still shown.
    failNext(FailRule{.method = u"GET"_s,
                      .path = api("/pos/orders/" + ids["F-MAIN"] + "/fetch"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}}});
    result = testenv::run(loadLinkOrders(sub));
    EXPECT_FALSE(result.main);
    EXPECT_EQ(references(result.others), (QStringList{"F-SUB-09", "F-SUB-10"}));
}

TEST_F(LinkedOrdersTest, TheGivenOrderShowsItsOwnLeftToPayNotTheCurrentOrders)
{
    // The current order is the paid sub-order; the view is opened on the main order's record from a
    // list, without totals: its own are fetched.
    ASSERT_TRUE(testenv::run(fetchOrder(ids["F-SUB-10"])));
    const QJsonObject main = fetched(u"F-MAIN"_s);
    QJsonObject bare{{"_id", ids["F-MAIN"]}, {"origin", "main"}, {"link_orders", main["link_orders"]}};
    const LinkOrdersResult result = testenv::run(loadLinkOrders(bare));
    ASSERT_TRUE(result.main);
    EXPECT_EQ(result.main->value("leftToPay"), main["leftToPay"]);
    EXPECT_EQ(result.main->value("leftToPayFormatted"), main["leftToPayFormatted"]);
    EXPECT_GT(result.main->value("leftToPay").toInteger(), 0);
    // The caller's record is left as it was.
    EXPECT_FALSE(bare.contains("leftToPay"));
}

TEST_F(LinkedOrdersTest, AddingMakesTheShownOrderCurrentThenCreatesUnderItAndOpensTheNewOrder)
{
    // Another order is current: the new linked order still goes under the one the view shows.
    ASSERT_TRUE(testenv::run(fetchOrder(ids["F-SUB-09"])));
    clearJournal();
    EXPECT_TRUE(testenv::run(addLinkOrder(ids["F-MAIN"])));
    const QJsonArray posted = requests(api("/orders/" + ids["F-MAIN"] + "/create-suborder"), u"POST"_s);
    ASSERT_EQ(posted.size(), 1);
    EXPECT_EQ(posted.at(0)["body"]["status"], "on-hold");
    const QString created = currentOrderId();
    EXPECT_NE(created, ids["F-MAIN"]);
    const QJsonObject current = testenv::run(fetchOrder(created, false)).value_or(QJsonObject());
    EXPECT_EQ(current["origin"], "sub");
    EXPECT_EQ(current["origin_order"], ids["F-MAIN"]);
    EXPECT_EQ(ui.routes, QStringList{routes::order});
}

TEST_F(LinkedOrdersTest, ASubOrderOfASubOrderIsRefusedWithABannerAndTheShownOrderOpens)
{
    EXPECT_FALSE(testenv::run(addLinkOrder(ids["F-SUB-09"])));
    EXPECT_EQ(currentOrderId(), ids["F-SUB-09"]);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners.at(0).text.contains(u"sous-commande"_s));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
}
