#pragma once
// The planning's top bars over `PlanningPageModel`, made once per screen and updated in place when the
// model changes. Both mark the planning as changed on the server (the phone bar on order events, the
// large bar on booking events) for as long as they live, and their refresh reloads the shown view and
// clears that mark. The large bar also changes the day and the view, opens the filters, shows the
// alerts and, in the timeline, prints the listing of booking cards.

#include "ui/nav/app_nav_bar.h"

#include <QPointer>
#include <QString>

class AlertsButton;
class NavIconButton;
class PlanningPageModel;
class QLabel;
class QMenu;
class QPushButton;
class RefreshButton;

namespace phone {
class PlanningAppNav final : public AppNavBar
{
    Q_OBJECT
public:
    explicit PlanningAppNav(PlanningPageModel* model, QWidget* parent = nullptr);
    RefreshButton* refreshButton() const { return m_refresh; }

private:
    QPointer<PlanningPageModel> m_model;
    RefreshButton* m_refresh = nullptr;
};
} // namespace phone

namespace large {
class PlanningAppNav final : public AppNavBar
{
    Q_OBJECT
public:
    explicit PlanningAppNav(PlanningPageModel* model, QWidget* parent = nullptr);

    RefreshButton* refreshButton() const { return m_refresh; }
    QPushButton* dayButton() const { return m_day; }
    QLabel* clock() const { return m_clock; }
    QPushButton* todayButton() const { return m_today; }
    AlertsButton* alertsButton() const { return m_alerts; }
    NavIconButton* filtersButton() const { return m_filters; }
    NavIconButton* viewsButton() const { return m_views; }
    NavIconButton* printButton() const { return m_print; }
    QMenu* viewsMenu() const { return m_viewsMenu; }
    QMenu* printMenu() const { return m_printMenu; }

    // Opens a menu 65 below its button.
    void openViewsMenu();
    void openPrintMenu();
    // A print menu value: "bookings_pdf" prints the listing; any other does nothing.
    void choosePrint(const QString& value);

private:
    void sync();
    void tickClock();

    QPointer<PlanningPageModel> m_model;
    int m_syncedReload = -1;
    QPushButton* m_day = nullptr;
    QLabel* m_clock = nullptr;
    QPushButton* m_today = nullptr;
    AlertsButton* m_alerts = nullptr;
    RefreshButton* m_refresh = nullptr;
    NavIconButton* m_filters = nullptr;
    NavIconButton* m_views = nullptr;
    NavIconButton* m_print = nullptr;
    QMenu* m_viewsMenu = nullptr;
    QMenu* m_printMenu = nullptr;
};
} // namespace large

// The bar of the model's layout.
QWidget* makePlanningAppNav(PlanningPageModel* model);
