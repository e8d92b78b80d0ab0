#pragma once
// The date and time in the large bar: today's date as the language writes it in full ("MMMMEEEEd")
// above the time in 24 hours ("Hm"), both in the venue's zone, redrawn every 10 seconds on the app's
// clock.

#include <QWidget>

class QLabel;

class NavClock final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRedrawMs = 10'000;

    explicit NavClock(QWidget* parent = nullptr);

    QString dateText() const;
    QString timeText() const;

private:
    void redraw();

    QLabel* m_date;
    QLabel* m_time;
};
