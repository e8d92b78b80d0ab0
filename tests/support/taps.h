#pragma once
// Pointer input sent straight to a widget, as a painted view (a canvas, a list's viewport) gets it from
// the platform, with no window or event loop between the test and the widget.

#include <QEvent>
#include <QPointF>

class QWidget;

namespace testenv {

// One event of the left button at `at` (the widget's coordinates) with `buttons` held. The screen
// position is under the widget's point unless `global` says otherwise (a drag whose widget moves).
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons);
void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButtons buttons, QPointF global);

// A press and a release of the left button at the same point: a tap.
void tapAt(QWidget* widget, QPointF at);

} // namespace testenv
