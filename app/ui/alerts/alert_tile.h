#pragma once
// One alert in the alerts dialog: a square in the alert's colour holding its icon, then its name
// above its total. 300 by 80; grey 700 when it is the active alert.

#include "ui/alerts/events_icons.h"
#include "ui/common/tile_button.h"

class QLabel;

class AlertTile final : public TileButton
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 80;

    explicit AlertTile(const Alert& alert, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

    QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_key;
    Argb m_color;
    std::optional<char32_t> m_glyph;
    bool m_active = false;
};
