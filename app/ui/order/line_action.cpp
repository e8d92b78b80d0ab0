#include "ui/order/line_action.h"

#include "ui/common/app_icons.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>

LineAction::LineAction(std::function<void()> onTap, char32_t icon, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setFixedSize(50, 50);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void LineAction::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(path, theme::color(isDown() ? tw_colors::grey600 : tw_colors::grey700));
    if (hasFocus()) {
        painter.setPen(QPen(theme::color(app_colors::primary), 2));
        painter.drawPath(path);
    }
    painter.setPen(Qt::white);
    painter.setFont(theme::iconFont(24, QString::fromLatin1(theme::kLightFamily)));
    painter.drawText(rect(), Qt::AlignCenter, app_icons::glyph(m_icon));
}
