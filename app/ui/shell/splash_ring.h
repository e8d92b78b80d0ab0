#pragma once
// The splash's progress ring: a circle whose filled arc, in the primary colour, follows the loading's
// progress (no animation), with the white logo inside.

#include <QPixmap>
#include <QWidget>

class SplashRing : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRadius = 100;
    static constexpr int kLineWidth = 10;
    static constexpr int kLogoWidth = 100;

    explicit SplashRing(QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    void setProgress(double progress);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
    QPixmap m_logo;
};
