#include "ui/alerts/alert_tile.h"

#include "core/colors.h"
#include "ui/common/app_icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPadding = 10;
constexpr int kSquare = 50;
constexpr int kIconSize = 24;
} // namespace

AlertTile::AlertTile(const Alert& alert, QWidget* parent)
    : TileButton(parent), m_key(alert.key), m_color(alertColor(alert.key)), m_glyph(alertGlyph(alert.key))
{
    setObjectName(QStringLiteral("alertTile"));
    setFixedSize(sizeHint());
    auto* name = ui::label(alert.name, ui::TextRole::Body,
                           {.objectName = QStringLiteral("alertName"), .pixelSize = 16, .wordWrap = false});
    ui::setTextColor(name, app_colors::whiteOpacity50);
    auto* total = ui::label(QString::number(alert.total), ui::TextRole::Title,
                            {.objectName = QStringLiteral("alertTotal"), .pixelSize = 20, .wordWrap = false});
    for (QLabel* label : {name, total})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(alert.name + u' ' + total->text());
    setLayout(ui::vbox({ui::stretch(), name, total, ui::stretch()},
                       {.margins = {kPadding + kSquare + 10, kPadding, kPadding, kPadding}}));
}

void AlertTile::setActive(bool active)
{
    m_active = active;
    update();
}

void AlertTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_active)
        painter.fillRect(rect(), theme::color(tw_colors::grey700));
    const QRectF square(kPadding, (height() - kSquare) / 2.0, kSquare, kSquare);
    QPainterPath box;
    box.addRoundedRect(square, 3, 3);
    painter.fillPath(box, theme::color(m_color));
    if (m_glyph) {
        painter.setFont(theme::iconFont(kIconSize));
        painter.setPen(Qt::white);
        painter.drawText(square, Qt::AlignCenter, app_icons::glyph(*m_glyph));
    }
    paintFocusMark(painter, 0);
}
