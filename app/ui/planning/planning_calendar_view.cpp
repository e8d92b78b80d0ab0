#include "ui/planning/planning_calendar_view.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/planning/planning.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/loader.h"
#include "ui/common/text_fit.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/planning_calendar_taps.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kMark = 15;
constexpr qreal kMarkGap = 5;

QDateTime parisWallClockNow()
{
    const QDateTime paris = appclock::now().toTimeZone(parisZone());
    return QDateTime(paris.date(), paris.time(), Qt::UTC);
}

// Within the marker row's clip: the square that reaches the row's edge is cut there.
void markSquare(QPainter& painter, qreal& x, qreal y, qreal right, Argb fill, std::optional<char32_t> glyph)
{
    if (x >= right)
        return;
    const QRectF box(x, y, kMark, kMark);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(fill));
    painter.drawRoundedRect(box, 3, 3);
    if (glyph) {
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(10));
        painter.drawText(box, Qt::AlignCenter, app_icons::glyph(*glyph));
    }
    x += kMark + kMarkGap;
}

void paintTile(QPainter& painter, const QRectF& rect, const CalendarEvent& event)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(event.color));
    painter.drawRect(rect);
    const QRectF inner = rect.adjusted(3, 2, -3, -2);
    if (inner.width() < 4 || inner.height() < 4)
        return;
    const bool roomForMarks = inner.height() >= 12 + kMark;
    const QRectF top = roomForMarks ? inner.adjusted(0, 0, 0, -kMark - 2) : inner;
    if (event.icon) {
        painter.setPen(theme::color(event.icon->color));
        painter.setFont(theme::iconFont(event.icon->size, QString::fromLatin1(theme::kLightFamily)));
        const char32_t glyph = event.icon->glyph == EventGlyph::Ban ? icons::ban : icons::storeSlash;
        painter.drawText(top, Qt::AlignCenter, app_icons::glyph(glyph));
    } else {
        static const QFont font = theme::font(13);
        painter.setFont(font);
        painter.setPen(theme::color(event.textColor));
        const QString shown = QFontMetricsF(font).elidedText(event.title, Qt::ElideRight, top.width());
        painter.drawText(top, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    }
    if (!roomForMarks)
        return;
    qreal x = inner.left();
    const qreal y = inner.bottom() - kMark;
    const qreal right = inner.right();
    // The row of markers never scrolls: what does not fit is cut at the tile's inner edge.
    painter.save();
    painter.setClipRect(QRectF(x, y, right - x, kMark), Qt::IntersectClip);
    if (event.hasBooking() && event.nfcReady)
        markSquare(painter, x, y, right, booking_colors::nfcReady, icons::wifi);
    if (event.euro)
        markSquare(painter, x, y, right, booking_colors::unpaid, icons::euroSign);
    if (event.commentIcon)
        markSquare(painter, x, y, right, booking_colors::comment, icons::comment);
    if (event.observationComment)
        markSquare(painter, x, y, right, booking_colors::comment, icons::comment);
    if (event.voucherUsed)
        markSquare(painter, x, y, right, booking_colors::voucher, icons::tag);
    for (const EventIconItem& item : event.eventIcons)
        markSquare(painter, x, y, right, eventIconColor(item), app_icons::getIconSolid(item.icon));
    for (const QJsonValue& id : event.gameMasters) {
        const std::optional<QJsonObject> member = findMember(id);
        if (!member || x >= right)
            continue;
        const QString name = memberDisplayName(*member);
        const QRectF box(x, y, kMark, kMark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(convertToColorFromRGB(member->value(u"color").toString())));
        painter.drawRect(box);
        painter.setPen(Qt::white);
        painter.setFont(theme::font(9, QFont::Bold));
        painter.drawText(box, Qt::AlignCenter, name.left(1).toUpper());
        x += kMark + kMarkGap;
    }
    painter.restore();
}

} // namespace

PlanningCalendarView::PlanningCalendarView(const QDateTime& shownDay, const QJsonObject& room, QWidget* parent)
    : PlanningCalendarView(CalendarLayout::Axis::Vertical, shownDay, phonePlanningBody(shownDay, room), {}, {}, parent)
{}

PlanningCalendarView::PlanningCalendarView(const QDateTime& shownDay, const StoreSelection& premises,
                                           const StoreSelection& rooms, CalendarSettings settings, QWidget* parent)
    : PlanningCalendarView(CalendarLayout::Axis::Horizontal, shownDay, largePlanningBody(shownDay, premises, rooms),
                           settings, calendarResources(roomsBox().get(u"list"_s).toArray(), premises, rooms), parent)
{}

PlanningCalendarView::PlanningCalendarView(CalendarLayout::Axis axis, const QDateTime& shownDay, QJsonObject body,
                                           CalendarSettings settings, QList<CalendarResource> resources,
                                           QWidget* parent)
    : QAbstractScrollArea(parent), m_layout(axis, settings), m_day(shownDay.toTimeZone(parisZone()).date()),
      m_body(std::move(body)), m_resources(std::move(resources)), m_tap(handleCalendarTap)
{
    setObjectName(u"planningCalendarView"_s);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(axis == CalendarLayout::Axis::Vertical ? Qt::ScrollBarAlwaysOff
                                                                        : Qt::ScrollBarAsNeeded);
    ui::touchScroll(this);
    m_loader = new PlanningDayLoader(this);
    m_spinner = new Loader(38, this);
    m_spinner->setObjectName(u"calendarLoader"_s);
    connect(m_loader, &PlanningDayLoader::changed, this, &PlanningCalendarView::applyDay);
    eventBus().subscribe<PlanningDialogBookingClose>(this, [this](const PlanningDialogBookingClose&) { reload(); });
    tickNowLine();
    m_layout.setDay(m_day, PlanningDay(), m_resources);
    reload();
}

void PlanningCalendarView::tickNowLine()
{
    // The present-time line moves with the clock.
    viewport()->update();
    appclock::singleShot(std::chrono::seconds(30), this, [this] { tickNowLine(); });
}

void PlanningCalendarView::reload() { fireAndForget(m_loader->load(m_body), "planning day"); }

void PlanningCalendarView::applyDay()
{
    m_spinner->setVisible(m_loader->loading());
    if (m_loader->loading())
        return;
    m_layout.setDay(m_day, m_loader->day(), m_resources);
    m_layout.setViewport(viewport()->size());
    updateBars();
    // Open on the present hour when the day shown is today; a reload keeps where the user scrolled.
    const std::optional<double> now = m_scrolled ? std::nullopt : m_layout.timePosition(parisWallClockNow());
    m_scrolled = true;
    if (now) {
        QScrollBar* bar =
            m_layout.axis() == CalendarLayout::Axis::Vertical ? verticalScrollBar() : horizontalScrollBar();
        bar->setValue(int(*now - m_layout.timeOrigin() - 60));
    }
    viewport()->update();
}

void PlanningCalendarView::updateBars()
{
    const QSizeF content = m_layout.contentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void PlanningCalendarView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_layout.setViewport(viewport()->size());
    updateBars();
    m_spinner->setGeometry(viewport()->geometry());
}

void PlanningCalendarView::scrollContentsBy(int, int) { viewport()->update(); }

QPointF PlanningCalendarView::contentPoint(const QPoint& viewportPoint) const
{
    return QPointF(viewportPoint) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

std::optional<QPoint> PlanningCalendarView::tileCentre(int event) const
{
    for (const CalendarLayout::Tile& tile : m_layout.tiles())
        if (tile.event == event)
            return (tile.rect.center() - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()))
                .toPoint();
    return std::nullopt;
}

void PlanningCalendarView::tapAt(const QPointF& point)
{
    const std::optional<int> index = m_layout.eventAt(point);
    if (!index || !m_tap)
        return;
    const CalendarEvent event = m_loader->day().events.at(*index);
    m_tap(this, event);
}

void PlanningCalendarView::mouseReleaseEvent(QMouseEvent* event)
{
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        tapAt(contentPoint(event->position().toPoint()));
}

void PlanningCalendarView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QSize view = viewport()->size();
    painter.fillRect(QRect(QPoint(), view), theme::color(tw_colors::grey900));
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF visible(scroll, QSizeF(view));
    const bool vertical = m_layout.axis() == CalendarLayout::Axis::Vertical;
    const QFont hourFont = theme::font(12);
    const QColor lineColor = theme::color(tw_colors::grey700);
    const QColor labelColor = theme::color(app_colors::whiteOpacity75);

    painter.save();
    painter.translate(-scroll);
    // The hour lines and, on the phone, their labels in the gutter.
    painter.setFont(hourFont);
    for (int hour = m_layout.startHour(); hour <= m_layout.endHour(); ++hour) {
        const qreal at = m_layout.timeOrigin() + (hour - m_layout.startHour()) * m_layout.hourExtent();
        painter.setPen(lineColor);
        if (vertical) {
            painter.drawLine(QPointF(CalendarLayout::kPhoneGutter, at), QPointF(visible.right(), at));
            painter.setPen(labelColor);
            painter.drawText(QRectF(0, at - 2, CalendarLayout::kPhoneGutter - 6, 16), Qt::AlignRight | Qt::AlignTop,
                             QString::number(hour % 24 == 0 && hour > 0 ? 24 : hour));
        } else {
            painter.drawLine(QPointF(at, CalendarLayout::kHeaderHeight), QPointF(at, visible.bottom()));
        }
    }
    if (!vertical)
        for (int row = 1; row <= int(m_layout.resources().size()); ++row) {
            const qreal y = m_layout.rowRect(row).top();
            painter.setPen(lineColor);
            painter.drawLine(QPointF(visible.left(), y), QPointF(visible.right(), y));
        }
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<int> shown = m_layout.visibleTiles(visible);
    m_lastPainted = int(shown.size());
    const QList<CalendarEvent>& events = m_loader->day().events;
    for (int tile : shown) {
        const CalendarLayout::Tile& t = m_layout.tiles()[tile];
        paintTile(painter, t.rect, events[t.event]);
    }
    // The present time in Paris, whatever zone the device runs in.
    if (const std::optional<double> now = m_layout.timePosition(parisWallClockNow())) {
        painter.setPen(QPen(theme::color(booking_colors::nowLine), 2));
        if (vertical)
            painter.drawLine(QPointF(CalendarLayout::kPhoneGutter, *now), QPointF(visible.right(), *now));
        else
            painter.drawLine(QPointF(*now, CalendarLayout::kHeaderHeight), QPointF(*now, visible.bottom()));
    }
    painter.restore();

    if (vertical)
        return;
    // Fixed headers: the hours along the top, the rooms down the left.
    painter.fillRect(QRectF(0, 0, view.width(), CalendarLayout::kHeaderHeight), theme::color(tw_colors::grey800));
    painter.setFont(hourFont);
    painter.setPen(labelColor);
    for (int hour = m_layout.startHour(); hour < m_layout.endHour(); ++hour) {
        const qreal at = m_layout.timeOrigin() + (hour - m_layout.startHour()) * m_layout.hourExtent() - scroll.x();
        painter.drawText(QRectF(at + 4, 0, 40, CalendarLayout::kHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(hour));
    }
    const qreal column = m_layout.settings().roomColumn;
    for (int row = 0; row < int(m_layout.resources().size()); ++row) {
        const QRectF box(0, m_layout.rowRect(row).top() - scroll.y(), column, m_layout.rowExtent());
        if (box.bottom() < CalendarLayout::kHeaderHeight || box.top() > view.height())
            continue;
        const CalendarResource& room = m_layout.resources()[row];
        painter.fillRect(box.adjusted(0, 1, 0, -1), theme::color(room.color));
        painter.setPen(Qt::white);
        // A long word makes the name smaller rather than cut.
        const QRectF textBox = box.adjusted(4, 2, -4, -2);
        painter.setFont(ui::fittingFont(room.name, textBox.size(), 12, 7, QFont::DemiBold));
        painter.drawText(textBox, Qt::AlignCenter | Qt::TextWordWrap, room.name);
    }
    painter.fillRect(QRectF(0, 0, column, CalendarLayout::kHeaderHeight), theme::color(tw_colors::grey800));
}
