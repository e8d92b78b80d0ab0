#include "support/taps.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testenv {

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons, QPointF global)
{
    QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    sendMouse(widget, type, at, buttons, widget->mapToGlobal(at));
}

void tapAt(QWidget* widget, QPointF at)
{
    sendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

} // namespace testenv
