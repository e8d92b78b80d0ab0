#pragma once
// Lists on touch screens: the content follows the finger (and the mouse button, so the desktop and
// the simulators drag the same way) with kinetic scrolling, under a thin themed bar without arrows.
// Every scrolling list calls it once after making its scroll area:
//
//     ui::touchScroll(listView);

class QAbstractScrollArea;

namespace ui {

void touchScroll(QAbstractScrollArea* area);

} // namespace ui
