#include "ui/common/progress_ring.h"

#include "ui/common/theme.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kFrameMs = 16;
constexpr int kStepDegrees = 6; // one turn a second at 60 frames
constexpr int kBusySpan = 270;
} // namespace

RingStyle ProgressRing::small() { return {}; }

RingStyle ProgressRing::medium() { return {.diameter = 64, .lineWidth = 6, .track = tw_colors::grey700}; }

RingStyle ProgressRing::large()
{
    return {.diameter = 210, .lineWidth = 10, .track = app_colors::whiteOpacity25, .roundCap = false};
}

ProgressRing::ProgressRing(Mode mode, RingStyle style, QWidget* parent) : QWidget(parent), m_mode(mode), m_style(style)
{
    setObjectName(QStringLiteral("progressRing"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressRing::setMode(Mode mode)
{
    m_mode = mode;
    updateTimer();
    update();
}

void ProgressRing::setValue(double value)
{
    m_value = std::clamp(value, 0.0, 1.0);
    update();
}

void ProgressRing::setCentrePixmap(const QPixmap& pixmap, int width)
{
    m_centre = pixmap.isNull() ? QPixmap() : pixmap.scaledToWidth(width, Qt::SmoothTransformation);
    update();
}

void ProgressRing::updateTimer()
{
    // Only a busy ring on screen turns: a hidden one costs no frames.
    const bool wanted = m_mode == Mode::Busy && isVisible();
    if (wanted && !m_timer) {
        m_timer = startTimer(kFrameMs);
    } else if (!wanted && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void ProgressRing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void ProgressRing::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

void ProgressRing::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QWidget::timerEvent(event);
        return;
    }
    m_angle = (m_angle + 360 - kStepDegrees) % 360; // clockwise
    update();
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height());
    const qreal inset = m_style.lineWidth / 2.0;
    QRectF circle(0, 0, side - 2 * inset, side - 2 * inset);
    circle.moveCenter(QRectF(rect()).center());

    if (m_style.track) {
        painter.setPen(QPen(theme::color(*m_style.track), m_style.lineWidth));
        painter.drawEllipse(circle);
    }

    // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock.
    int start = 0;
    int span = 0;
    if (m_mode == Mode::Busy) {
        start = m_angle * 16;
        span = kBusySpan * 16;
    } else {
        start = 90 * 16;                              // twelve o'clock
        span = -int(std::lround(m_value * 360 * 16)); // clockwise
    }
    if (span != 0) {
        QPen arc(theme::color(m_style.arc), m_style.lineWidth);
        arc.setCapStyle(m_style.roundCap ? Qt::RoundCap : Qt::FlatCap);
        painter.setPen(arc);
        painter.drawArc(circle, start, span);
    }

    if (!m_centre.isNull()) {
        const QPointF centre = circle.center();
        painter.drawPixmap(QPointF(centre.x() - m_centre.width() / 2.0, centre.y() - m_centre.height() / 2.0),
                           m_centre);
    }
}
