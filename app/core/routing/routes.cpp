#include "core/routing/routes.h"

#include "core/auth.h"
#include "core/channels/display_manager.h"
#include "core/device.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "core/task.h"

std::optional<QString> AuthGuard::redirect(const QString&)
{
    if (!isLoggedIn())
        return routes::login;
    return std::nullopt;
}

void RemoveOrderCast::onPageCalled(const QString&)
{
    const QString model = configBox().get(QStringLiteral("MODEL")).toString();
    if (platform().isDesktop() || isVirtualDevice() || model.contains(u"A920"))
        return;
    if (DisplayManagerHelper::instance().lastMethod() == u"order_resume") {
        // Not awaited: the page shows while the display is being reset.
        fireAndForget(DisplayManagerHelper::instance().initSecondScreen(), "reset the customer display");
    }
}

const std::vector<RouteEntry>& routeTable()
{
    static const std::vector<RouteEntry> table = [] {
        // Each entry gets middlewares of its own, as the table is read: they keep no state anyway.
        auto both = [] {
            return std::vector<std::shared_ptr<RouteMiddleware>>{std::make_shared<RemoveOrderCast>(),
                                                                 std::make_shared<AuthGuard>()};
        };
        auto guard = [] { return std::vector<std::shared_ptr<RouteMiddleware>>{std::make_shared<AuthGuard>()}; };
        return std::vector<RouteEntry>{
            {routes::splash, {}},
            {routes::updateAvailable, {}},
            {routes::neptingLogin, {}},
            {routes::login, {}},
            {routes::dashboard, both()},
            {routes::live, both()},
            {routes::settings, both()},
            {routes::planning, both()},
            {routes::orders, both()},
            {routes::orderCreate, both()},
            {routes::order, guard()},
            {routes::orderAddLines, guard()},
            {routes::orderPayments, guard()},
        };
    }();
    return table;
}

const RouteEntry* findRoute(const QString& name)
{
    for (const RouteEntry& entry : routeTable())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

std::optional<QString> resolveRoute(const QString& name)
{
    QString current = name;
    // A redirection leads to an open route; the bound only protects against a table that loops.
    for (int hops = 0; hops < 4; ++hops) {
        const RouteEntry* entry = findRoute(current);
        if (!entry)
            return std::nullopt;
        for (const auto& middleware : entry->middlewares)
            middleware->onPageCalled(current);
        std::optional<QString> target;
        for (const auto& middleware : entry->middlewares) {
            target = middleware->redirect(current);
            if (target)
                break;
        }
        if (!target)
            return current;
        current = *target;
    }
    return std::nullopt;
}

std::optional<QString> routes::ofAction(const QString& action)
{
    if (action == u"goto_dashboard")
        return routes::dashboard;
    if (action == u"goto_planning")
        return routes::planning;
    if (action == u"goto_payments")
        return routes::orderPayments;
    if (action == u"create_order")
        return routes::orderCreate;
    return std::nullopt;
}
