#pragma once
// The month date picker of the room-slot wizards and editor: a month title between previous and next
// buttons, the week days (Monday first) and one painted cell per day. Days before today are striped
// and ignore taps; the picked day is outlined. The picker reports the picked day once after it is
// first shown, on every pick and on every month change (the first of the new month).

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QPainter;
class QPushButton;

// Fills `rect` with `background` and, unless `plain`, thick diagonal stripes in `stripe` (15 across
// the longer side, each as wide as the gap beside it).
void paintContainerPattern(QPainter& painter, const QRectF& rect, const QColor& background, const QColor& stripe,
                           bool plain = false, qreal radius = 8);

class CalendarDayGrid;

class CalendarFull : public QWidget
{
    Q_OBJECT
public:
    // `initialDate` invalid: today. `today` invalid: today in Paris from the app clock (kept for the
    // picker's life).
    CalendarFull(std::function<void(QDate)> onChange, qreal dayAspectRatio, QDate initialDate = {},
                 QWidget* parent = nullptr, QDate today = {});

    QDate dateSelected() const { return m_selected; }
    QDate defaultDate() const { return m_month; }
    QDate today() const { return m_today; }
    QString monthTitle() const;
    QStringList weekDays() const;
    // Taps a day as the user would; ignored for days before today.
    void tapDay(QDate day);
    void changeMonth(bool next);
    CalendarDayGrid* dayGrid() const { return m_grid; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    std::function<void(QDate)> m_onChange;
    QDate m_today;
    QDate m_selected;
    QDate m_month;
    bool m_reported = false;
    QLabel* m_title = nullptr;
    CalendarDayGrid* m_grid = nullptr;
};

// The painted grid of week-day names and day cells of one month.
class CalendarDayGrid : public QWidget
{
    Q_OBJECT
public:
    CalendarDayGrid(CalendarFull* calendar, qreal ratio);
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Where the cell of `day` of the shown month is drawn (empty when not shown).
    QRect cellRect(QDate day) const;
    // The font of the "today" mark under the day's number, for the room `box` the cell leaves it.
    static QFont todayFont(const QSizeF& box);
    // The room the "today" mark has under the number in a cell of the present width.
    QSizeF todayBox() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF cell(int index, int width) const;
    CalendarFull* m_calendar;
    qreal m_ratio;
};
