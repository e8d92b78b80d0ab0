#include "ui/planning/slot_action_tile.h"

#include "ui/common/app_icons.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"

#include <QPainter>
#include <QPainterPath>

SlotActionTile::SlotActionTile(char32_t glyph, QString text, Argb color, QWidget* parent)
    : TileButton(parent), m_glyph(glyph), m_text(std::move(text)), m_color(color)
{
    setAccessibleName(m_text);
    setMinimumSize(160, 96);
}

void SlotActionTile::setBusy(bool busy)
{
    m_busy = busy;
    update();
}

void SlotActionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 5, 5);
    painter.fillPath(box, theme::color(m_color).lighter(isDown() ? 115 : 100));
    painter.setPen(Qt::white);
    if (m_busy) {
        painter.setFont(theme::iconFont(38));
        painter.drawText(rect(), Qt::AlignCenter, app_icons::glyph(Loader::kGlyph));
    } else {
        const QRect upper(0, 0, width(), height() / 2 + 4);
        const QRect lower(8, height() / 2 + 8, width() - 16, height() / 2 - 12);
        painter.setFont(theme::iconFont(24, QString::fromLatin1(theme::kLightFamily)));
        painter.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, app_icons::glyph(m_glyph));
        painter.setFont(theme::font(16));
        painter.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
    }
    paintFocusMark(painter, 5);
}
