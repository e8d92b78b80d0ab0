#pragma once
// The planning's "statistic" view: the shown day's attendance as two step areas over time, the places
// (dark grey) under the players booked (primary colour), with a time axis, a value axis of step 1
// topped at the answer's "maxPeriodPlayers", the legend at the top and the title. A tap shows the
// point's figures in a tooltip. Painted from the `Attendance` the load gives (planning_views_model.h).

#include "domain/planning/planning_views_model.h"

#include <QDateTime>
#include <QWidget>

class Loader;

class PlanningAttendanceView final : public QWidget
{
    Q_OBJECT
public:
    explicit PlanningAttendanceView(const QDateTime& shownDay, QWidget* parent = nullptr);

    void reload();
    void applyAttendance(Attendance attendance);

    bool loading() const { return m_loading; }
    const Attendance& attendance() const { return m_attendance; }
    // The value axis' top.
    double axisTop() const { return m_attendance.maxPeriodPlayers; }
    // The plot's rectangle and where a point's step starts in it.
    QRectF plotRect() const;
    // The point whose step holds this x (-1: none), and the tooltip text shown for it.
    int pointAt(double x) const;
    QString tooltipText(int point) const;

Q_SIGNALS:
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double xOf(const QDateTime& when) const;
    double yOf(double value) const;

    QDateTime m_shownDay;
    quint64 m_generation = 0;
    bool m_loading = false;
    Attendance m_attendance;
    Loader* m_spinner = nullptr;
};
