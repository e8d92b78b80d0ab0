#include "ui/planning/planning_departures_view.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/planning/slot_actions.h"
#include "domain/settings.h"
#include "domain/slots/slot_days.h"
#include "ui/common/app_icons.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icons.h"
#include "ui/common/loader.h"
#include "ui/common/theme.h"
#include "ui/planning/booking_card_painter.h"
#include "ui/planning/departure_availability_dialog.h"
#include "ui/planning/event_empty_dialog.h"
#include "ui/planning/planning_timeline_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

using namespace Qt::StringLiterals;

// The row of room names over the grid, drawn by the view.
class DeparturesHeader final : public QWidget
{
public:
    explicit DeparturesHeader(PlanningDeparturesView* view) : QWidget(view), m_view(view)
    {
        setObjectName(u"departuresHeader"_s);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_view->paintHeader(painter, width());
    }

private:
    PlanningDeparturesView* m_view;
};

namespace {

constexpr int kPlus = 28;
constexpr int kAvailabilityHeight = 22;
constexpr int kThumbHeight = 4;

qint64 cellKey(int room, int step) { return (qint64(room) << 32) | quint32(step); }

QCoro::Task<bool> closeThenReload(QPointer<PlanningDeparturesView> view, QJsonObject payload, QString observations)
{
    const bool closed = co_await closeSlotWithComment(payload, observations);
    if (view)
        view->reload();
    co_return closed;
}

QCoro::Task<void> openEmptySlot(QPointer<PlanningDeparturesView> view, QJsonObject slot)
{
    EventEmptyDialogController::CloseSlot close = [view](QJsonObject payload, QString observations) {
        return closeThenReload(view, std::move(payload), std::move(observations));
    };
    EventEmptyDialogController::CreateOrder create = [](QJsonObject payload) {
        return bookDepartureSlotOnNewOrder(std::move(payload));
    };
    const QJsonObject payload = departureSlotPayload(slot);
    co_await EventEmptyDialogController::render(payload, std::move(close), std::move(create));
}

// The plus button's sequence: the step's slots, the dialog, then the empty-slot dialog for the one
// chosen. `done` runs when the availability dialog has closed (or none opened).
QCoro::Task<void> stepAvailability(QPointer<PlanningDeparturesView> view, DepartureStep step,
                                   std::function<void()> done)
{
    const std::optional<QJsonArray> inStep = co_await loadStepSlots(step);
    if (!inStep) {
        done();
        co_return;
    }
    auto* dialog = new DepartureAvailabilityDialog(*inStep, hostWindow());
    // The tapped slot lives in this frame, which outlives the dialog it waits for.
    QJsonObject picked;
    QObject::connect(dialog, &DepartureAvailabilityDialog::slotSelected, dialog,
                     [dialog, &picked](const QJsonObject& slot) {
                         picked = slot;
                         dialog->accept();
                     });
    const auto readPick = [&picked] { return chosenSlot(picked); };
    const auto chosen = co_await ui::ask(dialog, readPick);
    done();
    if (chosen && view)
        co_await openEmptySlot(view, *chosen);
}

} // namespace

PlanningDeparturesView::PlanningDeparturesView(const QDateTime& shownDay, QJsonArray roomList, StoreSelection premises,
                                               StoreSelection rooms, QWidget* parent)
    : QAbstractScrollArea(parent), m_shownDay(shownDay), m_premises(std::move(premises)), m_rooms(std::move(rooms)),
      m_roomList(std::move(roomList)), m_minutes(departureIntervalMinutes(settings::departureInterval())),
      m_sources(cardSourcesFromBoxes())
{
    setObjectName(u"planningDepartures"_s);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(0, kHeaderHeight, 0, 0);
    viewport()->setAutoFillBackground(false);
    ui::touchScroll(this, [this](QPoint point) { return sidewaysRowAt(point); });
    m_header = new DeparturesHeader(this);
    m_spinner = new Loader(38, this);
    m_spinner->setObjectName(u"departuresLoader"_s);
    m_tap = [](const QJsonObject& payload) { fireAndForget(openLargeBookedDialog(payload), "booked event"); };
    reload();
}

void PlanningDeparturesView::reload()
{
    m_spinner->setGeometry(rect());
    m_spinner->show();
    m_spinner->raise();
    viewport()->update();
    const QDate day = m_shownDay.toTimeZone(parisZone()).date();
    startLoad(
        this, loadDeparturesDay(day, m_premises, m_rooms),
        [this](const DeparturesDay& loaded) { applyDay(loaded, appclock::now()); },
        [this] {
            // Reported once by the client; the grid shown stays (free steps that are booked would
            // be sold again).
            m_spinner->hide();
            viewport()->update();
        },
        "departures");
}

void PlanningDeparturesView::applyDay(const DeparturesDay& day, const QDateTime& now)
{
    loadApplied();
    m_spinner->hide();
    m_facts.clear();
    m_offsets.clear();
    m_grid = buildDepartureGrid(day, m_roomList, m_premises, m_rooms, m_shownDay.toTimeZone(parisZone()).date(),
                                m_minutes, parisWall(now));
    m_headerSizes = QList<int>(m_grid.rooms.size(), 0);
    layoutContent();
    // The current step's row at the top.
    verticalScrollBar()->setValue(m_grid.currentStep >= 0 ? m_grid.currentStep * kRowHeight : 0);
    viewport()->update();
    m_header->update();
    Q_EMIT loaded();
}

void PlanningDeparturesView::layoutContent()
{
    const int total = int(m_grid.steps.size()) * kRowHeight;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(kRowHeight / 2);
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
}

double PlanningDeparturesView::columnWidth() const
{
    const int rooms = int(m_grid.rooms.size());
    return rooms == 0 ? 0 : double(viewport()->width() - kTimeWidth) / rooms;
}

QRect PlanningDeparturesView::cellRect(int room, int step) const
{
    const double width = columnWidth();
    const int left = kTimeWidth + int(room * width);
    const int right = kTimeWidth + int((room + 1) * width);
    return QRect(left, step * kRowHeight, right - left, kRowHeight);
}

QRect PlanningDeparturesView::plusRect(int step) const
{
    return QRect((kTimeWidth - kPlus) / 2, step * kRowHeight + 50, kPlus, kPlus);
}

QRect PlanningDeparturesView::cardRect(int room, int step, int index) const
{
    const QRect cell = cellRect(room, step);
    return QRect(cell.left() + 6 + index * (kCardWidth + kCardGap) - cellOffset(room, step),
                 cell.top() + kAvailabilityHeight + 2, kCardWidth, booking_card::kDepartureHeight);
}

int PlanningDeparturesView::cellContentWidth(int room, int step) const
{
    const int count = int(m_grid.cell(room, step).bookings.size());
    return count == 0 ? 0 : 12 + count * kCardWidth + (count - 1) * kCardGap;
}

int PlanningDeparturesView::cellOffset(int room, int step) const { return m_offsets.value(cellKey(room, step), 0); }

void PlanningDeparturesView::scrollCell(int room, int step, int delta)
{
    // A drag may outlive the grid it started on (a reload).
    if (room < 0 || room >= m_grid.rooms.size() || step < 0 || step >= m_grid.steps.size())
        return;
    const int room_width = cellRect(room, step).width();
    const int maximum = std::max(0, cellContentWidth(room, step) - room_width);
    const int offset = std::clamp(cellOffset(room, step) + delta, 0, maximum);
    m_offsets.insert(cellKey(room, step), offset);
    viewport()->update();
}

QRect PlanningDeparturesView::thumbBand(int room, int step) const
{
    const QRect cell = cellRect(room, step);
    const int top = cell.top() + kAvailabilityHeight + 2 + booking_card::kDepartureHeight;
    return QRect(cell.left() + 6, top, cell.width() - 12, cell.bottom() + 1 - top);
}

QRect PlanningDeparturesView::thumbRect(int room, int step) const
{
    const QRect band = thumbBand(room, step);
    const int width = cellRect(room, step).width();
    const int content = cellContentWidth(room, step);
    if (content <= width)
        return QRect(band.left(), band.top() + 4, band.width(), kThumbHeight);
    // The share in view, and where it is.
    const int thumb = std::max(20, band.width() * width / content);
    const int x = (band.width() - thumb) * cellOffset(room, step) / std::max(1, content - width);
    return QRect(band.left() + x, band.top() + 4, thumb, kThumbHeight);
}

std::optional<ui::SidewaysRow> PlanningDeparturesView::sidewaysRowAt(QPoint viewportPoint)
{
    if (loading())
        return std::nullopt;
    const QPoint point = viewportPoint + QPoint(0, verticalScrollBar()->value());
    const int step = point.y() / kRowHeight;
    if (point.y() < 0 || step >= m_grid.steps.size())
        return std::nullopt;
    for (int room = 0; room < m_grid.rooms.size(); ++room) {
        const QRect cell = cellRect(room, step);
        if (!cell.contains(point))
            continue;
        const QPoint scrolled(0, -verticalScrollBar()->value());
        return ui::SidewaysRow{
            .offset = cellOffset(room, step),
            .maximum = std::max(0, cellContentWidth(room, step) - cell.width()),
            .thumbBand = thumbBand(room, step).translated(scrolled),
            .thumb = thumbRect(room, step).width(),
            .scrollTo = [this, room, step](int offset) { scrollCell(room, step, offset - cellOffset(room, step)); },
        };
    }
    return std::nullopt;
}

int PlanningDeparturesView::headerPointSize(int room) const
{
    if (room < 0 || room >= m_grid.rooms.size())
        return 20;
    if (m_headerSizes.size() != m_grid.rooms.size())
        m_headerSizes = QList<int>(m_grid.rooms.size(), 0);
    if (m_headerSizes.at(room) > 0)
        return m_headerSizes.at(room);
    const QString name = jsonToText(m_grid.rooms.at(room).value(u"name"));
    const int available = std::max(1, int(columnWidth()) - 8);
    int size = 20;
    for (; size > 6; --size) {
        QFont font = theme::font(10);
        font.setPointSize(size);
        if (QFontMetrics(font).horizontalAdvance(name) <= available)
            break;
    }
    m_headerSizes[room] = size;
    return size;
}

const BookingCardFacts& PlanningDeparturesView::factsOf(const QJsonObject& booking) const
{
    const QString id = booking.value(u"_id").toString();
    auto it = m_facts.find(id);
    if (it == m_facts.end()) {
        const QDateTime dayStart = parisMidnight(m_shownDay.toTimeZone(parisZone()).date());
        it = m_facts.insert(id, bookingCardFacts(booking, m_sources, dayStart));
    }
    return *it;
}

void PlanningDeparturesView::paintHeader(QPainter& painter, int width)
{
    painter.fillRect(QRect(0, 0, width, kHeaderHeight), theme::color(tw_colors::grey900));
    painter.setPen(theme::color(tw_colors::grey700));
    painter.drawLine(0, kHeaderHeight - 1, width, kHeaderHeight - 1);
    if (loading())
        return;
    for (int r = 0; r < m_grid.rooms.size(); ++r) {
        const QRect cell = cellRect(r, 0);
        QFont font = theme::font(10);
        font.setPointSize(headerPointSize(r));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(cell.left(), 0, cell.width(), kHeaderHeight), Qt::AlignCenter,
                         jsonToText(m_grid.rooms.at(r).value(u"name")));
    }
}

void PlanningDeparturesView::paintCell(QPainter& painter, int room, int step, const QRect& cell)
{
    const DepartureCell& data = m_grid.cell(room, step);
    painter.setPen(theme::color(tw_colors::grey800));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    if (!data.availability.isEmpty()) {
        painter.setPen(theme::color(app_colors::whiteOpacity75));
        painter.setFont(theme::font(13));
        painter.drawText(QRect(cell.left() + 6, cell.top() + 2, cell.width() - 12, kAvailabilityHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, data.availability);
    }
    if (data.bookings.isEmpty())
        return;
    painter.save();
    painter.setClipRect(cell.adjusted(1, 0, -1, 0), Qt::IntersectClip);
    const QList<QJsonObject>& bookings = m_grid.roomBookings.at(room);
    for (int i = 0; i < data.bookings.size(); ++i) {
        const QRect card = cardRect(room, step, i);
        if (card.right() < cell.left() || card.left() > cell.right())
            continue;
        // The card's painter leaves its rounded clip behind.
        painter.save();
        paintDepartureCard(painter, card, factsOf(bookings.at(data.bookings.at(i))));
        painter.restore();
    }
    // The thumb is always shown.
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme::color(tw_colors::grey600));
    painter.drawRoundedRect(thumbRect(room, step), 2, 2);
    painter.restore();
}

void PlanningDeparturesView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (loading())
        return;
    const int offset = verticalScrollBar()->value();
    const int steps = int(m_grid.steps.size());
    if (steps == 0)
        return;
    const int firstStep = std::clamp(offset / kRowHeight, 0, steps - 1);
    const int lastStep = std::clamp((offset + viewport()->height()) / kRowHeight, 0, steps - 1);
    painter.translate(0, -offset);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int s = firstStep; s <= lastStep; ++s) {
        const DepartureStep& step = m_grid.steps.at(s);
        const QRect time(0, s * kRowHeight, kTimeWidth, kRowHeight);
        if (step.current) {
            painter.setPen(QPen(theme::color(app_colors::primary), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(time).adjusted(1, 1, -1, -1));
        } else {
            painter.setPen(theme::color(tw_colors::grey700));
            painter.drawLine(time.bottomLeft(), time.bottomRight());
            painter.drawLine(time.topRight(), time.bottomRight());
            painter.drawLine(time.topLeft(), time.bottomLeft());
        }
        painter.setPen(Qt::white);
        painter.setFont(theme::font(16, QFont::DemiBold));
        painter.drawText(QRect(0, time.top() + 12, kTimeWidth, 28), Qt::AlignCenter, step.label);
        const QRect plus = plusRect(s);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::color(tw_colors::grey700));
        painter.drawRoundedRect(plus, 4, 4);
        painter.setPen(Qt::white);
        painter.setFont(theme::iconFont(12));
        painter.drawText(plus, Qt::AlignCenter, app_icons::glyph(icons::plus));
        for (int r = 0; r < m_grid.rooms.size(); ++r)
            paintCell(painter, r, s, cellRect(r, s));
    }
}

void PlanningDeparturesView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_spinner->setGeometry(rect());
    std::fill(m_headerSizes.begin(), m_headerSizes.end(), 0);
    layoutContent();
}

// Taken, so that the release comes back here.
void PlanningDeparturesView::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PlanningDeparturesView::mouseReleaseEvent(QMouseEvent* event)
{
    if (loading())
        return;
    const QPoint point = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
    const int step = point.y() / kRowHeight;
    if (point.y() < 0 || step >= m_grid.steps.size())
        return;
    if (plusRect(step).contains(point)) {
        requestStep(step);
        return;
    }
    for (int r = 0; r < m_grid.rooms.size(); ++r) {
        if (!cellRect(r, step).contains(point))
            continue;
        const DepartureCell& cell = m_grid.cell(r, step);
        for (int i = 0; i < cell.bookings.size(); ++i)
            if (cardRect(r, step, i).contains(point) && m_tap) {
                const QJsonObject booking = m_grid.roomBookings.at(r).at(cell.bookings.at(i));
                m_tap(QJsonObject{{u"booking"_s, booking},
                                  {u"startTime"_s, wallText(parisWallOf(booking.value(u"start").toString()))}});
                return;
            }
    }
}

void PlanningDeparturesView::requestStep(int step)
{
    if (m_busy || step < 0 || step >= m_grid.steps.size())
        return;
    m_busy = true;
    const QPointer<PlanningDeparturesView> guard(this);
    std::function<void()> done = [guard] {
        if (guard)
            guard->m_busy = false;
    };
    fireAndForget(stepAvailability(guard, m_grid.steps.at(step), std::move(done)), "step availability");
}
