#pragma once
// What drives a drag in the tests of the painted lists and views: the mouse, or a finger on a touch
// screen, both through the window as the platform delivers them. A viewport takes no touch events, so
// Qt hands it the finger as mouse events, as it does on the large terminal.

#include <QPoint>

class QWidget;

namespace testenv {

enum class Pointer { Mouse, Finger };
enum class Act { Press, Move, Release };

inline const char* pointerName(Pointer pointer) { return pointer == Pointer::Mouse ? "mouse" : "finger"; }

// One step of the pointer at `at`, a point of `widget`.
void act(Pointer pointer, Act act, QWidget* widget, QPoint at);

// A press at `from`, ten moves 20 ms apart to `from + by`, a release there; true once the kinetic
// scroller of `scrolled` (the viewport the drag runs over) is at rest again.
bool drag(Pointer pointer, QWidget* scrolled, QPoint from, QPoint by);

// A press and a release at `at`, a move of `moved` between them.
void tap(Pointer pointer, QWidget* widget, QPoint at, QPoint moved = QPoint());

} // namespace testenv
