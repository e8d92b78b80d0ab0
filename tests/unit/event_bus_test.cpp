#include "core/event_bus.h"
#include "core/events.h"
#include "support/test_env.h"

#include <QObject>
#include <gtest/gtest.h>

TEST(EventBus, DeliversOnALaterTurnInFiringOrder)
{
    EventBus bus;
    QStringList heard;
    auto sub = bus.subscribe<SplashScreenStep>([&](const SplashScreenStep& e) { heard << e.step; });
    int adds = 0;
    auto subAdd = bus.subscribe<CartAddLine>([&](const CartAddLine&) {
        ++adds;
        heard << QStringLiteral("add");
    });
    bus.fire(SplashScreenStep{QStringLiteral("a")});
    bus.fire(CartAddLine{});
    bus.fire(CartAddLine{});
    bus.fire(SplashScreenStep{QStringLiteral("b")});
    EXPECT_TRUE(heard.isEmpty()) << "nothing is delivered while the firer runs";
    testenv::processEvents();
    EXPECT_EQ(heard, (QStringList{"a", "add", "add", "b"}));
    EXPECT_EQ(adds, 2);
}

TEST(EventBus, NoDeliveryAfterTheSubscriberIsGone)
{
    EventBus bus;
    int heard = 0;
    {
        auto sub = bus.subscribe<CartReset>([&](const CartReset&) { ++heard; });
        bus.fire(CartReset{}); // queued while subscribed, delivered after the subscription ended
    }
    auto* owner = new QObject;
    bus.subscribe<CartReset>(owner, [&](const CartReset&) { ++heard; });
    bus.fire(CartReset{});
    delete owner;
    testenv::processEvents();
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(bus.subscriberCount(typeid(CartReset)), 0);
}

TEST(EventBus, EventsFiredByAHandlerComeAfterTheCurrentDelivery)
{
    EventBus bus;
    QStringList heard;
    auto a = bus.subscribe<PaymentAdd>([&](const PaymentAdd& e) {
        heard << e.payment.value("id").toString();
        if (e.payment.value("id") == "1")
            bus.fire(PaymentSended{});
    });
    auto b = bus.subscribe<PaymentSended>([&](const PaymentSended&) { heard << QStringLiteral("sent"); });
    bus.fire(PaymentAdd{QJsonObject{{"id", "1"}}});
    bus.fire(PaymentAdd{QJsonObject{{"id", "2"}}});
    testenv::processEvents();
    EXPECT_EQ(heard, (QStringList{"1", "2", "sent"}));
}

TEST(EventBus, AHandlerMayCancelAnotherSubscriptionMidDelivery)
{
    EventBus bus;
    int second = 0;
    Subscription later;
    auto first = bus.subscribe<CouponAdd>([&](const CouponAdd&) { later.cancel(); });
    later = bus.subscribe<CouponAdd>([&](const CouponAdd&) { ++second; });
    bus.fire(CouponAdd{});
    testenv::processEvents();
    EXPECT_EQ(second, 0);
}

TEST(EventBus, EventsWithoutSubscribersAreLost)
{
    EventBus bus;
    bus.fire(CartRemoveLine{});
    bus.fire(CartDuplicateLine{});
    // Subscribed while both events still wait for their delivery turn.
    int heard = 0;
    auto sub = bus.subscribe<CartRemoveLine>([&](const CartRemoveLine&) { ++heard; });
    auto dup = bus.subscribe<CartDuplicateLine>([&](const CartDuplicateLine&) { ++heard; });
    testenv::processEvents();
    EXPECT_EQ(heard, 0) << "no replay for late subscribers";
}

TEST(EventBus, AnEventGoesToTheSubscribersOfItsFiringTime)
{
    EventBus bus;
    QStringList heard;
    auto before = bus.subscribe<ScanResult>([&](const ScanResult& e) { heard << "before:" + e.code; });
    auto cancelled = bus.subscribe<ScanResult>([&](const ScanResult& e) { heard << "cancelled:" + e.code; });
    bus.fire(ScanResult{QStringLiteral("1")});
    // Both changes happen between the firing and the delivery turn.
    cancelled.cancel();
    auto after = bus.subscribe<ScanResult>([&](const ScanResult& e) { heard << "after:" + e.code; });
    auto* owner = new QObject;
    bus.subscribe<ScanResult>(owner, [&](const ScanResult& e) { heard << "owned:" + e.code; });
    testenv::processEvents();
    EXPECT_EQ(heard, QStringList{"before:1"});

    // The next event finds the subscribers of its own time.
    heard.clear();
    bus.fire(ScanResult{QStringLiteral("2")});
    delete owner;
    testenv::processEvents();
    EXPECT_EQ(heard, (QStringList{"before:2", "after:2"}));
}

TEST(EventBus, ASubscriberAddedByAHandlerHearsOnlyLaterEvents)
{
    EventBus bus;
    QStringList heard;
    Subscription late;
    auto first = bus.subscribe<SplashScreenStep>([&](const SplashScreenStep& e) {
        heard << "first:" + e.step;
        if (!late.active())
            late = bus.subscribe<SplashScreenStep>([&](const SplashScreenStep& l) { heard << "late:" + l.step; });
    });
    bus.fire(SplashScreenStep{QStringLiteral("a")});
    bus.fire(SplashScreenStep{QStringLiteral("b")});
    testenv::processEvents();
    // "b" was fired before the late subscriber existed, though it was delivered after it was added.
    EXPECT_EQ(heard, (QStringList{"first:a", "first:b"}));
    bus.fire(SplashScreenStep{QStringLiteral("c")});
    testenv::processEvents();
    EXPECT_EQ(heard, (QStringList{"first:a", "first:b", "first:c", "late:c"}));
}

TEST(EventBus, AHandlerMayCancelItselfWhileRunning)
{
    EventBus bus;
    int heard = 0;
    auto owned = std::make_shared<int>(7);
    Subscription self;
    self = bus.subscribe<CartReset>([&, owned](const CartReset&) {
        self.cancel(); // destroys the bus's copy of this very handler
        heard += *owned;
    });
    bus.fire(CartReset{});
    bus.fire(CartReset{});
    testenv::processEvents();
    EXPECT_EQ(heard, 7) << "the second event finds the handler cancelled";
    EXPECT_EQ(owned.use_count(), 1) << "a cancelled handler is released";
}
