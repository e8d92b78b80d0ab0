#pragma once
// The fixed table of the app's thirteen named routes and the middlewares that run before a page is
// shown. Which widget each route shows is the shell's business; this table only says what may be
// opened and what must happen first.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace routes {
inline const QString splash = QStringLiteral("/splash");
inline const QString updateAvailable = QStringLiteral("/update-available");
inline const QString neptingLogin = QStringLiteral("/nepting-login");
inline const QString login = QStringLiteral("/login");
inline const QString dashboard = QStringLiteral("/dashboard");
inline const QString live = QStringLiteral("/live");
inline const QString settings = QStringLiteral("/settings");
inline const QString planning = QStringLiteral("/planning");
inline const QString orders = QStringLiteral("/orders");
inline const QString orderCreate = QStringLiteral("/order-create");
inline const QString order = QStringLiteral("/order");
inline const QString orderAddLines = QStringLiteral("/order-add-lines");
inline const QString orderPayments = QStringLiteral("/order-payments");

// The screen an action setting names ("goto_dashboard", "goto_planning", "goto_payments",
// "create_order"); nothing for any other text, whose meaning each setting decides.
std::optional<QString> ofAction(const QString& action);
} // namespace routes

class RouteMiddleware
{
public:
    virtual ~RouteMiddleware() = default;
    // Runs each time a page of the route is about to be shown, before any redirection is tested.
    virtual void onPageCalled(const QString& route) { Q_UNUSED(route); }
    // A route to open instead, or nothing.
    virtual std::optional<QString> redirect(const QString& route)
    {
        Q_UNUSED(route);
        return std::nullopt;
    }
};

// Sends whoever has no stored token to "/login".
class AuthGuard final : public RouteMiddleware
{
public:
    std::optional<QString> redirect(const QString& route) override;
};

// On a physical terminal other than the A920, puts the customer display back to its default when it
// still shows an order's summary; the page itself is shown unchanged.
class RemoveOrderCast final : public RouteMiddleware
{
public:
    void onPageCalled(const QString& route) override;
};

struct RouteEntry
{
    QString name;
    std::vector<std::shared_ptr<RouteMiddleware>> middlewares;
};

// The thirteen routes in their fixed order.
const std::vector<RouteEntry>& routeTable();
const RouteEntry* findRoute(const QString& name);

// Runs the middlewares of `name` in order (every page-called step first, then the redirections) and
// gives the route that is finally shown. A route outside the table gives nothing.
std::optional<QString> resolveRoute(const QString& name);
