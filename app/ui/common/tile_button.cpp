#include "ui/common/tile_button.h"

#include "core/colors.h"
#include "ui/common/theme.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
constexpr qreal kFocusWidth = 2;
} // namespace

TileButton::TileButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

void TileButton::keyPressEvent(QKeyEvent* event)
{
    // Space is the button's own; Enter activates a tile too, as it does a list's row.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        event->accept();
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TileButton::paintFocusMark(QPainter& painter, qreal radius) const
{
    if (!hasFocus())
        return;
    const qreal half = kFocusWidth / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::color(app_colors::primary), kFocusWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
    painter.restore();
}
