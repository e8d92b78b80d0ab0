#include "ui/common/icon_font_awesome.h"

#include "ui/common/app_icons.h"
#include "ui/common/theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

IconFontAwesome::IconFontAwesome(char32_t icon, Argb color, const QString& family, int size, QWidget* parent)
    : IconFontAwesome(icon, family, size, parent)
{
    m_color = theme::color(color);
}

IconFontAwesome::IconFontAwesome(char32_t icon, const QString& family, int size, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_font(theme::iconFont(size, family))
{
    setObjectName(QStringLiteral("iconFontAwesome"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString IconFontAwesome::glyph() const { return app_icons::glyph(m_icon); }

QSize IconFontAwesome::sizeHint() const
{
    // The glyph's ink may reach past its advance; the box holds both so nothing is cut.
    const QFontMetricsF metrics(m_font);
    const QRectF ink = metrics.boundingRect(glyph());
    const qreal width = qMax(metrics.horizontalAdvance(glyph()), ink.width());
    const qreal height = qMax(metrics.height(), ink.height());
    // Antialiased edges spill a pixel past the ink; two on each side keep them inside.
    return QSize(qCeil(width), qCeil(height)) + QSize(4, 4);
}

void IconFontAwesome::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(m_font);
    painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    painter.drawText(rect(), Qt::AlignCenter, glyph());
}
