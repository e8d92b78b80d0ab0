#pragma once
// The home screen ("/dashboard"), one state for both layouts (domain/dashboard/dashboard_state.h):
// - large: the statistics, the day's orders (with those still unpaid when the alert is on) and the
//   bookings in three tabs, side by side, the filters in a panel that slides in from the right;
// - phone: the bookings in three tabs, and with tables the tables' live orders or their history.
// A tap on an order or a booking opens that order when its fetch gives it.

#include <QWidget>

class DashboardState;
class DashboardFilterPanel;
class QBoxLayout;

class DashboardPageBase : public QWidget
{
    Q_OBJECT
public:
    ~DashboardPageBase() override;

    DashboardState* state() const { return m_state; }
    DashboardFilterPanel* filterPanel() const { return m_filters; }
    void openFilters();

protected:
    explicit DashboardPageBase(bool large, QWidget* parent = nullptr);

    // The bookings column: the three tabs with their counts and lists (a filter icon in `header`).
    QWidget* bookingsPanel(QWidget* header);
    QWidget* filterIcon(bool inUse);
    void resizeEvent(QResizeEvent* event) override;

    DashboardState* m_state;
    DashboardFilterPanel* m_filters = nullptr;
};

namespace large {
class DashboardPage final : public DashboardPageBase
{
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

private:
    void redraw();
    QBoxLayout* m_body = nullptr;
};
} // namespace large

namespace phone {
class DashboardPage final : public DashboardPageBase
{
    Q_OBJECT
public:
    explicit DashboardPage(QWidget* parent = nullptr);

private:
    void redraw();
    QBoxLayout* m_body = nullptr;
    QWidget* m_bottomBar = nullptr;
};
} // namespace phone

namespace DashboardPageController {
// The layout's page; an empty page on a model without a layout.
QWidget* render();
} // namespace DashboardPageController
