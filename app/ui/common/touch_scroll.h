#pragma once
// Lists on touch screens: the content follows the finger (and the mouse button, so the desktop and
// the simulators drag the same way) with kinetic scrolling, under a thin themed bar without arrows.
// Every scrolling list calls it once after making its scroll area:
//
//     ui::touchScroll(listView);
//
// A painted area whose rows scroll sideways on their own while the area scrolls down (the planning's
// departures: a row of cards in each cell of a grid) says which row lies under a point of its
// viewport, and the same gesture moves either:
//
//     ui::touchScroll(this, [this](QPoint point) { return sidewaysRowAt(point); });
//
// (A widget that paints and scrolls its rows itself, with dragScroll, says the same with its own
// downward axis.)
//
// A widget placed in a scrolled area that paints such a row itself (a card's row of chips) says so as
// a `SidewaysRowsOwner`: every area with touch scrolling asks the widget under the pointer, after the
// rows the area names itself.
//
// A drag that starts on a row moves that row when it sets off sideways and the area when it sets off
// up or down, and keeps to that axis until the finger lifts; a drag anywhere else moves the area. A
// press on a row's thumb band drags the thumb (the row follows it). A sideways wheel, or Shift and
// the wheel, over a row moves the row. A press that moves less than the scroller's start distance
// stays a tap: the area gets its press and release as usual. One that moves further is never a tap,
// even where nothing scrolls the way it went (a card that fits its row, a list that fits): the area
// gets its release far outside it. The area keeps no sideways bar of its own then: a row's offset
// takes the scroller's horizontal axis.

#include <QRect>

#include <functional>
#include <optional>

class QAbstractScrollArea;
class QWidget;

namespace ui {

void touchScroll(QAbstractScrollArea* area);

// The drag and its kinetic scroll alone, for a widget that scrolls its own painted content: it takes
// the scroller's positions in its QScrollPrepareEvent and QScrollEvent.
void dragScroll(QWidget* target);

struct SidewaysRow
{
    int offset = 0;                           // how far the row is scrolled now
    int maximum = 0;                          // its largest offset; 0 when all of it shows (then nothing moves it)
    QRect thumbBand;                          // where its thumb runs and can be taken, in viewport coordinates
    int thumb = 0;                            // the thumb's length along the band
    std::function<void(int offset)> scrollTo; // given a value from 0 to `maximum`
};
using SidewaysRowAt = std::function<std::optional<SidewaysRow>(QPoint viewportPoint)>;

// A widget inside an area with touch scrolling whose own rows scroll sideways. It calls dragIsNoTap
// on itself, since a drag that sets off along a row that fits is handed to it as a press and a release. Its answer,
// point and thumb band, is in its own coordinates; an empty thumb band shows no thumb to take.
class SidewaysRowsOwner
{
public:
    virtual ~SidewaysRowsOwner() = default;
    virtual std::optional<SidewaysRow> sidewaysRowAt(QPoint point) = 0;
};

void touchScroll(QAbstractScrollArea* area, SidewaysRowAt rowAt);

// A widget that takes clicks inside an area with touch scrolling: a press of it that travels past the
// scroller's start distance, or that the scroller gave up on as it set off, is let go without a click,
// as the area's viewport does for its own.
void dragIsNoTap(QWidget* widget);

// The same for a widget that scrolls its own painted rows down (dragScroll): where it stands on its
// downward axis and how to move it there.
struct DownAxis
{
    std::function<int()> minimum;
    std::function<int()> maximum;
    std::function<int()> value;
    std::function<void(int value)> scrollTo;
};
void dragScroll(QWidget* target, DownAxis down, SidewaysRowAt rowAt);

} // namespace ui
