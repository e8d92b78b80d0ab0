#pragma once
// A holder of one widget that keeps the widget's layout changes to itself.
//
// A layout that runs again asks its widget's parent layout to run again, whatever changed, and so on
// up to the window: on the order screen a new amount in the left column laid the whole screen out
// again, the catalogue and the shortcut column included, and measured every word-wrapped label on
// the way. The held widget fills the wall; the layouts around the wall hear of a change only when the
// widget's sizes or size policy changed, and then just as they would have heard of it from the widget.
//
// The wall reports the held widget's size hints, explicit bounds and size policy, less its height for
// width: a wall sits where its height is given by the layout around it (a column of a row).

#include <QSizePolicy>
#include <QWidget>

class LayoutWall final : public QWidget
{
public:
    explicit LayoutWall(QWidget* parent);

    // Made inside the wall, as the screens make every widget in its final parent.
    void hold(QWidget* held);
    QWidget* held() const { return m_held; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Takes the held widget's explicit bounds and policy as the wall's own.
    void adoptBounds();

    QWidget* m_held = nullptr;
    // The held widget's hints as the layouts around the wall last read them.
    mutable QSize m_toldHint;
    mutable QSize m_toldMinimumHint;
};
