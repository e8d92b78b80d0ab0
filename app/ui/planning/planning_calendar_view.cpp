#include "ui/planning/planning_calendar_view.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/planning/planning.h"
#include "domain/settings.h"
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

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr qreal kMark = 15;
constexpr qreal kMarkGap = 5;
constexpr qreal kMarkRadius = 3;

QDateTime parisWallClockNow()
{
    const QDateTime paris = appclock::now().toTimeZone(parisZone());
    return QDateTime(paris.date(), paris.time(), Qt::UTC);
}

using Marker = PlanningCalendarView::Marker;

// An icon's square; an icon the font does not hold keeps its square, empty.
Marker glyph(Argb fill, std::optional<char32_t> code)
{
    return Marker{fill, false, code ? app_icons::glyph(*code) : QString()};
}

// An event's markers in their order along its tile's foot.
QList<Marker> markersOf(const CalendarEvent& event, const QJsonArray& members)
{
    QList<Marker> markers;
    if (event.hasBooking() && event.nfcReady)
        markers.append(glyph(booking_colors::nfcReady, icons::wifi));
    if (event.euro)
        markers.append(glyph(booking_colors::unpaid, icons::euroSign));
    if (event.commentIcon)
        markers.append(glyph(booking_colors::comment, icons::comment));
    if (event.observationComment)
        markers.append(glyph(booking_colors::comment, icons::comment));
    if (event.voucherUsed)
        markers.append(glyph(booking_colors::voucher, icons::tag));
    for (const EventIconItem& item : event.eventIcons)
        markers.append(glyph(eventIconColor(item), app_icons::getIconSolid(item.icon)));
    for (const QJsonValue& id : event.gameMasters) {
        const std::optional<QJsonObject> member = findMember(members, id);
        if (!member)
            continue;
        markers.append({convertToColorFromRGB(member->value(u"color").toString()), true,
                        memberDisplayName(*member).left(1).toUpper()});
    }
    return markers;
}

// A tile's marker row keeps its offset across reloads of the day: the same room, start, booking and slot.
QString tileKey(const CalendarEvent& event)
{
    return event.roomId + u'|' + event.start.toString(Qt::ISODate) + u'|' + event.bookingId() + u'|' + event.slotId();
}

QRectF tileInner(const QRectF& tile) { return tile.adjusted(3, 2, -3, -2); }

// The strip of the marker row at the tile's foot; nothing when the tile is too small to show it.
std::optional<QRectF> markerStrip(const QRectF& tile)
{
    const QRectF inner = tileInner(tile);
    if (inner.width() < 4 || inner.height() < 12 + kMark)
        return std::nullopt;
    return QRectF(inner.left(), inner.bottom() - kMark, inner.width(), kMark);
}

int markerMaximumOf(const QRectF& strip, qsizetype markers)
{
    if (markers == 0)
        return 0;
    const qreal width = qreal(markers) * (kMark + kMarkGap) - kMarkGap;
    return std::max(0, int(std::ceil(width - strip.width())));
}

void paintTile(QPainter& painter, const QRectF& rect, const CalendarEvent& event,
               const PlanningCalendarView::LaidTile& laid, int markerOffset)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(event.color));
    painter.drawRect(rect);
    const QRectF inner = tileInner(rect);
    if (inner.width() < 4 || inner.height() < 4)
        return;
    const std::optional<QRectF> strip = markerStrip(rect);
    const QRectF top = strip ? inner.adjusted(0, 0, 0, -kMark - 2) : inner;
    if (event.icon) {
        painter.setPen(theme::color(event.icon->color));
        painter.setFont(theme::iconFont(event.icon->size, QString::fromLatin1(theme::kLightFamily)));
        const char32_t glyph = event.icon->glyph == EventGlyph::Ban ? icons::ban : icons::storeSlash;
        painter.drawText(top, Qt::AlignCenter, app_icons::glyph(glyph));
    } else {
        static const QFont font = theme::font(13);
        painter.setFont(font);
        painter.setPen(theme::color(event.textColor));
        // Cut to the tile once for its width, not at every paint.
        if (laid.titleWidth != top.width()) {
            laid.title = QFontMetricsF(font).elidedText(event.title, Qt::ElideRight, top.width());
            laid.titleWidth = top.width();
        }
        painter.drawText(top, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, laid.title);
    }
    if (!strip)
        return;
    // The row of markers scrolls sideways on its own; what lies past its edges is cut there.
    static const QFont glyphFont = theme::iconFont(10);
    static const QFont letterFont = theme::font(9, QFont::Bold);
    const QList<Marker>& markers = laid.markers;
    qreal x = strip->left() - std::clamp(markerOffset, 0, markerMaximumOf(*strip, markers.size()));
    painter.save();
    painter.setClipRect(*strip, Qt::IntersectClip);
    for (const Marker& marker : markers) {
        if (x >= strip->right())
            break;
        const QRectF box(x, strip->top(), kMark, kMark);
        x += kMark + kMarkGap;
        if (box.right() <= strip->left())
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(marker.fill));
        // The icons' squares have rounded corners, the game masters' avatars square ones.
        if (marker.avatar) {
            painter.drawRect(box);
            painter.setPen(Qt::white);
            painter.setFont(letterFont);
        } else {
            painter.drawRoundedRect(box, kMarkRadius, kMarkRadius);
            painter.setPen(Qt::white);
            painter.setFont(glyphFont);
        }
        painter.drawText(box, Qt::AlignCenter, marker.text);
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
    ui::touchScroll(this, [this](QPoint point) { return sidewaysRowAt(point); });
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
    m_laidTilesMembers.reset(); // the rows of the day before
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

const CalendarLayout::Tile* PlanningCalendarView::tileOf(int event) const
{
    for (const CalendarLayout::Tile& tile : m_layout.tiles())
        if (tile.event == event)
            return &tile;
    return nullptr;
}

std::optional<QRect> PlanningCalendarView::markerRow(int event) const
{
    const CalendarLayout::Tile* tile = tileOf(event);
    const std::optional<QRectF> strip = tile ? markerStrip(tile->rect) : std::nullopt;
    if (!strip)
        return std::nullopt;
    return strip->translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()).toRect();
}

void PlanningCalendarView::checkLaidTiles() const
{
    const quint64 members = membersRevision();
    const size_t events = size_t(m_loader->day().events.size());
    if (m_laidTilesMembers == members && m_laidTiles.size() == events)
        return;
    m_laidTiles.assign(events, LaidTile());
    m_laidTilesMembers = members;
}

const PlanningCalendarView::LaidTile& PlanningCalendarView::laidTile(int event) const
{
    LaidTile& laid = m_laidTiles.at(size_t(event));
    if (!laid.laidOut) {
        const CalendarEvent& shown = m_loader->day().events.at(event);
        laid.key = tileKey(shown);
        laid.markers = markersOf(shown, shown.gameMasters.isEmpty() ? QJsonArray() : settings::members());
        laid.laidOut = true;
    }
    return laid;
}

int PlanningCalendarView::keptOffset(const LaidTile& laid) const
{
    // Most days no row was ever moved: no key is looked up then.
    return m_markerOffsets.isEmpty() ? 0 : m_markerOffsets.value(laid.key, 0);
}

int PlanningCalendarView::markerMaximum(int event) const
{
    const CalendarLayout::Tile* tile = tileOf(event);
    const std::optional<QRectF> strip = tile ? markerStrip(tile->rect) : std::nullopt;
    if (!strip)
        return 0;
    checkLaidTiles();
    return markerMaximumOf(*strip, laidTile(event).markers.size());
}

int PlanningCalendarView::markerOffset(int event) const
{
    if (event < 0 || event >= m_loader->day().events.size())
        return 0;
    checkLaidTiles();
    return std::clamp(keptOffset(laidTile(event)), 0, markerMaximum(event));
}

std::optional<ui::SidewaysRow> PlanningCalendarView::sidewaysRowAt(QPoint viewportPoint)
{
    if (loading())
        return std::nullopt;
    const QPointF point = contentPoint(viewportPoint);
    const std::optional<int> event = m_layout.eventAt(point);
    const CalendarLayout::Tile* tile = event ? tileOf(*event) : nullptr;
    const std::optional<QRectF> strip = tile ? markerStrip(tile->rect) : std::nullopt;
    // The row and a little above it, down to the tile's foot: room for a finger.
    if (!strip
        || !QRectF(tile->rect.left(), strip->top() - 4, tile->rect.width(), tile->rect.bottom() - strip->top() + 4)
                .contains(point))
        return std::nullopt;
    checkLaidTiles();
    const QString key = laidTile(*event).key;
    return ui::SidewaysRow{.offset = markerOffset(*event),
                           .maximum = markerMaximum(*event),
                           .scrollTo = [this, key](int offset) {
                               m_markerOffsets.insert(key, offset);
                               viewport()->update();
                           }};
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
    checkLaidTiles();
    for (int tile : shown) {
        const CalendarLayout::Tile& t = m_layout.tiles()[tile];
        const LaidTile& laid = laidTile(t.event);
        paintTile(painter, t.rect, events[t.event], laid, keptOffset(laid));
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
