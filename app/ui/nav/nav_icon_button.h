#pragma once
// The icon buttons of the top bars: a white glyph of 24 on the grey 900 bar, a light circle under
// the pointer, an optional badge, and for the active screen's button a translucent white line along
// the bottom. A tile button: Tab reaches it, Space and Enter press it.

#include "core/colors.h"
#include "ui/common/tile_button.h"

#include <QColor>
#include <QIcon>
#include <QString>

class Badge;
class QPainter;

class NavIconButton : public TileButton
{
    Q_OBJECT
public:
    static constexpr int kIconSize = 24;
    static constexpr Argb kActiveLine = app_colors::whiteOpacity25;

    NavIconButton(char32_t glyph, const QString& objectName, const QString& accessibleName, QWidget* parent = nullptr);

    char32_t glyph() const { return m_glyph; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    Argb iconColor() const { return m_iconColor; }
    void setIconColor(Argb color);

    // The button's badge, made on first use (unmarked until set).
    Badge* badge();
    Badge* existingBadge() const { return m_badge; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Draws the button's image in `box` (kIconSize square) in `color`; the default draws the glyph.
    virtual void paintGlyph(QPainter& painter, const QRectF& box, const QColor& color) const;

private:
    char32_t m_glyph;
    Argb m_iconColor = app_colors::white;
    bool m_active = false;
    Badge* m_badge = nullptr;
};

// A glyph of the icon font as an icon (menu entries), white by default.
QIcon navGlyphIcon(char32_t glyph, Argb color = app_colors::white, int size = NavIconButton::kIconSize);
