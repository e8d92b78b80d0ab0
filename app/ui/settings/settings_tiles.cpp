#include "ui/settings/settings_tiles.h"

#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QGridLayout>
#include <QPainter>

namespace {
constexpr qreal kRadius = 8;
}

SettingsMenuTile::SettingsMenuTile(char32_t glyph, const QString& label, QWidget* parent)
    : TileButton(parent), m_glyph(glyph), m_label(label)
{
    setAccessibleName(label);
    setMinimumHeight(96);
}

void SettingsMenuTile::setContent(char32_t glyph, const QString& label)
{
    m_glyph = glyph;
    m_label = label;
    setAccessibleName(label);
    update();
}

void SettingsMenuTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(isDown() ? tw_colors::grey600 : tw_colors::grey700));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setPen(Qt::white);
    const int glyphHeight = height() * 2 / 5;
    painter.setFont(theme::iconFont(qMax(18, glyphHeight * 2 / 3)));
    painter.drawText(QRect(0, 8, width(), glyphHeight), Qt::AlignCenter, QString::fromUcs4(&m_glyph, 1));
    painter.setFont(theme::font(16));
    painter.drawText(rect().adjusted(6, glyphHeight + 12, -6, -6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     m_label);
    paintFocusMark(painter, kRadius);
}

SettingsActionTile::SettingsActionTile(const QString& label, Argb fill, QWidget* parent)
    : TileButton(parent), m_label(label), m_fill(fill)
{
    setAccessibleName(label);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SettingsActionTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(m_fill));
    if (isDown())
        painter.setOpacity(0.8);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.setOpacity(1);
    painter.setPen(Qt::white);
    painter.setFont(theme::font(20, QFont::DemiBold));
    painter.drawText(rect().adjusted(10, 10, -10, -10), Qt::AlignCenter | Qt::TextWordWrap, m_label);
    paintFocusMark(painter, kRadius);
}

QWidget* settingsTileGrid(Layout layout, const QList<QWidget*>& tiles)
{
    const int columns = layout == Layout::Phone ? 1 : 5;
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(16, 16, 16, 16);
    cells->setSpacing(12);
    for (int i = 0; i < tiles.size(); ++i)
        cells->addWidget(tiles[i], i / columns, i % columns);
    for (int column = 0; column < columns; ++column)
        cells->setColumnStretch(column, 1);
    cells->setRowStretch(int((tiles.size() + columns - 1) / columns), 1);
    return grid;
}
