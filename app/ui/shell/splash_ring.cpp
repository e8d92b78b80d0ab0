#include "ui/shell/splash_ring.h"

#include "core/colors.h"

#include <QPainter>
#include <QPen>

SplashRing::SplashRing(QWidget* parent) : QWidget(parent)
{
    const QPixmap logo(QStringLiteral(":/images/logo-white.png"));
    if (!logo.isNull())
        m_logo = logo.scaledToWidth(kLogoWidth, Qt::SmoothTransformation);
}

void SplashRing::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

QSize SplashRing::sizeHint() const
{
    const int side = 2 * kRadius + kLineWidth;
    return {side, side};
}

void SplashRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);

    QPen track(QColor::fromRgba(app_colors::whiteOpacity25), kLineWidth);
    painter.setPen(track);
    painter.drawEllipse(circle);

    if (m_progress > 0) {
        QPen fill(QColor::fromRgba(app_colors::primary), kLineWidth);
        fill.setCapStyle(Qt::FlatCap);
        painter.setPen(fill);
        // Qt measures arcs in 1/16 of a degree, counter-clockwise from 3 o'clock: start at 12 o'clock
        // and go clockwise.
        painter.drawArc(circle, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
    }

    if (!m_logo.isNull()) {
        const QPointF topLeft(centre.x() - m_logo.width() / 2.0, centre.y() - m_logo.height() / 2.0);
        painter.drawPixmap(topLeft, m_logo);
    }
}
