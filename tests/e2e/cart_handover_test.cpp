// Handing a validated cart to the order against the demo back-end: the posts in the order the server
// needs them, and on a refused post or one still to check the lines the order did not get back in the
// cart, untouched, with nothing posted twice.
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_handover.h"
#include "domain/order/order_requests.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

// A free slot far from the seeded bookings.
const char* const kSlot = "pirates-20300102-1400";

QJsonObject slotLine()
{
    return {{"line_type", "slot"},
            {"room", "room_pirates"},
            {"slot", kSlot},
            {"mode", "validate"},
            {"quantity", 1},
            {"players_category", QJsonArray{QJsonObject{{"customer_category", "cc_adult"}, {"players", 3}}}}};
}

QJsonObject packageLine()
{
    return {{"line_type", "package"},
            {"product", "prd_pkg_birthday"},
            {"quantity", 1},
            {"orderLines", QJsonArray{QJsonObject{{"product", "prd_soda"},
                                                  {"quantity", 4},
                                                  {"package", "prd_pkg_birthday"},
                                                  {"package_item", "pki_birthday_drinks"}}}},
            {"slotLines", QJsonArray()}};
}

QJsonObject plainLine()
{
    return {{"line_type", "product"},
            {"product", "prd_soda"},
            {"price", "prc_soda"},
            {"quantity", 2},
            {"amount_charged", 600}};
}

QStringList uuidsOf(const QJsonArray& lines)
{
    QStringList uuids;
    for (const QJsonValue& line : lines)
        uuids << line["__uuid"].toString();
    return uuids;
}

class CartHandOverTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        newOrderWithCart();
    }

    // A new current order and a validated cart of a slot, a package and a plain line.
    void newOrderWithCart()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        orderId = created ? (*created)["order"]["_id"].toString() : QString();
        ASSERT_FALSE(orderId.isEmpty());
        // The cart as the panel validates it: filled after the order exists, since a fetch empties it.
        cartAddLine(slotLine());
        cartAddLine(packageLine());
        cartAddLine(plainLine());
        validated = cartLines();
        ASSERT_EQ(validated.size(), 3);
        clearJournal();
    }

    CartSave save() const
    {
        const QJsonObject prepared = prepareCartLines(validated);
        CartSave event;
        event.cartLines = prepared["cartLines"].toArray();
        event.orderLines = prepared["orderLines"].toArray();
        event.slotLines = prepared["slotLines"].toArray();
        event.validatedLines = validated;
        return event;
    }

    QString orderId;
    QJsonArray validated;
};

TEST_F(CartHandOverTest, PostsSlotsThenPackageLinesThenPlainLinesEachFollowedByAFetch)
{
    const CartHandOverResult result = testenv::run(handOverCart(save()));
    EXPECT_TRUE(result.ok());

    const QString fetch = "GET " + api("/pos/orders/" + orderId + "/fetch");
    const QString lines = "POST " + api("/orders/" + orderId + "/lines");
    EXPECT_EQ(paths(journal(), true),
              QStringList({"POST " + api("/bookings/save"), fetch, lines, fetch, lines, fetch}));
    EXPECT_EQ(requests(api("/bookings/save")).at(0)["body"]["players"],
              QJsonArray({QJsonObject{{"_id", "cc_adult"}, {"value", 3}}}));
    const QJsonArray posted = requests(api("/orders/" + orderId + "/lines"));
    EXPECT_EQ(posted.at(0)["body"]["lines"][0]["package_item"].toString(), "pki_birthday_drinks");
    EXPECT_EQ(posted.at(1)["body"]["lines"][0]["price"].toString(), "prc_soda");
    EXPECT_TRUE(cartLines().isEmpty());
    EXPECT_FALSE(isCartHandOverRunning());
}

TEST_F(CartHandOverTest, AStoppedHandOverPutsBackWhatTheOrderDidNotGet)
{
    struct Case
    {
        const char* what;
        FailRule rule;
        QList<int> restored; // indexes into the validated cart: slot, package, plain
        QString error;
        int linePosts;
        CartHandOverResult::Status status;
    };
    const QJsonObject refusal{{"success", false}, {"error", "Ligne refusée"}};
    const QJsonObject slotRefusal{{"success", false}, {"error", "Créneau complet"}};
    using Status = CartHandOverResult::Status;
    const Case cases[] = {
        // A 500 says nothing of what was done: the booking may still land, to check, not failed.
        {"the booking gets a 500", FailRule{"POST", api("/bookings/save")}, {0, 1, 2}, {}, 0, Status::ToCheck},
        {"the booking is refused",
         FailRule{"POST", api("/bookings/save"), 200, 1, FailMode::Status, slotRefusal},
         {0, 1, 2},
         "Créneau complet",
         0,
         Status::Failed},
        {"the package lines are refused",
         FailRule{"POST", api("/orders/*"), 200, 1, FailMode::Status, refusal},
         {1, 2},
         "Ligne refusée",
         1,
         Status::Failed},
    };
    for (const Case& c : cases) {
        newOrderWithCart();
        ASSERT_FALSE(HasFatalFailure()) << c.what;
        failNext(c.rule);
        const CartHandOverResult result = testenv::run(handOverCart(save()));
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
        QStringList restored;
        for (int i : c.restored)
            restored << validated.at(i).toObject().value(u"__uuid").toString();
        EXPECT_EQ(uuidsOf(cartLines()), restored) << c.what;
        // Put back exactly as validated, so a second validation posts the same lines once.
        for (const QJsonValue& line : cartLines())
            EXPECT_TRUE(validated.contains(line)) << c.what;
        EXPECT_EQ(requests(api("/orders/" + orderId + "/lines"), "POST").size(), c.linePosts) << c.what;
        EXPECT_FALSE(isCartHandOverRunning()) << c.what;
    }
}

TEST_F(CartHandOverTest, ASecondHandOverWhileOneRunsIsRefusedAndSendsNothing)
{
    QCoro::Task<CartHandOverResult> first = handOverCart(save());
    EXPECT_TRUE(isCartHandOverRunning());
    const CartHandOverResult second = testenv::run(handOverCart(save()));
    EXPECT_EQ(second.status, CartHandOverResult::Status::AlreadyRunning);
    EXPECT_TRUE(testenv::run(std::move(first)).ok());
    EXPECT_EQ(requests(api("/bookings/save")).size(), 1);
    EXPECT_EQ(requests(api("/orders/" + orderId + "/lines")).size(), 2);
}

} // namespace
