#include "ui/common/touch_scroll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScrollPrepareEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

// The gestures of an area whose rows scroll sideways. The scroller asks where a drag may go
// (ScrollPrepare) and says where it went (Scroll): both are answered here, on the viewport, before
// the area's own answer, for a drag that starts on a row. A row's thumb is dragged by hand: its press
// is refused to the scroller, so its mouse events come here.
class SidewaysRows final : public QObject
{
public:
    SidewaysRows(QWidget* viewport, ui::DownAxis down, ui::SidewaysRowAt rowAt)
        : QObject(viewport), m_down(std::move(down)), m_viewport(viewport), m_rowAt(std::move(rowAt))
    {
        // Filters installed last run first: this one answers before the area's own.
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The viewport as it was given: while the area is being destroyed its children still get
        // their hide events, and the area is no longer one to ask.
        if (watched != m_viewport)
            return false;
        switch (event->type()) {
        case QEvent::ScrollPrepare:
            return prepare(static_cast<QScrollPrepareEvent*>(event));
        case QEvent::Scroll:
            return scroll(static_cast<QScrollEvent*>(event));
        case QEvent::MouseButtonPress:
            return pressThumb(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return moveThumb(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return releaseThumb(static_cast<QMouseEvent*>(event));
        case QEvent::Wheel:
            return wheel(static_cast<QWheelEvent*>(event));
        default:
            return false;
        }
    }

private:
    enum class Axis { Open, Row, Area };

    std::optional<ui::SidewaysRow> movableRowAt(QPoint point) const
    {
        std::optional<ui::SidewaysRow> row = m_rowAt ? m_rowAt(point) : std::nullopt;
        if (row && (row->maximum <= 0 || !row->scrollTo))
            row.reset();
        return row;
    }

    bool prepare(QScrollPrepareEvent* event)
    {
        if (!m_relocking) {
            const QPoint point = event->startPos().toPoint();
            m_row = movableRowAt(point);
            m_axis = Axis::Open;
            if (!m_row)
                return false; // the area's own drag
            if (m_row->thumbBand.contains(point)) {
                // The thumb follows the finger instead (pressThumb).
                m_row.reset();
                event->ignore();
                return true;
            }
        }
        const int top = m_down.minimum();
        const double down = m_down.maximum() - top;
        QRectF range(0, top, m_row->maximum, down);
        // Once the drag has set off, the other axis stays where it is.
        if (m_axis == Axis::Row)
            range = QRectF(0, m_down.value(), m_row->maximum, 0);
        else if (m_axis == Axis::Area)
            range = QRectF(m_row->offset, top, 0, down);
        event->setViewportSize(QSizeF(m_viewport->size()));
        event->setContentPosRange(range);
        event->setContentPos(QPointF(m_row->offset, m_down.value()));
        event->accept();
        return true;
    }

    bool scroll(QScrollEvent* event)
    {
        if (!m_row)
            return false;
        const QPointF at = event->contentPos();
        const bool finished = event->scrollState() == QScrollEvent::ScrollFinished;
        bool setOff = false;
        if (m_axis == Axis::Open) {
            const QPointF moved = at - QPointF(m_row->offset, m_down.value());
            if (moved.isNull()) {
                if (finished)
                    m_row.reset();
                return true;
            }
            m_axis = std::abs(moved.x()) > std::abs(moved.y()) ? Axis::Row : Axis::Area;
            setOff = true;
        }
        if (m_axis == Axis::Row) {
            m_row->offset = std::clamp(int(std::lround(at.x())), 0, m_row->maximum);
            m_row->scrollTo(m_row->offset);
        } else {
            m_down.scrollTo(int(std::lround(at.y())));
        }
        if (finished) {
            m_row.reset();
        } else if (setOff) {
            // The scroller learns the axis it keeps to (prepare reads m_axis).
            m_relocking = true;
            QScroller::scroller(m_viewport)->resendPrepareEvent();
            m_relocking = false;
        }
        return true;
    }

    bool pressThumb(QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton)
            return false;
        const QPoint point = event->position().toPoint();
        std::optional<ui::SidewaysRow> row = movableRowAt(point);
        if (!row || !row->thumbBand.contains(point))
            return false;
        m_thumb = std::move(row);
        m_thumbFrom = point.x();
        m_thumbOffset = m_thumb->offset;
        event->accept();
        return true;
    }

    bool moveThumb(QMouseEvent* event)
    {
        if (!m_thumb)
            return false;
        // The thumb runs the band less its own length while the row runs its whole range.
        const double run = std::max(1, m_thumb->thumbBand.width() - m_thumb->thumb);
        const double moved = event->position().x() - m_thumbFrom;
        const int offset = m_thumbOffset + int(std::lround(moved * m_thumb->maximum / run));
        m_thumb->scrollTo(std::clamp(offset, 0, m_thumb->maximum));
        event->accept();
        return true;
    }

    bool releaseThumb(QMouseEvent* event)
    {
        if (!m_thumb || event->button() != Qt::LeftButton)
            return false;
        moveThumb(event);
        m_thumb.reset();
        return true;
    }

    bool wheel(QWheelEvent* event)
    {
        const QPoint delta = event->angleDelta();
        const bool sideways =
            std::abs(delta.x()) > std::abs(delta.y()) || event->modifiers().testFlag(Qt::ShiftModifier);
        if (!sideways)
            return false;
        const std::optional<ui::SidewaysRow> row = movableRowAt(event->position().toPoint());
        if (!row)
            return false;
        const int amount = delta.x() != 0 ? delta.x() : delta.y();
        row->scrollTo(std::clamp(row->offset - amount / 2, 0, row->maximum));
        event->accept();
        return true;
    }

    ui::DownAxis m_down;
    QWidget* m_viewport;
    ui::SidewaysRowAt m_rowAt;
    // The scroller's drag: the row it started on and the axis it keeps to.
    std::optional<ui::SidewaysRow> m_row;
    Axis m_axis = Axis::Open;
    bool m_relocking = false;
    // The thumb dragged by hand: where the press was and the row's offset then.
    std::optional<ui::SidewaysRow> m_thumb;
    double m_thumbFrom = 0;
    int m_thumbOffset = 0;
};

// As the scroller measures it: the distance along both axes together, in metres of the screen.
bool travelledPastTap(const QScroller* scroller, QPointF from, QPointF to)
{
    const QPointF perMetre = scroller->pixelPerMeter();
    if (perMetre.x() <= 0 || perMetre.y() <= 0)
        return false;
    const QPointF moved = to - from;
    const double metres = std::abs(moved.x() / perMetre.x()) + std::abs(moved.y() / perMetre.y());
    return metres > scroller->scrollerProperties().scrollMetric(QScrollerProperties::DragStartDistance).toReal();
}

// A press that travels past the scroller's start distance is a drag, never a tap. The scroller
// swallows the release of a drag it takes, but not of one it cannot follow: a drag sideways over a
// list that only scrolls down, or over one that fits and scrolls nowhere, leaves it idle, and the
// widget then gets a release where a tap would have one. Either the scroller gave up on the drag as
// it set off (it then hands the widget the press it held back and a release at the same place), or
// it never took the press (the widget then sees the press and the release where the finger lifted).
// That release is given instead as Qt gives one a drag took away: far outside the widget, so that a
// pressed row or button lets go without being clicked.
class DragIsNoTap final : public QObject
{
public:
    // `target` gets the presses and releases; `scrolled` holds the scroller (the same widget, or the
    // viewport a card widget lies in).
    DragIsNoTap(QWidget* target, QWidget* scrolled) : QObject(target), m_target(target), m_scrolled(scrolled)
    {
        target->installEventFilter(this);
        connect(QScroller::scroller(scrolled), &QScroller::stateChanged, this, [this](QScroller::State state) {
            // Given up on a move while the button is still down: the drag went where nothing scrolls.
            // (A press let go where it was also ends the scroller's press, but with the button up.)
            if (state == QScroller::Inactive && m_state == QScroller::Pressed)
                m_gaveUp = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
            else if (state == QScroller::Pressed)
                m_gaveUp = false;
            m_state = state;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_target || m_sending)
            return false;
        // A press soon after a tap at the same place comes as a double click, which the scroller does
        // not take: the drag it starts is a drag all the same.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton)
                m_pressedAt = press->globalPosition();
            return false;
        }
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() != Qt::LeftButton)
            return false;
        const std::optional<QPointF> from = std::exchange(m_pressedAt, std::nullopt);
        const bool gaveUp = std::exchange(m_gaveUp, false);
        if (!gaveUp && !(from && travelled(*from, release->globalPosition())))
            return false;
        const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent elsewhere(QEvent::MouseButtonRelease, away, away, away, release->button(), release->buttons(),
                              release->modifiers(), release->pointingDevice());
        m_sending = true;
        QCoreApplication::sendEvent(m_target, &elsewhere);
        m_sending = false;
        return true;
    }

private:
    bool travelled(QPointF from, QPointF to) const
    {
        return m_scrolled && travelledPastTap(QScroller::scroller(m_scrolled), from, to);
    }

    QWidget* m_target;
    QPointer<QWidget> m_scrolled;
    std::optional<QPointF> m_pressedAt;
    QScroller::State m_state = QScroller::Inactive;
    bool m_gaveUp = false;
    bool m_sending = false;
};

// The row of the widget under a point of the viewport that owns rows of its own, in viewport
// coordinates; the nearest such widget up from the one under the point answers.
std::optional<ui::SidewaysRow> ownedRowAt(QWidget* viewport, QPoint point)
{
    for (QWidget* widget = viewport->childAt(point); widget && widget != viewport; widget = widget->parentWidget()) {
        auto* owner = dynamic_cast<ui::SidewaysRowsOwner*>(widget);
        if (!owner)
            continue;
        const QPoint origin = widget->mapTo(viewport, QPoint());
        std::optional<ui::SidewaysRow> row = owner->sidewaysRowAt(point - origin);
        if (row)
            row->thumbBand.translate(origin);
        return row;
    }
    return std::nullopt;
}

ui::DownAxis barAxis(QScrollBar* bar)
{
    return {.minimum = [bar] { return bar->minimum(); },
            .maximum = [bar] { return bar->maximum(); },
            .value = [bar] { return bar->value(); },
            .scrollTo = [bar](int value) { bar->setValue(value); }};
}

void setUpArea(QAbstractScrollArea* area)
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
    ui::dragScroll(area->viewport());
}

// The same for a widget inside an area with touch scrolling: the scroller of the nearest area above
// it, found each time it is shown (it may have moved to another).
class DragIsNoTapInArea final : public QObject
{
public:
    explicit DragIsNoTapInArea(QWidget* widget) : QObject(widget), m_widget(widget)
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_widget || event->type() != QEvent::Show)
            return false;
        QWidget* scrolled = m_widget->parentWidget();
        while (scrolled && !QScroller::hasScroller(scrolled))
            scrolled = scrolled->parentWidget();
        if (scrolled != m_scrolled) {
            delete m_guard;
            m_scrolled = scrolled;
            m_guard = scrolled ? new DragIsNoTap(m_widget, scrolled) : nullptr;
        }
        return false;
    }

private:
    QWidget* m_widget;
    QPointer<QWidget> m_scrolled;
    QPointer<DragIsNoTap> m_guard;
};

} // namespace

namespace ui {

void dragIsNoTap(QWidget* widget)
{
    // The area is known once the widget is placed and shown: a card is often made before its list.
    new DragIsNoTapInArea(widget);
}

void touchScroll(QAbstractScrollArea* area)
{
    setUpArea(area);
    QWidget* viewport = area->viewport();
    new SidewaysRows(viewport, barAxis(area->verticalScrollBar()),
                     [viewport](QPoint point) { return ownedRowAt(viewport, point); });
}

void dragScroll(QWidget* target)
{
    QScroller::grabGesture(target, QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(target);
    QScrollerProperties properties = scroller->scrollerProperties();
    // A list that fits stays still instead of bouncing under the finger.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    new DragIsNoTap(target, target);
}

void touchScroll(QAbstractScrollArea* area, SidewaysRowAt rowAt)
{
    setUpArea(area);
    QWidget* viewport = area->viewport();
    new SidewaysRows(viewport, barAxis(area->verticalScrollBar()), [viewport, rowAt = std::move(rowAt)](QPoint point) {
        std::optional<SidewaysRow> row = rowAt ? rowAt(point) : std::nullopt;
        return row ? row : ownedRowAt(viewport, point);
    });
}

void dragScroll(QWidget* target, DownAxis down, SidewaysRowAt rowAt)
{
    dragScroll(target);
    new SidewaysRows(target, std::move(down), std::move(rowAt));
}

} // namespace ui
