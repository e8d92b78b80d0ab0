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
    testenv::processEvents();
    int heard = 0;
    auto sub = bus.subscribe<CartRemoveLine>([&](const CartRemoveLine&) { ++heard; });
    testenv::processEvents();
    EXPECT_EQ(heard, 0) << "no replay for late subscribers";
}
