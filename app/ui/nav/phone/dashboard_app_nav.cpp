#include "ui/nav/phone/dashboard_app_nav.h"

#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "ui/common/layout.h"
#include "ui/nav/avatar_button.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_glyphs.h"

#include <QAction>
#include <QMenu>

namespace phone {

namespace {
// The menu opens this far below the top of its button.
constexpr int kMenuOffset = 65;

QAction* entry(QMenu* menu, char32_t glyph, const QString& title, const QString& value)
{
    QAction* action = menu->addAction(navGlyphIcon(glyph), title);
    action->setData(value);
    action->setObjectName(QStringLiteral("menu_") + value);
    return action;
}
} // namespace

DashboardAppNav::DashboardAppNav(std::function<void()> refreshAction, QWidget* parent)
    : AppNavBar(parent), m_refreshAction(std::move(refreshAction))
{
    setObjectName(QStringLiteral("dashboardAppNav"));
    auto* avatar = new AvatarButton(this);
    auto* home = new HomeButton(this);
    auto* planning = new PlanningButton(this);
    auto* orders = new OrdersButton(this);
    AddOrderButton* addOrder =
        hasPermission(QStringLiteral("pos"), QStringLiteral("addOrder")) ? new AddOrderButton(this) : nullptr;
    auto* scan = new ScanButton(this);
    m_menuButton =
        new NavIconButton(nav_glyphs::menu, QStringLiteral("menuButton"), i18n(QStringLiteral("nav.menu")), this);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("navMenu"));
    entry(m_menu, nav_glyphs::refresh, i18n(QStringLiteral("general.refresh")), QStringLiteral("refresh"));
    if (hasPermission(QStringLiteral("pos"), QStringLiteral("settingsAccess"))) {
        m_menu->addSeparator();
        entry(m_menu, nav_glyphs::settings, i18n(QStringLiteral("settings.plural")), QStringLiteral("settings"));
    }

    setLayout(ui::hbox({ui::space(3),
                        {avatar, 0, Qt::AlignVCenter},
                        ui::space(4),
                        home,
                        planning,
                        orders,
                        addOrder,
                        ui::stretch(),
                        scan,
                        m_menuButton,
                        ui::space(4)},
                       {.margins = {0, 4, 0, 4}}));

    connect(m_menuButton, &QAbstractButton::clicked, this, &DashboardAppNav::openMenu);
    connect(m_menu, &QMenu::triggered, this, [this](QAction* action) { choose(action->data().toString()); });
}

void DashboardAppNav::openMenu()
{
    const QSize size = m_menu->sizeHint();
    const QPoint at = m_menuButton->mapToGlobal(QPoint(m_menuButton->width() - size.width(), kMenuOffset));
    m_menu->popup(at);
    if (!m_menu->actions().isEmpty())
        m_menu->setActiveAction(m_menu->actions().first());
}

void DashboardAppNav::choose(const QString& value)
{
    if (value == u"refresh") {
        if (m_refreshAction)
            m_refreshAction();
    } else if (value == u"settings") {
        if (!uiServices().currentRoute().contains(u"settings"))
            uiServices().navigate(routes::settings);
    }
}

} // namespace phone
