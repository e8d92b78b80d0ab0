#include "ui/common/touch_scroll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QStyle>

namespace ui {

void touchScroll(QAbstractScrollArea* area)
{
    // The style sheet draws the thin bar for areas marked so (QAbstractScrollArea[touchScroll="true"]).
    area->setProperty("touchScroll", true);
    // The bars are polished as soon as anything asks their size (often while the area is made), so
    // they take the new rules only when polished again.
    for (QWidget* widget : {static_cast<QWidget*>(area), static_cast<QWidget*>(area->verticalScrollBar()),
                            static_cast<QWidget*>(area->horizontalScrollBar())}) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    // Item views scroll by pixels, or a flick would jump from row to row.
    if (auto* view = qobject_cast<QAbstractItemView*>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // A list that fits stays still instead of bouncing under the finger.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
}

} // namespace ui
