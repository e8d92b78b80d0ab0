#pragma once
// The one ring of the app: busy (an arc of three quarters that turns while shown) or determinate (an
// arc from twelve o'clock, clockwise, over the part done, 0..1). The arc is primary; an optional track
// circle under it and an optional picture in its middle (the splash's logo).
//
//     auto* spinner = new ProgressRing(ProgressRing::Mode::Busy, ProgressRing::small(), this);
//     auto* ring = new ProgressRing(ProgressRing::Mode::Determinate, ProgressRing::medium(), this);

#include "core/colors.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

struct RingStyle
{
    int diameter = 48; // outer size, the pen included
    int lineWidth = 4;
    Argb arc = app_colors::primary;
    std::optional<Argb> track; // none: no circle under the arc
    bool roundCap = true;
};

class ProgressRing : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Busy, Determinate };

    // The sizes the screens use: a 48 px spinner without track, a 64 px ring on a grey 700 track, and
    // the splash's 210 px ring on a translucent white track with flat ends.
    static RingStyle small();
    static RingStyle medium();
    static RingStyle large();

    explicit ProgressRing(Mode mode = Mode::Busy, RingStyle style = small(), QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    const RingStyle& style() const { return m_style; }

    // Determinate: the part done, clamped to 0..1.
    double value() const { return m_value; }
    void setValue(double value);

    // Busy: where the turning arc starts, in degrees anticlockwise from three o'clock.
    int angle() const { return m_angle; }
    bool turning() const { return m_timer != 0; }

    // A picture drawn in the middle at the given width (its height follows).
    void setCentrePixmap(const QPixmap& pixmap, int width);

    QSize sizeHint() const override { return {m_style.diameter, m_style.diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();

    Mode m_mode;
    RingStyle m_style;
    double m_value = 0;
    int m_angle = 0;
    int m_timer = 0;
    QPixmap m_centre;
};
