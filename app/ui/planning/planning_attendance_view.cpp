#include "ui/planning/planning_attendance_view.h"

#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QStackedLayout>
#include <QValueAxis>

using namespace Qt::StringLiterals;

namespace {

struct Series
{
    const char* key;
    Argb fill;
    Argb border;
    int AttendancePoint::*value;
};
// The plot's height counted for the value axis' first step when the view has no height yet.
constexpr int kLeastPlotHeight = 100;

// In the order they are drawn: the places under the players.
const Series kSeries[] = {
    {"planning.attendance_max_players", tw_colors::grey700, tw_colors::grey700, &AttendancePoint::maxPlayers},
    {"planning.attendance_players", app_colors::primary, tw_colors::grey400, &AttendancePoint::players},
};

// The upper edge of a step area: each value holds until the next point's start.
QLineSeries* stepLine(const QList<AttendancePoint>& points, int AttendancePoint::*value)
{
    auto* line = new QLineSeries;
    for (int i = 0; i < points.size(); ++i) {
        const double y = points.at(i).*value;
        line->append(double(points.at(i).start.toMSecsSinceEpoch()), y);
        if (i + 1 < points.size())
            line->append(double(points.at(i + 1).start.toMSecsSinceEpoch()), y);
    }
    return line;
}

// The point in force at `when`: the last one starting at or before it.
const AttendancePoint* pointAt(const QList<AttendancePoint>& points, const QDateTime& when)
{
    const AttendancePoint* found = nullptr;
    for (const AttendancePoint& point : points)
        if (point.start <= when)
            found = &point;
    return found;
}

} // namespace

PlanningAttendanceView::PlanningAttendanceView(const QDateTime& shownDay, QWidget* parent)
    : QWidget(parent), m_shownDay(shownDay)
{
    setObjectName(u"planningAttendance"_s);
    m_spinner = new Loader(38);
    m_spinner->setObjectName(u"attendanceLoader"_s);
    m_view = new QChartView;
    m_view->setObjectName(u"attendanceChart"_s);
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFrameShape(QFrame::NoFrame);
    auto* stack = new QStackedLayout(this);
    stack->addWidget(m_spinner);
    stack->addWidget(m_view);
    reload();
}

QChart* PlanningAttendanceView::chart() const { return m_view->chart(); }

void PlanningAttendanceView::reload()
{
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(m_spinner);
    startLoad(
        this, loadAttendance(m_shownDay), [this](const Attendance& attendance) { applyAttendance(attendance); },
        [this] {
            // Reported once by the client; the chart shown stays (an empty one before any answer).
            if (!m_charted)
                showChart();
            static_cast<QStackedLayout*>(layout())->setCurrentWidget(m_view);
        },
        "attendance");
}

void PlanningAttendanceView::applyAttendance(Attendance attendance)
{
    loadApplied();
    m_attendance = std::move(attendance);
    showChart();
    static_cast<QStackedLayout*>(layout())->setCurrentWidget(m_view);
    Q_EMIT loaded();
}

void PlanningAttendanceView::showChart()
{
    m_charted = true;
    const QColor text = Qt::white;
    auto* chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setTitle(i18n(u"planning.attendance"_s));
    chart->setTitleBrush(text);
    chart->setTitleFont(theme::font(18, QFont::DemiBold));
    chart->legend()->setAlignment(Qt::AlignTop);
    chart->legend()->setLabelColor(text);
    chart->legend()->setFont(theme::font(13));

    auto* time = new QDateTimeAxis;
    time->setFormat(u"HH:mm"_s);
    time->setLabelsColor(theme::color(tw_colors::grey400));
    time->setLabelsFont(theme::font(12));
    time->setGridLineColor(theme::color(tw_colors::grey800));
    const QList<AttendancePoint>& points = m_attendance.points;
    if (points.isEmpty()) {
        const QDateTime start(m_shownDay.date(), QTime(0, 0));
        time->setRange(start, start.addDays(1));
    } else {
        time->setRange(points.first().start, points.last().start);
    }
    auto* count = new QValueAxis;
    count->setRange(0, m_attendance.maxPeriodPlayers);
    // A label at every whole number, or fewer when they would touch. The plot's height is known once
    // the chart is laid out; until then the view's own height stands for it (the plot is no taller),
    // so that the first layout does not make one label per player of a large day.
    const double top = m_attendance.maxPeriodPlayers;
    count->setTickType(QValueAxis::TicksDynamic);
    count->setTickAnchor(0);
    count->setTickInterval(attendanceLabelStep(top, qMax(m_view->height(), kLeastPlotHeight)));
    count->setLabelFormat(u"%d"_s);
    count->setLineVisible(false);
    count->setLabelsColor(theme::color(tw_colors::grey400));
    count->setLabelsFont(theme::font(12));
    count->setGridLineColor(theme::color(tw_colors::grey800));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(count, Qt::AlignLeft);
    connect(chart, &QChart::plotAreaChanged, count,
            [count, top](const QRectF& plot) { count->setTickInterval(attendanceLabelStep(top, plot.height())); });

    for (const Series& series : kSeries) {
        QLineSeries* edge = stepLine(points, series.value);
        auto* area = new QAreaSeries(edge);
        edge->setParent(area); // the area does not own the line it spans
        const QString name = i18n(QString::fromLatin1(series.key));
        area->setName(name);
        area->setBrush(theme::color(series.fill));
        area->setPen(QPen(theme::color(series.border), 1.5));
        chart->addSeries(area);
        area->attachAxis(time);
        area->attachAxis(count);
        connect(area, &QAreaSeries::clicked, this, [this, name](const QPointF& at) {
            const QString tip = tooltipText(name, QDateTime::fromMSecsSinceEpoch(qint64(at.x())));
            if (!tip.isEmpty())
                ui::showPlainToolTip(QCursor::pos(), tip, m_view);
        });
    }
    // The view owns its chart: the one it held goes with the replacement.
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    delete old;
}

QString PlanningAttendanceView::tooltipText(const QString& series, const QDateTime& when) const
{
    const AttendancePoint* point = pointAt(m_attendance.points, when);
    if (!point)
        return QString();
    const bool places = series == i18n(QString::fromLatin1(kSeries[0].key));
    return point->start.toString(u"HH:mm"_s) + u"\n"_s + series + u": "_s
           + QString::number(places ? point->maxPlayers : point->players);
}
