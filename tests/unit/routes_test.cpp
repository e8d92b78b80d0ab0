#include "core/channels/display_manager.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(Routes, TheTableHasThirteenRoutesInOrder)
{
    QStringList names;
    for (const RouteEntry& e : routeTable())
        names << e.name;
    EXPECT_EQ(names, (QStringList{"/splash", "/update-available", "/nepting-login", "/login", "/dashboard", "/live",
                                  "/settings", "/planning", "/orders", "/order-create", "/order", "/order-add-lines",
                                  "/order-payments"}));
    EXPECT_FALSE(resolveRoute("/nowhere").has_value());
}

TEST(Routes, GuardedRoutesEndOnLoginWithoutAToken)
{
    TempStore store;
    for (const RouteEntry& e : routeTable()) {
        const bool open = e.middlewares.empty();
        EXPECT_EQ(resolveRoute(e.name), open ? e.name : QString("/login")) << qPrintable(e.name);
    }
    accountBox().put("token", ""); // any stored text counts as logged in
    for (const RouteEntry& e : routeTable())
        EXPECT_EQ(resolveRoute(e.name), e.name) << qPrintable(e.name);
    accountBox().clear(); // logout
    EXPECT_EQ(resolveRoute("/order"), QString("/login"));
}

TEST(Routes, RemoveOrderCastResetsTheDisplayOnlyOnPhysicalLargeTerminals)
{
    TempStore store;
    const PlatformProfile desktop = platform().profile();
    struct Case
    {
        bool desktop;
        const char* sn;
        const char* model;
        bool reset;
    } cases[] = {
        {false, "1850012346", "E800", true},
        {false, "1850012345", "A920", false},
        {false, "VIRTUALDEVICE", "TABLET", false},
        {true, "VIRTUALDEVICE", "WINDOWS", false},
    };
    for (const Case& c : cases) {
        PlatformProfile p = desktop;
        p.desktop = c.desktop;
        platform().setProfile(p);
        configBox().put("SN", c.sn);
        testenv::setDeviceModel(c.model);
        DisplayManagerHelper::instance().showOrderResume(QJsonObject{{"_id", "o1"}});
        ASSERT_EQ(DisplayManagerHelper::instance().lastMethod(), "order_resume");
        // Not logged in: the reset happens even though the guard then sends the user to "/login".
        EXPECT_EQ(resolveRoute("/dashboard"), QString("/login"));
        testenv::processEvents();
        EXPECT_EQ(DisplayManagerHelper::instance().lastMethod() != "order_resume", c.reset) << c.model;
    }
    platform().setProfile(desktop);
    DisplayManagerHelper::instance().resetForTests();
}
