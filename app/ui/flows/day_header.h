#pragma once
// The day bar of the flows dialog and the offers wizard: previous day, the day (a tap opens a date
// picker), next day and "today". It only reports; the owner moves its day and calls setDay.

#include <QDate>
#include <QDateTime>
#include <QWidget>

class QPushButton;

class DayHeader : public QWidget
{
    Q_OBJECT
public:
    explicit DayHeader(QWidget* parent = nullptr);
    void setDay(const QDateTime& day);
    // Shows the day alone, without arrows, picker nor "today".
    void setInteractive(bool on);

Q_SIGNALS:
    void previousDay();
    void nextDay();
    void today();
    void dayPicked(QDate day);

private:
    QPushButton* m_previous = nullptr;
    QPushButton* m_day = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_today = nullptr;
    QDateTime m_current;
};
