#include "ui/planning/planning_timeline_view.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/planning/booking_listing.h"
#include "domain/settings.h"
#include "domain/slots/slot_days.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/common/dialog_host.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/planning/booking_card_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace {

constexpr int kDotX = 24;
constexpr int kDot = 20;
constexpr int kContentLeft = 56;
constexpr int kRightMargin = 16;
constexpr int kCardGap = 12;
const TimelineMetrics kMetrics{};

} // namespace

QCoro::Task<void> openLargeBookedDialog(QJsonObject payload)
{
    auto* dialog = new large::EventBookedDialog(payload, hostWindow());
    co_await showDialog(dialog);
}

PlanningTimelineView::PlanningTimelineView(const QDateTime& shownDay, StoreSelection premises, StoreSelection rooms,
                                           QWidget* parent)
    : QAbstractScrollArea(parent), m_shownDay(shownDay), m_premises(std::move(premises)), m_rooms(std::move(rooms)),
      m_perRow(timelineCardsPerRow(settings::timelineCardByRow())), m_sources(cardSourcesFromBoxes())
{
    setObjectName(u"planningTimeline"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    ui::touchScroll(this, [this](QPoint point) { return sidewaysRowAt(point); });
    m_spinner = new Loader(38, this);
    m_spinner->setObjectName(u"timelineLoader"_s);
    m_tap = [](const QJsonObject& payload) { fireAndForget(openLargeBookedDialog(payload), "booked event"); };
    reload();
}

void PlanningTimelineView::reload()
{
    m_spinner->setGeometry(rect());
    m_spinner->show();
    viewport()->update();
    const QDate day = m_shownDay.toTimeZone(parisZone()).date();
    startLoad(
        this, loadBookingListing(day, m_premises, m_rooms),
        [this](const QJsonArray& bookings) { applyBookings(bookings, appclock::now()); }, [this] { endFailedLoad(); },
        "timeline listing");
}

void PlanningTimelineView::applyBookings(const QJsonArray& bookings, const QDateTime& now)
{
    loadApplied();
    m_spinner->hide();
    m_cards.clear();
    m_day = buildTimeline(bookings, m_shownDay.toTimeZone(parisZone()).date(), now, m_perRow);
    layoutContent();
    verticalScrollBar()->setValue(currentGroupTop());
    viewport()->update();
    Q_EMIT loaded();
}

void PlanningTimelineView::endFailedLoad()
{
    // Reported once by the client; the cards shown stay (an empty day would hide booked slots).
    m_spinner->hide();
    viewport()->update();
}

void PlanningTimelineView::layoutContent()
{
    m_tops = timelineGroupTops(m_day, m_perRow, kMetrics);
    const int total = m_tops.isEmpty() ? 0 : m_tops.last();
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
}

int PlanningTimelineView::currentGroupTop() const
{
    return m_day.current >= 0 && m_day.current < m_tops.size() ? m_tops.at(m_day.current) : 0;
}

QRect PlanningTimelineView::cardRect(int group, int index) const
{
    const int available = viewport()->width() - kContentLeft - kRightMargin;
    const int width = (available - (m_perRow - 1) * kCardGap) / m_perRow;
    const int row = index / m_perRow;
    const int column = index % m_perRow;
    const int top = m_tops.at(group) + kMetrics.labelHeight + row * kMetrics.rowHeight;
    return QRect(kContentLeft + column * (width + kCardGap), top, width, booking_card::kHeight);
}

std::pair<int, int> PlanningTimelineView::cardAt(const QPoint& point) const
{
    for (int g = 0; g + 1 < m_tops.size(); ++g) {
        if (point.y() < m_tops.at(g) || point.y() >= m_tops.at(g + 1))
            continue;
        for (int i = 0; i < m_day.groups.at(g).bookings.size(); ++i)
            if (cardRect(g, i).contains(point))
                return {g, i};
        return {-1, -1};
    }
    return {-1, -1};
}

int PlanningTimelineView::keptChipOffset(const QJsonObject& booking) const
{
    // Most days no row was ever moved: no key is looked up then.
    return m_chipOffsets.isEmpty() ? 0 : m_chipOffsets.value(booking.value(u"_id").toString(), 0);
}

int PlanningTimelineView::chipOffset(int group, int index) const
{
    return std::clamp(keptChipOffset(m_day.groups.at(group).bookings.at(index)), 0, chipMaximum(group, index));
}

int PlanningTimelineView::chipMaximum(int group, int index) const
{
    return booking_card::chipRowMaximum(cardRect(group, index),
                                        cardOf(m_day.groups.at(group).bookings.at(index)).chips);
}

std::optional<ui::SidewaysRow> PlanningTimelineView::sidewaysRowAt(QPoint viewportPoint)
{
    if (loading())
        return std::nullopt;
    const QPoint point = viewportPoint + QPoint(0, verticalScrollBar()->value());
    const auto [group, index] = cardAt(point);
    if (group < 0)
        return std::nullopt;
    const QString id = m_day.groups.at(group).bookings.at(index).value(u"_id").toString();
    return booking_card::chipSidewaysRow(cardRect(group, index),
                                         cardOf(m_day.groups.at(group).bookings.at(index)).chips, point,
                                         chipOffset(group, index), [this, id](int offset) {
                                             m_chipOffsets.insert(id, offset);
                                             viewport()->update();
                                         });
}

const PlanningTimelineView::Card& PlanningTimelineView::cardOf(const QJsonObject& booking) const
{
    const QString id = booking.value(u"_id").toString();
    auto it = m_cards.find(id);
    if (it == m_cards.end()) {
        // The end of the shown day is handed to the card through the facts' day, never written into
        // the record the dialogs share.
        const QDateTime dayStart = parisMidnight(m_shownDay.toTimeZone(parisZone()).date());
        BookingCardFacts facts = bookingCardFacts(booking, m_sources, dayStart);
        booking_card::Chips chips = booking_card::chipsOf(facts);
        it = m_cards.insert(id, Card{std::move(facts), std::move(chips)});
    }
    return *it;
}

void PlanningTimelineView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    if (loading())
        return;
    if (m_day.groups.isEmpty()) {
        painter.setPen(Qt::white);
        painter.setFont(theme::font(24));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, i18n(u"general.no_booking"_s));
        return;
    }
    const int offset = verticalScrollBar()->value();
    const int visibleTop = offset;
    const int visibleBottom = offset + viewport()->height();
    painter.translate(0, -offset);
    // The line joins the first dot to the last.
    const int firstDot = m_tops.first() + kMetrics.labelHeight / 2;
    const int lastDot = m_tops.at(m_tops.size() - 2) + kMetrics.labelHeight / 2;
    painter.setPen(QPen(theme::color(tw_colors::grey700), 2));
    painter.drawLine(QPointF(kDotX, std::max(firstDot, visibleTop)), QPointF(kDotX, std::min(lastDot, visibleBottom)));
    for (int g = 0; g < m_day.groups.size(); ++g) {
        if (m_tops.at(g + 1) < visibleTop || m_tops.at(g) > visibleBottom)
            continue;
        const TimelineGroup& group = m_day.groups.at(g);
        const bool current = g == m_day.current;
        const QPointF centre(kDotX, m_tops.at(g) + kMetrics.labelHeight / 2.0);
        painter.setBrush(theme::color(tw_colors::grey900));
        painter.setPen(QPen(theme::color(current ? app_colors::primary : tw_colors::grey700), current ? 3 : 2.5));
        painter.drawEllipse(centre, kDot / 2.0 - 1.5, kDot / 2.0 - 1.5);
        painter.setPen(current ? theme::color(app_colors::primary) : QColor(Qt::white));
        painter.setFont(theme::font(current ? 16 : 14, current ? QFont::Bold : QFont::Normal));
        painter.drawText(QRect(kContentLeft, m_tops.at(g), viewport()->width() - kContentLeft, kMetrics.labelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, group.label);
        for (int i = 0; i < group.bookings.size(); ++i) {
            const QRect card = cardRect(g, i);
            if (card.bottom() < visibleTop || card.top() > visibleBottom)
                continue;
            const QJsonObject& booking = group.bookings.at(i);
            const Card& shown = cardOf(booking);
            // The card's painter leaves its rounded clip behind.
            painter.save();
            paintBookingCard(painter, card, shown.facts, shown.chips, QString(), keptChipOffset(booking));
            painter.restore();
        }
    }
}

void PlanningTimelineView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_spinner->setGeometry(rect());
    layoutContent();
}

// Taken, so that the release comes back here.
void PlanningTimelineView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PlanningTimelineView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    const auto [group, index] = cardAt(point);
    if (group < 0 || !m_tap)
        return;
    const QJsonObject booking = m_day.groups.at(group).bookings.at(index);
    m_tap(QJsonObject{{u"booking"_s, booking},
                      {u"startTime"_s, wallText(parisWallOf(booking.value(u"start").toString()))}});
}
