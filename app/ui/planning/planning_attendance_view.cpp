#include "ui/planning/planning_attendance_view.h"

#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTitleHeight = 36;
constexpr int kLegendHeight = 28;
constexpr int kLeftAxis = 48;
constexpr int kBottomAxis = 34;
constexpr int kMargin = 16;

struct Series
{
    const char* key;
    Argb fill;
    Argb border;
};
const Series kPlaces{"planning.attendance_max_players", tw_colors::grey700, tw_colors::grey700};
const Series kPlayers{"planning.attendance_players", app_colors::primary, tw_colors::grey400};

} // namespace

PlanningAttendanceView::PlanningAttendanceView(const QDateTime& shownDay, QWidget* parent)
    : QWidget(parent), m_shownDay(shownDay)
{
    setObjectName(u"planningAttendance"_s);
    m_spinner = new Loader(38, this);
    m_spinner->setObjectName(u"attendanceLoader"_s);
    reload();
}

void PlanningAttendanceView::reload()
{
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_spinner->setGeometry(rect());
    m_spinner->show();
    update();
    runFor(
        this, loadAttendance(m_shownDay),
        [this, generation](const Attendance& attendance) {
            if (generation == m_generation)
                applyAttendance(attendance);
        },
        "attendance");
}

void PlanningAttendanceView::applyAttendance(Attendance attendance)
{
    ++m_generation; // a load still under way is dropped
    m_attendance = std::move(attendance);
    m_loading = false;
    m_spinner->hide();
    update();
    Q_EMIT loaded();
}

QRectF PlanningAttendanceView::plotRect() const
{
    const double top = kMargin + kTitleHeight + kLegendHeight + 8;
    return QRectF(kMargin + kLeftAxis, top, std::max(10.0, width() - 2.0 * kMargin - kLeftAxis),
                  std::max(10.0, height() - top - kBottomAxis - kMargin));
}

double PlanningAttendanceView::xOf(const QDateTime& when) const
{
    const QRectF plot = plotRect();
    const QList<AttendancePoint>& points = m_attendance.points;
    if (points.isEmpty())
        return plot.left();
    const qint64 first = points.first().start.toSecsSinceEpoch();
    const qint64 last = points.last().start.toSecsSinceEpoch();
    if (last <= first)
        return plot.left() + plot.width() / 2;
    return plot.left() + plot.width() * double(when.toSecsSinceEpoch() - first) / double(last - first);
}

double PlanningAttendanceView::yOf(double value) const
{
    const QRectF plot = plotRect();
    const double top = axisTop();
    if (top <= 0)
        return plot.bottom();
    return plot.bottom() - plot.height() * std::min(value, top) / top;
}

int PlanningAttendanceView::pointAt(double x) const
{
    int found = -1;
    for (int i = 0; i < m_attendance.points.size(); ++i)
        if (xOf(m_attendance.points.at(i).start) <= x + 4)
            found = i;
    return found;
}

QString PlanningAttendanceView::tooltipText(int point) const
{
    if (point < 0 || point >= m_attendance.points.size())
        return QString();
    const AttendancePoint& p = m_attendance.points.at(point);
    return p.start.toString(u"HH:mm"_s) + u"\n"_s + i18n(QString::fromLatin1(kPlaces.key)) + u": "_s
           + QString::number(p.maxPlayers) + u"\n"_s + i18n(QString::fromLatin1(kPlayers.key)) + u": "_s
           + QString::number(p.players);
}

void PlanningAttendanceView::paintEvent(QPaintEvent*)
{
    if (m_loading)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    // Title, then the legend.
    painter.setPen(Qt::white);
    painter.setFont(theme::font(18, QFont::DemiBold));
    painter.drawText(QRectF(0, kMargin, width(), kTitleHeight), Qt::AlignCenter, i18n(u"planning.attendance"_s));
    painter.setFont(theme::font(13));
    const QFontMetrics metrics(painter.font());
    int legendWidth = 0;
    for (const Series* series : {&kPlaces, &kPlayers})
        legendWidth += 18 + metrics.horizontalAdvance(i18n(QString::fromLatin1(series->key))) + 24;
    double x = (width() - legendWidth) / 2.0;
    const double legendY = kMargin + kTitleHeight;
    for (const Series* series : {&kPlaces, &kPlayers}) {
        painter.fillRect(QRectF(x, legendY + 8, 12, 12), theme::color(series->fill));
        const QString text = i18n(QString::fromLatin1(series->key));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(x + 18, legendY, metrics.horizontalAdvance(text) + 4, kLegendHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 18 + metrics.horizontalAdvance(text) + 24;
    }
    // The value axis: bare labels every 1, no line and no ticks; labels thinned when they would touch.
    const double top = axisTop();
    painter.setFont(theme::font(12));
    const int labelEvery = top > 0 ? std::max(1, int(std::ceil(top * 18 / plot.height()))) : 1;
    for (int value = 0; value <= int(std::floor(top)); value += labelEvery) {
        const double y = yOf(value);
        painter.setPen(theme::color(tw_colors::grey800));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(theme::color(tw_colors::grey400));
        painter.drawText(QRectF(kMargin, y - 9, kLeftAxis - 8, 18), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(value));
    }
    // The time axis: the points' starts.
    const QList<AttendancePoint>& points = m_attendance.points;
    double lastLabelRight = -1e9;
    for (const AttendancePoint& point : points) {
        const double px = xOf(point.start);
        const QString text = point.start.toString(u"HH:mm"_s);
        const double w = painter.fontMetrics().horizontalAdvance(text);
        if (px - w / 2 < lastLabelRight + 6)
            continue;
        painter.drawText(QRectF(px - w / 2 - 2, plot.bottom() + 6, w + 4, 18), Qt::AlignCenter, text);
        lastLabelRight = px + w / 2;
    }
    if (points.isEmpty())
        return;
    // Two step areas over the same points: each value holds until the next start.
    auto stepPath = [&](auto value) {
        QPainterPath path;
        path.moveTo(xOf(points.first().start), plot.bottom());
        for (int i = 0; i < points.size(); ++i) {
            const double px = xOf(points.at(i).start);
            const double nextX = i + 1 < points.size() ? xOf(points.at(i + 1).start) : plot.right();
            const double y = yOf(value(points.at(i)));
            path.lineTo(px, y);
            path.lineTo(nextX, y);
        }
        path.lineTo(plot.right(), plot.bottom());
        path.closeSubpath();
        return path;
    };
    const QPainterPath places = stepPath([](const AttendancePoint& p) { return double(p.maxPlayers); });
    const QPainterPath players = stepPath([](const AttendancePoint& p) { return double(p.players); });
    painter.setPen(QPen(theme::color(kPlaces.border), 1.5));
    painter.setBrush(theme::color(kPlaces.fill));
    painter.drawPath(places);
    painter.setPen(QPen(theme::color(kPlayers.border), 1.5));
    painter.setBrush(theme::color(kPlayers.fill));
    painter.drawPath(players);
}

void PlanningAttendanceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->setGeometry(rect());
}

// Taken, so that the release comes back here.
void PlanningAttendanceView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PlanningAttendanceView::mouseReleaseEvent(QMouseEvent* event)
{
    const int point = pointAt(event->position().x());
    if (point >= 0 && plotRect().contains(event->position()))
        QToolTip::showText(event->globalPosition().toPoint(), tooltipText(point), this);
}
