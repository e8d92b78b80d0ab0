#pragma once
// The planning's top bars until their own exist: one function the page asks, so the real bars replace
// it in one place. The phone gets the dashboard's phone bar whose refresh reloads the planning; the
// large layout a bar with the navigation buttons and every control the screen offers: the day (back,
// the day itself to pick one, forward, today), the view, the filters, the listing's print (timeline),
// the day's alerts and refresh.

class PlanningPageModel;
class QWidget;

QWidget* planningBarStandIn(PlanningPageModel* model);
