#include "ui/nav/placeholder_pages.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/device.h"
#include "core/json_path.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/account.h"
#include "domain/settings.h"
#include "domain/stores/orders_model.h"
#include "ui/alerts/alerts_button.h"
#include "ui/common/layout.h"
#include "ui/nav/app_nav_bar.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/dashboard_app_nav_state.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_clock.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/order/order_app_nav.h"
#include "ui/shell/pages.h"

#include <QJsonArray>

namespace {

// The day's orders behind the home and orders badges; the dashboard loads them when it opens and on
// refresh.
void loadTodayOrders()
{
    const bool ownOnly = settings::filterOwnOrder();
    fireAndForget(ordersModel().loadOrders(ownOnly), "orders of the day");
}

// Every premise or room of a catalogue box, selected.
StoreSelection everyOneSelected(Box& box)
{
    StoreSelection selection;
    for (const QJsonValue& record : box.get(QStringLiteral("list")).toArray())
        selection.append({jsonToText(getIn(record, u"_id")), true});
    return selection;
}

QDate today() { return appclock::now().toTimeZone(parisZone()).date(); }

} // namespace

// The large planning bar's buttons as far as they exist, with the alerts button before refresh.
class PlanningBarStandIn final : public AppNavBar
{
public:
    explicit PlanningBarStandIn(QWidget* parent = nullptr) : AppNavBar(parent)
    {
        setObjectName(QStringLiteral("planningBar"));
        const DashboardAppNavState state;
        auto* alerts = new AlertsButton(today(), everyOneSelected(premisesBox()), everyOneSelected(roomsBox()), this);
        QWidget* live = state.live() ? new LiveButton(this) : nullptr;
        QWidget* addOrder =
            hasPermission(QStringLiteral("pos"), QStringLiteral("addOrder")) ? new AddOrderButton(this) : nullptr;
        QWidget* scan = platform().isDesktop() ? nullptr : new ScanButton(this);
        setLayout(ui::hbox({{new AvatarButton(this), 0, Qt::AlignVCenter},
                            new HomeButton(this),
                            live,
                            new PlanningButton(this),
                            new OrdersButton(this),
                            addOrder,
                            {new NavClock(this), 1},
                            {alerts, 0, Qt::AlignVCenter},
                            new RefreshButton([alerts] { alerts->loadAlerts(); }, this),
                            new SearchButton(this),
                            scan},
                           {.margins = {4, 4, 4, 4}, .spacing = 8}));
    }
};

QWidget* buildBarredPlaceholderPage(const QString& route)
{
    const Layout layout = currentLayout();
    QWidget* bar = nullptr;
    const bool dashboardLike = route == routes::dashboard || route == routes::live;
    std::function<void()> refresh;
    if (dashboardLike)
        refresh = loadTodayOrders;
    const bool orderRoute = route == routes::order || route == routes::orderCreate || route == routes::orderPayments;
    if (layout == Layout::Phone && orderRoute) {
        const QString pageName =
            route == routes::orderPayments ? QStringLiteral("order-payments") : QStringLiteral("order");
        bar = new phone::OrderAppNav(orderAppNavInputsFromBoxes(false, pageName));
    } else if (layout == Layout::Phone) {
        bar = new phone::DashboardAppNav(route == routes::settings ? std::function<void()>() : refresh);
    } else if (layout == Layout::Large) {
        if (route == routes::planning)
            bar = new PlanningBarStandIn;
        else if (route == routes::orders)
            bar = new large::DashboardAppNav(
                {.refreshAction = loadTodayOrders, .filterAction = [] {}, .pageName = QStringLiteral("orders")});
        else
            bar = new large::DashboardAppNav({.refreshAction = refresh});
    }
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("barredPage"));
    page->setLayout(ui::vbox({bar, {new StagingPage(route), 1}}));
    if (route == routes::dashboard || route == routes::orders)
        loadTodayOrders();
    return page;
}

void registerBarredPlaceholderPages()
{
    // The order screens' placeholders carry the dashboard's bar too, so that a device that opens on
    // "/order-create" after its login is not stuck there.
    for (const QString& route : {routes::planning, routes::orders, routes::settings, routes::orderCreate, routes::order,
                                 routes::orderAddLines, routes::orderPayments})
        registerPage(route, [route] { return buildBarredPlaceholderPage(route); });
}
