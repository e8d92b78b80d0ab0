#pragma once
// A tile of the calendar's dialogs: a coloured box with a light icon above its text; while `busy` the
// loader's glyph replaces both. A tile button: a tap, Space and Enter click it.

#include "core/colors.h"
#include "ui/common/tile_button.h"

#include <QString>

class SlotActionTile final : public TileButton
{
    Q_OBJECT
public:
    SlotActionTile(char32_t glyph, QString text, Argb color, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool busy() const { return m_busy; }
    const QString& text() const { return m_text; }
    QSize sizeHint() const override { return {250, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char32_t m_glyph;
    QString m_text;
    Argb m_color;
    bool m_busy = false;
};
