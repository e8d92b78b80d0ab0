#pragma once
// The large order list's filter panel: it slides in over the trailing 30 % of the screen and holds a
// close button, the three switches (orders of today, played today, of this terminal) and the status
// choice. Each change goes to the list's state at once, which lists the orders again; the panel stays
// open until closed (its button, or Escape).

#include <QFrame>

class OrderListState;
class QCheckBox;
class QComboBox;
class QPropertyAnimation;

class OrderListFilterDrawer : public QFrame
{
    Q_OBJECT
public:
    // A child of `page`, over its content; hidden until opened.
    OrderListFilterDrawer(OrderListState* state, QWidget* page);

    void open();
    void close();
    bool isOpen() const { return m_open; }
    // Keeps the panel on the trailing edge of its page (after a resize).
    void place();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readFilters();
    void writeFilters();

    OrderListState* m_state;
    QCheckBox* m_todayDate;
    QCheckBox* m_todayPlayDate;
    QCheckBox* m_own;
    QComboBox* m_status;
    QPropertyAnimation* m_slide;
    bool m_open = false;
};
