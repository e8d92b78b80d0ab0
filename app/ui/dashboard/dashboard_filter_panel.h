#pragma once
// The dashboard's filters, sliding in from the right over the page: on the large layout the own-device
// switch of the orders, then the premises and rooms of the bookings; on the phone the premises and
// rooms only, as wide as the screen. Every change goes to the state at once, which reloads.

#include <QFrame>

class DashboardState;
class QPropertyAnimation;
class QBoxLayout;

class DashboardFilterPanel final : public QFrame
{
    Q_OBJECT
public:
    DashboardFilterPanel(DashboardState* state, bool large, QWidget* page);

    void open();
    void close();
    bool isOpen() const { return m_open; }
    void place();
    // Draws the chips and switches again from the state.
    void refill();

private:
    DashboardState* m_state;
    bool m_large;
    QBoxLayout* m_content;
    QPropertyAnimation* m_slide;
    bool m_open = false;
};
