#include "core/event_bus.h"
#include "core/events.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(EventBus, DeliversLaterInOrder)
{
    EventBus bus;
    QStringList heard;
    auto sub = bus.subscribe<SplashScreenStep>([&](const SplashScreenStep& e) { heard << e.step; });
    bus.fire(SplashScreenStep{QStringLiteral("a")});
    bus.fire(SplashScreenStep{QStringLiteral("b")});
    EXPECT_TRUE(heard.isEmpty());
    testenv::processEvents();
    EXPECT_EQ(heard, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}
