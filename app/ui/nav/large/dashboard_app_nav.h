#pragma once
// The large top bar of the dashboard, the live screen, the order list and the settings: the avatar,
// the screen buttons and the date and time on the left; refresh, search, scan (not on a desktop), and
// the settings (dashboard page) or the order filter (order list) on the right.

#include "ui/nav/app_nav_bar.h"
#include "ui/nav/dashboard_app_nav_state.h"

#include <QString>

#include <functional>

class NavIconButton;

namespace large {

struct DashboardAppNavOptions
{
    // Run by the refresh button; nothing to run gives a button that does nothing.
    std::function<void()> refreshAction;
    // Run by the filter button; the order list ("orders") gives one.
    std::function<void()> filterAction;
    // "dashboard" or "orders": decides between the settings button and the filter button.
    QString pageName = QStringLiteral("dashboard");
    // The filter button in the primary colour (white otherwise).
    bool filterActive = false;
};

class DashboardAppNav final : public AppNavBar
{
    Q_OBJECT
public:
    explicit DashboardAppNav(DashboardAppNavOptions options = {}, QWidget* parent = nullptr);

    const DashboardAppNavState& state() const { return m_state; }
    // The filter button's colour: whether a filter is at work (nothing without a filter button).
    void setFilterActive(bool active);

private:
    DashboardAppNavState m_state;
    NavIconButton* m_filter = nullptr;
};

} // namespace large
