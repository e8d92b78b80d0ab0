#pragma once
// The planning's "statistic" view: the shown day's attendance as two step areas over time, the places
// (dark grey) under the players booked (primary colour), on a date-time axis and a value axis of whole
// numbers (a step that keeps their labels apart) topped at the answer's "maxPeriodPlayers", the legend at
// the top and the title; a tap on an area shows its figures in a tooltip. A Qt Charts view of the
// `Attendance` the load gives (planning_views_model.h).

#include "domain/planning/planning_views_model.h"
#include "ui/planning/planning_day_view_loads.h"

#include <QDateTime>
#include <QWidget>

class Loader;
class QChart;
class QChartView;

class PlanningAttendanceView final : public QWidget, public PlanningDayViewLoads
{
    Q_OBJECT
public:
    explicit PlanningAttendanceView(const QDateTime& shownDay, QWidget* parent = nullptr);

    void reload();
    void applyAttendance(Attendance attendance);

    const Attendance& attendance() const { return m_attendance; }
    // The value axis' top.
    double axisTop() const { return m_attendance.maxPeriodPlayers; }
    QChart* chart() const;
    // What the tooltip says for a tap at `when` on the series named `series`.
    QString tooltipText(const QString& series, const QDateTime& when) const;

Q_SIGNALS:
    void loaded();

private:
    void showChart();

    QDateTime m_shownDay;
    bool m_charted = false; // a chart was drawn (of an answer, or empty after a failed first load)
    Attendance m_attendance;
    Loader* m_spinner = nullptr;
    QChartView* m_view = nullptr;
};
