#pragma once
// The settings screen's two tiles: a menu tile (its glyph over its label) and an action tile (a label
// centred in large type, 1.618 times as wide as high; red for the reset), and the grid that lays
// action tiles out by layout (one a row on phones, five on large screens).

#include "core/colors.h"
#include "core/device.h"
#include "ui/common/tile_button.h"

#include <QList>

class SettingsMenuTile : public TileButton
{
    Q_OBJECT
public:
    SettingsMenuTile(char32_t glyph, const QString& label, QWidget* parent = nullptr);
    void setContent(char32_t glyph, const QString& label);
    QString label() const { return m_label; }
    QSize sizeHint() const override { return {220, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_glyph;
    QString m_label;
};

class SettingsActionTile : public TileButton
{
    Q_OBJECT
public:
    SettingsActionTile(const QString& label, Argb fill = tw_colors::grey700, QWidget* parent = nullptr);
    QString label() const { return m_label; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return qRound(width / 1.618); }
    QSize sizeHint() const override { return {240, heightForWidth(240)}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    Argb m_fill;
};

// Action tiles in rows: one a row on phones, five on large screens (a lone tile takes a fifth).
QWidget* settingsTileGrid(Layout layout, const QList<QWidget*>& tiles);
