// A loyalty card put on the current order against the demo back-end: the card goes on the order, the
// customer takes the card holder's details without losing what the card does not have, and a refusal
// or an unreadable card leaves the customer as it was.
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/payment/loyalty.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

// Seeded cards: Emma Roux has every detail; Louis Girard has no e-mail and no postal code; Nina Blanc's
// card is no longer valid.
const QString kEmma = QStringLiteral("250100000001");
const QString kLouis = QStringLiteral("250100000002");
const QString kExpired = QStringLiteral("250100000003");

class LoyaltyCardTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A current order whose customer is Alice Moreau, with her e-mail and phone.
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        ASSERT_TRUE(created);
        orderId = (*created)["order"]["_id"].toString();
        ASSERT_TRUE(testenv::run(editCustomer(QJsonObject{{"_id", "cus_alice"}})));
        ASSERT_EQ(user()["email"], QJsonValue("alice.moreau@example.invalid"));
        clearJournal();
    }

    static QJsonObject user() { return getIn(orderBox().get("order"), u"customer.user").toObject(); }

    QString updatePath() const { return api("/pos/orders/" + orderId + "/update-customer-pos"); }

    RecordingUiServices ui;
    QString orderId;
};

TEST_F(LoyaltyCardTest, ACardWithoutEmailKeepsTheCustomersEmail)
{
    int told = 0;
    const Subscription sub = eventBus().subscribe<LoyaltyCardUpdate>([&told](const LoyaltyCardUpdate&) { ++told; });
    testenv::run(associateLoyaltyCard(kLouis));

    EXPECT_EQ(paths(journal(), true), QStringList({"POST " + api("/orders/" + orderId + "/loyalty-card"),
                                                   "GET " + api("/loyalty-cards/" + kLouis), "POST " + updatePath(),
                                                   "GET " + api("/pos/orders/" + orderId + "/fetch")}));
    EXPECT_EQ(requests(api("/orders/" + orderId + "/loyalty-card")).at(0)["body"], QJsonObject({{"uuid", kLouis}}));
    // Only what the card has is sent.
    const QJsonObject sent = requests(updatePath()).at(0)["body"].toObject();
    EXPECT_EQ(sent, QJsonObject(
                        {{"user", QJsonObject{{"name", QJsonObject{{"family_name", "Girard"}, {"given_name", "Louis"}}},
                                              {"phone_mobile", "+33 6 00 00 00 12"}}}}));

    EXPECT_EQ(user()["email"], QJsonValue("alice.moreau@example.invalid"));
    EXPECT_EQ(getIn(user(), u"name.full"), QJsonValue("Louis Girard"));
    EXPECT_EQ(user()["phone_mobile"], QJsonValue("+33 6 00 00 00 12"));
    EXPECT_EQ(getIn(orderBox().get("order"), u"loyalty_card.uuid"), QJsonValue(kLouis));
    EXPECT_TRUE(testenv::waitFor([&] { return told == 1; }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n("loyalty.applied"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::green600);
}

TEST_F(LoyaltyCardTest, AFullCardReplacesEveryDetail)
{
    testenv::run(associateLoyaltyCard(kEmma));
    EXPECT_EQ(user()["email"], QJsonValue("emma.roux@example.invalid"));
    EXPECT_EQ(user()["postal_code"], QJsonValue("69003"));
    EXPECT_EQ(getIn(user(), u"name.full"), QJsonValue("Emma Roux"));
}

TEST_F(LoyaltyCardTest, ARefusalShowsTheServersErrorAndChangesNothing)
{
    const QJsonObject before = user();
    int told = 0;
    const Subscription sub = eventBus().subscribe<LoyaltyCardUpdate>([&told](const LoyaltyCardUpdate&) { ++told; });
    testenv::run(associateLoyaltyCard(kExpired));

    EXPECT_EQ(paths(journal(), true), QStringList{"POST " + api("/orders/" + orderId + "/loyalty-card")});
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Cette carte de fidélité n'est plus valable");
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_EQ(user(), before);
    testenv::processEvents();
    EXPECT_EQ(told, 0);
}

TEST_F(LoyaltyCardTest, AnUnreadableCardLeavesTheCustomerAlone)
{
    failNext("GET", api("/loyalty-cards/" + kEmma));
    testenv::run(associateLoyaltyCard(kEmma));

    // The card is on the order (fetched again), the customer untouched.
    EXPECT_EQ(requests(updatePath()).size(), 0);
    EXPECT_EQ(requests(api("/pos/orders/" + orderId + "/fetch")).size(), 1);
    EXPECT_EQ(getIn(orderBox().get("order"), u"loyalty_card.uuid"), QJsonValue(kEmma));
    EXPECT_EQ(user()["email"], QJsonValue("alice.moreau@example.invalid"));
    EXPECT_EQ(getIn(user(), u"name.full"), QJsonValue("Alice Moreau"));
}

TEST_F(LoyaltyCardTest, WithoutACurrentOrderNothingIsSentAndARedBannerSaysSo)
{
    testenv::run(clearOrderData());
    testenv::run(associateLoyaltyCard(kEmma));
    EXPECT_EQ(journal().size(), 0);
    ASSERT_EQ(ui.banners.size(), 1) << "a card attached to nothing is never dropped in silence";
    EXPECT_EQ(ui.banners[0].text, i18n("loyalty.no_current_order"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

} // namespace
