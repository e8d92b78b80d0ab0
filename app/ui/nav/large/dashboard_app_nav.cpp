#include "ui/nav/large/dashboard_app_nav.h"

#include "core/i18n.h"
#include "core/platform.h"
#include "domain/account.h"
#include "ui/common/layout.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_clock.h"
#include "ui/nav/nav_glyphs.h"

namespace large {

DashboardAppNav::DashboardAppNav(DashboardAppNavOptions options, QWidget* parent) : AppNavBar(parent)
{
    setObjectName(QStringLiteral("dashboardAppNav"));
    const bool settingsAccess = hasPermission(QStringLiteral("pos"), QStringLiteral("settingsAccess"));

    auto* avatar = new AvatarButton(this);
    auto* home = new HomeButton(this);
    LiveButton* live = m_state.live() ? new LiveButton(this) : nullptr;
    auto* planning = new PlanningButton(this);
    auto* orders = new OrdersButton(this);
    AddOrderButton* addOrder =
        hasPermission(QStringLiteral("pos"), QStringLiteral("addOrder")) ? new AddOrderButton(this) : nullptr;
    auto* clock = new NavClock(this);

    auto* refresh = new RefreshButton(std::move(options.refreshAction), this);
    auto* search = new SearchButton(this);
    ScanButton* scan = platform().isDesktop() ? nullptr : new ScanButton(this);
    SettingsButton* settings = options.pageName == u"dashboard" && settingsAccess ? new SettingsButton(this) : nullptr;
    if (options.pageName == u"orders") {
        m_filter = new NavIconButton(nav_glyphs::filter, QStringLiteral("filterButton"),
                                     i18n(QStringLiteral("nav.filter")), this);
        setFilterActive(options.filterActive);
        connect(m_filter, &QAbstractButton::clicked, this, [action = std::move(options.filterAction)] {
            if (action)
                action();
        });
    }

    setLayout(ui::hbox({{avatar, 0, Qt::AlignVCenter},
                        home,
                        live,
                        planning,
                        orders,
                        addOrder,
                        {clock, 1},
                        refresh,
                        search,
                        scan,
                        settings,
                        m_filter},
                       {.margins = {4, 4, 4, 4}, .spacing = 8}));
}

void DashboardAppNav::setFilterActive(bool active)
{
    if (m_filter)
        m_filter->setIconColor(active ? app_colors::primary : app_colors::white);
}

} // namespace large
