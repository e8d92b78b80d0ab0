#pragma once
// Short notices in the middle of the window: black at 87 % opacity, rounded, fading in and out. A new
// toast does not dismiss the ones shown; they stack, each for its own time.

#include <QString>
#include <QWidget>

class QVBoxLayout;

class ToastHost : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 2000;
    static constexpr int kAnimationMs = 250;

    // Lives as a child of `window`, over its other children.
    explicit ToastHost(QWidget* window);

    void showToast(const QString& text, int durationMs = kDefaultDurationMs);
    void setAnimationDuration(int ms) { m_animationMs = ms; }

    // Toasts on screen, oldest first.
    QStringList texts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QVBoxLayout* m_column;
    int m_animationMs = kAnimationMs;
};
