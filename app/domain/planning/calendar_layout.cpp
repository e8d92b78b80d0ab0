#include "domain/planning/calendar_layout.h"

#include "core/json_path.h"
#include "core/numbers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

// A whole number of pixels (a number without fraction, or a text of one, read by numberOf); nothing
// otherwise.
std::optional<int> wholeNumber(const QJsonValue& value)
{
    const std::optional<double> number = numberOf(value);
    if (number && *number == std::floor(*number) && std::abs(*number) < 1e6)
        return int(*number);
    return std::nullopt;
}

bool isSelected(const StoreSelection& selection, const QString& id)
{
    for (const auto& [key, selected] : selection)
        if (key == id)
            return selected;
    return false;
}

} // namespace

QList<CalendarResource> calendarResources(const QJsonArray& rooms, const StoreSelection& selectedPremises,
                                          const StoreSelection& selectedRooms)
{
    const bool anyPremise =
        std::any_of(selectedPremises.begin(), selectedPremises.end(), [](const auto& entry) { return entry.second; });
    QList<CalendarResource> out;
    for (const QJsonValue& room : rooms) {
        const QString id = jsonToText(getIn(room, u"_id"));
        if (anyPremise && !isSelected(selectedRooms, id))
            continue;
        QString name = jsonToText(getIn(room, u"pos_display_name"));
        if (name.isEmpty())
            name = jsonToText(getIn(room, u"name"));
        out.append({id, name, convertToColorFromHex(jsonToText(getIn(room, u"color", u"#000000"_s)))});
    }
    return out;
}

CalendarSettings calendarSettingsFrom(const QJsonValue& hourWidth, const QJsonValue& hourHeight,
                                      const QJsonValue& tileHeight, const QJsonValue& roomColumn)
{
    CalendarSettings out;
    out.hourWidth = wholeNumber(hourWidth).value_or(out.hourWidth);
    out.hourHeight = wholeNumber(hourHeight).value_or(out.hourHeight);
    out.tileHeight = wholeNumber(tileHeight).value_or(out.tileHeight);
    out.roomColumn = wholeNumber(roomColumn).value_or(out.roomColumn);
    return out;
}

CalendarLayout::CalendarLayout(Axis axis, CalendarSettings settings) : m_axis(axis), m_settings(settings) {}

double CalendarLayout::hourOf(const QDateTime& wallClock) const
{
    const qint64 days = m_day.daysTo(wallClock.date());
    const QTime time = wallClock.time();
    return double(days) * 24 + time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
}

void CalendarLayout::setDay(QDate shownDay, const PlanningDay& day, QList<CalendarResource> resources)
{
    m_day = shownDay;
    m_startHour = day.startHour;
    m_endHour = day.endHour;
    m_resources = m_axis == Axis::Vertical ? QList<CalendarResource>() : std::move(resources);
    const int rowCount = m_axis == Axis::Vertical ? 1 : int(m_resources.size());

    std::unordered_map<std::u16string, int> rowOf;
    for (int r = 0; r < int(m_resources.size()); ++r)
        rowOf.emplace(m_resources[r].id.toStdU16String(), r);

    const int count = int(day.events.size());
    m_spans.assign(count, Span());
    for (int i = 0; i < count; ++i) {
        const CalendarEvent& event = day.events[i];
        Span& span = m_spans[i];
        if (m_axis == Axis::Vertical) {
            span.row = 0;
        } else {
            const auto found = rowOf.find(event.roomId.toStdU16String());
            span.row = found == rowOf.end() ? -1 : found->second;
        }
        if (!event.start.isValid() || !event.end.isValid()) {
            span.row = -1;
            continue;
        }
        span.from = std::max(hourOf(event.start), double(m_startHour));
        span.to = std::min(hourOf(event.end), double(m_endHour));
        if (span.to <= span.from)
            span.row = -1; // outside the hours shown
    }

    // Lanes: per row, events in start order; a run of overlapping events shares the row in as many
    // lanes as it needs at most at once.
    m_lane.assign(count, 0);
    m_laneCount.assign(count, 1);
    std::vector<std::vector<int>> byRow(rowCount);
    for (int i = 0; i < count; ++i)
        if (m_spans[i].row >= 0)
            byRow[m_spans[i].row].push_back(i);
    for (std::vector<int>& row : byRow) {
        std::stable_sort(row.begin(), row.end(), [this](int a, int b) { return m_spans[a].from < m_spans[b].from; });
        std::vector<double> laneEnds;
        std::vector<int> cluster;
        double clusterEnd = -1;
        auto closeCluster = [&] {
            for (int member : cluster)
                m_laneCount[member] = int(laneEnds.size());
            cluster.clear();
            laneEnds.clear();
        };
        for (int i : row) {
            if (!cluster.empty() && m_spans[i].from >= clusterEnd)
                closeCluster();
            int lane = 0;
            while (lane < int(laneEnds.size()) && laneEnds[lane] > m_spans[i].from)
                ++lane;
            if (lane == int(laneEnds.size()))
                laneEnds.push_back(m_spans[i].to);
            else
                laneEnds[lane] = m_spans[i].to;
            m_lane[i] = lane;
            cluster.push_back(i);
            clusterEnd = cluster.size() == 1 ? m_spans[i].to : std::max(clusterEnd, m_spans[i].to);
        }
        closeCluster();
    }
    m_rowTiles.assign(rowCount, {});
    for (int r = 0; r < rowCount; ++r)
        m_rowTiles[r] = byRow[r];
    relayout();
}

void CalendarLayout::setViewport(QSizeF size)
{
    m_viewport = size;
    relayout();
}

double CalendarLayout::timeOrigin() const { return m_axis == Axis::Vertical ? 0.0 : double(m_settings.roomColumn); }

QSizeF CalendarLayout::contentSize() const
{
    const double hours = m_endHour - m_startHour;
    if (m_axis == Axis::Vertical)
        return {m_viewport.width(), hours * m_hourExtent};
    return {timeOrigin() + hours * m_hourExtent, kHeaderHeight + m_resources.size() * m_rowExtent};
}

void CalendarLayout::relayout()
{
    const double hours = std::max(1, m_endHour - m_startHour);
    if (m_axis == Axis::Vertical) {
        m_hourExtent = kPhoneHourHeight;
        m_rowExtent = std::max(0.0, m_viewport.width() - kPhoneGutter);
    } else {
        m_hourExtent = m_settings.hourWidth > 0 ? m_settings.hourWidth
                                                : std::max(1.0, (m_viewport.width() - timeOrigin()) / hours);
        const double natural = m_settings.tileHeight + 2 * kRowPadding;
        const int rows = std::max<qsizetype>(1, m_resources.size());
        if (m_settings.hourHeight > 0)
            m_rowExtent = std::max<double>(m_settings.hourHeight, natural);
        else
            m_rowExtent = std::max(natural, (m_viewport.height() - kHeaderHeight) / rows);
    }
    m_tiles.clear();
    m_tiles.reserve(m_spans.size());
    m_rowLongest.assign(m_rowTiles.size(), 0);
    std::vector<int> tileOf(m_spans.size(), -1);
    for (int i = 0; i < int(m_spans.size()); ++i) {
        const Span& span = m_spans[i];
        if (span.row < 0)
            continue;
        const double along = (span.from - m_startHour) * m_hourExtent;
        const double length = std::max(2.0, (span.to - span.from) * m_hourExtent);
        const int lanes = m_laneCount[i];
        QRectF rect;
        if (m_axis == Axis::Vertical) {
            const double laneWidth = m_rowExtent / lanes;
            rect = QRectF(kPhoneGutter + m_lane[i] * laneWidth + 1, along + 1, laneWidth - 2, length - 2);
        } else {
            const double laneHeight = m_settings.tileHeight / double(lanes);
            const double top = kHeaderHeight + span.row * m_rowExtent + kRowPadding + m_lane[i] * laneHeight;
            rect = QRectF(timeOrigin() + along + 1, top, length - 2, laneHeight - 1);
        }
        tileOf[i] = int(m_tiles.size());
        m_tiles.push_back({i, rect, m_lane[i], lanes});
        m_rowLongest[span.row] = std::max(m_rowLongest[span.row], length);
    }
    // The rows' look-up lists name tiles, sorted by start along the time axis.
    m_rowTileIndex.assign(m_rowTiles.size(), {});
    for (int r = 0; r < int(m_rowTiles.size()); ++r) {
        for (int event : m_rowTiles[r])
            if (tileOf[event] >= 0)
                m_rowTileIndex[r].push_back(tileOf[event]);
    }
}

QRectF CalendarLayout::rowRect(int row) const
{
    const QSizeF size = contentSize();
    if (m_axis == Axis::Vertical)
        return {kPhoneGutter, 0, m_rowExtent, size.height()};
    return {0, kHeaderHeight + row * m_rowExtent, size.width(), m_rowExtent};
}

std::vector<int> CalendarLayout::visibleTiles(const QRectF& area) const
{
    std::vector<int> out;
    const bool vertical = m_axis == Axis::Vertical;
    const double from = vertical ? area.top() : area.left();
    const double to = vertical ? area.bottom() : area.right();
    for (int r = 0; r < int(m_rowTileIndex.size()); ++r) {
        if (!vertical && !rowRect(r).intersects(area))
            continue;
        const std::vector<int>& row = m_rowTileIndex[r];
        const double earliest = from - m_rowLongest[r];
        auto it = std::lower_bound(row.begin(), row.end(), earliest, [&](int tile, double value) {
            const QRectF& rect = m_tiles[tile].rect;
            return (vertical ? rect.top() : rect.left()) < value;
        });
        for (; it != row.end(); ++it) {
            const QRectF& rect = m_tiles[*it].rect;
            if ((vertical ? rect.top() : rect.left()) > to)
                break;
            if (rect.intersects(area))
                out.push_back(*it);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<int> CalendarLayout::eventAt(const QPointF& point) const
{
    const std::vector<int> near = visibleTiles(QRectF(point, QSizeF(0.5, 0.5)));
    for (int tile : near)
        if (m_tiles[tile].rect.contains(point))
            return m_tiles[tile].event;
    return std::nullopt;
}

std::optional<double> CalendarLayout::timePosition(const QDateTime& wallClock) const
{
    const double hour = hourOf(wallClock);
    if (hour < m_startHour || hour > m_endHour)
        return std::nullopt;
    return timeOrigin() + (hour - m_startHour) * m_hourExtent;
}
