#pragma once
// The banner of every success, warning and failure: a coloured box at the top of the window that fades
// in, stays, fades out, and lets taps through. One at a time: a new banner replaces the shown one at
// once and gets its full time. A modal dialog over the top of the window would hide it, so the banner
// then shows over that dialog, and comes back to the window when the dialog goes.

#include "core/colors.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QTimer;

class BannerHost : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 3000;
    static constexpr int kDefaultAnimationMs = 500;

    // Lives as a child of `window`, over its other children.
    explicit BannerHost(QWidget* window);

    void showBanner(const QString& text, Argb color);

    // How long a banner stays once it has faded in, and how long each fade takes.
    void setDuration(int ms) { m_durationMs = ms; }
    void setAnimationDuration(int ms);
    int duration() const { return m_durationMs; }

    QString text() const;
    Argb color() const { return m_color; }
    bool isShowing() const { return m_showing; }

Q_SIGNALS:
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* hostFor(const QSize& size) const;
    void moveTo(QWidget* host);
    QSize bannerSize(int availableWidth) const;
    void place();
    void fade(qreal to);
    void onFadeFinished();

    QPointer<QWidget> m_window;
    QLabel* m_label;
    QGraphicsOpacityEffect* m_opacity;
    QPropertyAnimation* m_animation;
    QTimer* m_stay;
    Argb m_color = 0;
    int m_durationMs = kDefaultDurationMs;
    bool m_showing = false;
};
