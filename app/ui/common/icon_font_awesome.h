#pragma once
// One glyph of the icon font drawn as text, in its own font and colour whatever the surrounding text
// style, never clipped.

#include "core/colors.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <optional>

class IconFontAwesome : public QWidget
{
    Q_OBJECT
public:
    // `size` is the glyph's pixel size; `family` is the design's family name ("FontAwesomeLight").
    IconFontAwesome(char32_t icon, Argb color, const QString& family, int size, QWidget* parent = nullptr);
    // In the surrounding icon colour (the palette's window text).
    IconFontAwesome(char32_t icon, const QString& family, int size, QWidget* parent = nullptr);

    char32_t icon() const { return m_icon; }
    QString glyph() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_icon;
    QFont m_font;
    std::optional<QColor> m_color;
};
