#include "support/pointer_drags.h"

#include "support/test_env.h"

#include <QPointingDevice>
#include <QScroller>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testenv {

void act(Pointer pointer, Act act, QWidget* widget, QPoint at)
{
    static QPointingDevice* const touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    QWindow* window = widget->window()->windowHandle();
    const QPoint point = widget->mapTo(widget->window(), at);
    if (pointer == Pointer::Mouse) {
        if (act == Act::Press)
            QTest::mousePress(window, Qt::LeftButton, {}, point);
        else if (act == Act::Move)
            QTest::mouseMove(window, point);
        else
            QTest::mouseRelease(window, Qt::LeftButton, {}, point);
        return;
    }
    QTest::QTouchEventSequence touch = QTest::touchEvent(window, touchScreen);
    if (act == Act::Press)
        touch.press(0, point);
    else if (act == Act::Move)
        touch.move(0, point);
    else
        touch.release(0, point);
}

bool drag(Pointer pointer, QWidget* scrolled, QPoint from, QPoint by)
{
    act(pointer, Act::Press, scrolled, from);
    for (int i = 1; i <= 10; ++i) {
        QTest::qWait(20);
        act(pointer, Act::Move, scrolled, from + by * i / 10);
    }
    QTest::qWait(20);
    act(pointer, Act::Release, scrolled, from + by);
    return waitFor([&] { return QScroller::scroller(scrolled)->state() == QScroller::Inactive; });
}

void tap(Pointer pointer, QWidget* widget, QPoint at, QPoint moved)
{
    act(pointer, Act::Press, widget, at);
    if (!moved.isNull())
        act(pointer, Act::Move, widget, at + moved);
    act(pointer, Act::Release, widget, at + moved);
}

} // namespace testenv
