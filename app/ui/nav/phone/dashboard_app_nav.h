#pragma once
// The phone's top bar of the dashboard, the order list and the settings: the avatar and the screen
// buttons on the left, the scan button and a menu (refresh, and the settings for those allowed in)
// on the right.

#include "ui/nav/app_nav_bar.h"

#include <QString>

#include <functional>

class QMenu;
class NavIconButton;

namespace phone {

class DashboardAppNav final : public AppNavBar
{
    Q_OBJECT
public:
    // `refreshAction` runs on the menu's "general.refresh" (nothing to run: the entry does nothing).
    explicit DashboardAppNav(std::function<void()> refreshAction = {}, QWidget* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    NavIconButton* menuButton() const { return m_menuButton; }
    // Opens the menu under its button.
    void openMenu();
    // Runs a menu choice: "refresh" or "settings".
    void choose(const QString& value);

private:
    std::function<void()> m_refreshAction;
    NavIconButton* m_menuButton;
    QMenu* m_menu;
};

} // namespace phone
