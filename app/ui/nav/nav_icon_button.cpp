#include "ui/nav/nav_icon_button.h"

#include "ui/common/app_icons.h"
#include "ui/common/badge.h"
#include "ui/common/plain_text.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kWidth = 56;
constexpr int kHeight = 62;
constexpr int kLineWidth = 3;
// The pressed or hovered circle around the icon (the design's splash radius of 36, held inside the
// bar's height).
constexpr qreal kSplashRadius = 24;
} // namespace

NavIconButton::NavIconButton(char32_t glyph, const QString& objectName, const QString& accessibleName, QWidget* parent)
    : TileButton(parent), m_glyph(glyph)
{
    setObjectName(objectName);
    setAccessibleName(accessibleName);
    ui::plainToolTip(this, accessibleName);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void NavIconButton::setActive(bool active)
{
    m_active = active;
    update();
}

void NavIconButton::setIconColor(Argb color)
{
    m_iconColor = color;
    update();
}

Badge* NavIconButton::badge()
{
    if (!m_badge)
        m_badge = new Badge(this);
    return m_badge;
}

QSize NavIconButton::sizeHint() const { return {kWidth, kHeight}; }

void NavIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(isDown() ? app_colors::whiteOpacity25 : app_colors::whiteOpacity12));
        painter.drawEllipse(centre, kSplashRadius, kSplashRadius);
    }
    if (m_active)
        painter.fillRect(QRect(0, height() - kLineWidth, width(), kLineWidth), theme::color(kActiveLine));
    QColor color = theme::color(m_iconColor);
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.5);
    const QRectF box(centre.x() - kIconSize / 2.0, centre.y() - kIconSize / 2.0, kIconSize, kIconSize);
    paintGlyph(painter, box, color);
    paintFocusMark(painter, 6);
}

void NavIconButton::paintGlyph(QPainter& painter, const QRectF& box, const QColor& color) const
{
    painter.setFont(theme::iconFont(kIconSize, QString::fromLatin1(theme::kLightFamily)));
    painter.setPen(color);
    // The glyph's advance may be wider than the box: centre it on the box's centre.
    const QRectF wide = box.adjusted(-box.width() / 2, -box.height() / 2, box.width() / 2, box.height() / 2);
    painter.drawText(wide, Qt::AlignCenter, app_icons::glyph(m_glyph));
}

QIcon navGlyphIcon(char32_t glyph, Argb color, int size)
{
    // Drawn at twice the size so that the icon stays sharp on dense screens.
    QPixmap pixmap(size * 2, size * 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(theme::iconFont(size * 2, QString::fromLatin1(theme::kLightFamily)));
    painter.setPen(theme::color(color));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, app_icons::glyph(glyph));
    painter.end();
    pixmap.setDevicePixelRatio(2);
    return QIcon(pixmap);
}
