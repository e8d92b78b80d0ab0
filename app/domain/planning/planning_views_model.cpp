#include "domain/planning/planning_views_model.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/ui_services.h"
#include "domain/lookups.h"
#include "domain/planning/booking_listing.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/planning.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using namespace Qt::StringLiterals;

namespace {

bool isSelected(const StoreSelection& selection, const QString& id)
{
    if (id.isEmpty())
        return false;
    for (const auto& [key, selected] : selection)
        if (selected && key == id)
            return true;
    return false;
}

// A whole JSON number of 1 or more, else nothing: a setting's text is not taken.
std::optional<int> positiveWhole(const QJsonValue& value)
{
    const std::optional<double> number = value.isDouble() ? numberOf(value) : std::nullopt;
    if (!number || *number < 1 || *number != std::floor(*number) || *number > 24 * 60)
        return std::nullopt;
    return int(*number);
}

QDateTime wallAt(QDate day, int hour) { return QDateTime(day, QTime(0, 0), Qt::UTC).addSecs(qint64(hour) * 3600); }

int whole(const QJsonValue& record, QStringView path) { return int(countOf(getIn(record, path, QJsonValue()), 0)); }

} // namespace

QDateTime parisWall(const QDateTime& instant)
{
    const QDateTime paris = instant.toTimeZone(parisZone());
    return QDateTime(paris.date(), paris.time(), Qt::UTC);
}

namespace {

// The plain form the planning's answers use, "yyyy-MM-ddTHH:mm" (or a space for the T) with optional
// ":ss" and ".zzz" and nothing after, read by hand as wall-clock time held in UTC; nothing for any
// other text (an offset, a "Z", a value out of range), which the full reader takes. A departures day
// reads thousands of these, and the general date-time reader is the larger part of its cost.
std::optional<QDateTime> plainWallClock(QStringView text)
{
    const qsizetype size = text.size();
    if ((size != 16 && size != 19 && size != 23) || text.at(4) != u'-' || text.at(7) != u'-'
        || (text.at(10) != u'T' && text.at(10) != u' ') || text.at(13) != u':')
        return std::nullopt;
    if (size >= 19 && text.at(16) != u':')
        return std::nullopt;
    if (size == 23 && text.at(19) != u'.')
        return std::nullopt;
    bool digits = true;
    auto number = [&](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                digits = false;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), size >= 19 ? number(17, 2) : 0, size == 23 ? number(20, 3) : 0);
    if (!digits || !date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QDateTime parisWallOf(const QString& text)
{
    if (const std::optional<QDateTime> plain = plainWallClock(QStringView(text).trimmed()))
        return *plain;
    QString trimmed = text.trimmed();
    if (trimmed.size() > 10 && trimmed.at(10) == u' ')
        trimmed[10] = u'T';
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid())
        return {};
    // A text without an offset is already the venue's wall clock (the planning's events): it is read
    // as it stands, never through the device's own zone.
    if (parsed.timeSpec() == Qt::LocalTime)
        return QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    return parisWall(parsed);
}

QString wallText(const QDateTime& wall) { return wall.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s); }

// ---- timeline ----

int timelineCardsPerRow(const QJsonValue& setting)
{
    if (setting.isDouble() && setting.toDouble() == 0)
        return 3;
    return positiveWhole(setting).value_or(1);
}

int TimelineGroup::rows(int perRow) const
{
    const int per = std::max(1, perRow);
    return std::max(1, int((bookings.size() + per - 1) / per));
}

QString timelineLabel(const QDateTime& startWall, const QDateTime& dayEndWall)
{
    // The wall-clock time shown is the Paris one: format it as Paris time, whatever the device's zone.
    const QDateTime paris(startWall.date(), startWall.time(), parisZone());
    QString label = formatSkeleton(paris, u"jm");
    if (startWall > dayEndWall)
        label += u" - "_s + i18n(u"planning.next_day"_s);
    return label;
}

TimelineDay buildTimeline(const QJsonArray& bookings, QDate shownDay, const QDateTime& now, int perRow)
{
    Q_UNUSED(perRow);
    TimelineDay day;
    day.dayEnd = wallAt(shownDay.addDays(1), 0);
    struct Entry
    {
        QDateTime start;
        QJsonObject booking;
    };
    QList<Entry> entries;
    entries.reserve(bookings.size());
    for (const QJsonValue& booking : bookings) {
        const QJsonObject record = booking.toObject();
        entries.append({parisWallOf(record.value(u"start").toString()), record});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.start.isValid() != b.start.isValid())
            return a.start.isValid();
        return a.start < b.start;
    });
    QHash<QString, int> byLabel;
    for (const Entry& entry : entries) {
        const QDateTime minute =
            entry.start.isValid()
                ? entry.start.addSecs(-entry.start.time().second()).addMSecs(-entry.start.time().msec())
                : QDateTime();
        const QString label = minute.isValid() ? timelineLabel(minute, day.dayEnd) : QString();
        auto it = byLabel.constFind(label);
        if (it == byLabel.constEnd()) {
            it = byLabel.insert(label, int(day.groups.size()));
            day.groups.append({label, minute, minute.isValid() && minute > day.dayEnd, {}});
        }
        day.groups[*it].bookings.append(entry.booking);
    }
    const QDateTime nowWall = parisWall(now);
    if (nowWall.date() != shownDay)
        return day;
    const QDateTime nowMinute = nowWall.addSecs(-nowWall.time().second()).addMSecs(-nowWall.time().msec());
    for (int i = 0; i < day.groups.size(); ++i) {
        const TimelineGroup& group = day.groups.at(i);
        if (group.start.isValid() && !group.nextDay && group.start <= nowMinute)
            day.current = i;
    }
    return day;
}

QList<int> timelineGroupTops(const TimelineDay& day, int perRow, const TimelineMetrics& metrics)
{
    QList<int> tops;
    tops.reserve(day.groups.size() + 1);
    int y = metrics.top;
    for (const TimelineGroup& group : day.groups) {
        tops.append(y);
        y += metrics.labelHeight + group.rows(perRow) * metrics.rowHeight + metrics.groupGap;
    }
    tops.append(y);
    return tops;
}

// ---- departures ----

int departureIntervalMinutes(const QJsonValue& setting) { return positiveWhole(setting).value_or(15); }

QList<DepartureStep> departureSteps(QDate day, int firstHour, int lastHour, int minutes, const QDateTime& nowWall)
{
    QList<DepartureStep> steps;
    const int length = std::max(1, minutes);
    const QDateTime end = wallAt(day, std::clamp(lastHour, 0, 24));
    QDateTime start = wallAt(day, std::clamp(firstHour, 0, 24));
    if (end > start)
        steps.reserve(int(start.secsTo(end) / (60 * length)) + 1);
    while (start < end) {
        DepartureStep step;
        step.start = start;
        step.next = start.addSecs(qint64(length) * 60);
        step.label = start.toString(u"HH:mm"_s);
        step.current = nowWall.isValid() && step.start <= nowWall && nowWall < step.next;
        steps.append(step);
        start = step.next;
    }
    return steps;
}

bool canShowRoom(const QJsonObject& room, const StoreSelection& premises, const StoreSelection& rooms)
{
    return isSelected(rooms, jsonToText(room.value(u"_id")))
           || isSelected(premises, jsonToText(room.value(u"premise")));
}

DeparturesDay parseDepartures(const std::optional<QJsonValue>& planning, const std::optional<QJsonArray>& bookings)
{
    DeparturesDay day;
    if (planning) {
        const QString minTime = jsonToText(getIn(*planning, u"minTime"));
        const QString maxTime = jsonToText(getIn(*planning, u"maxTime"));
        day.firstHour = int(parseCalendarTime(minTime, u"start"_s).value_or(8));
        day.lastHour = int(parseCalendarTime(maxTime, u"end"_s).value_or(24));
        for (const QJsonValue& value : getIn(*planning, u"eventsData", QJsonArray()).toArray()) {
            const QJsonObject event = value.toObject();
            const QString roomId = jsonToText(event.value(u"roomId"));
            if (roomId.isEmpty())
                continue;
            day.eventsByRoom[roomId].append({parisWallOf(event.value(u"start").toString()), whole(event, u"nbPlayers"),
                                             whole(event, u"slot.maximum_players")});
        }
    }
    if (bookings)
        for (const QJsonValue& value : *bookings) {
            const QJsonObject booking = value.toObject();
            const QString roomId = jsonToText(getIn(booking, u"room._id"));
            if (roomId.isEmpty())
                continue;
            day.bookingsByRoom[roomId].append(booking);
            day.bookingStarts[roomId].append(parisWallOf(booking.value(u"start").toString()));
        }
    return day;
}

QString availabilityTitle(const QList<DepartureEvent>* events, const DepartureStep& step)
{
    if (!events || events->isEmpty())
        return QString();
    int players = 0;
    int capacity = 0;
    for (const DepartureEvent& event : *events)
        if (event.start.isValid() && step.start <= event.start && event.start < step.next) {
            players += event.players;
            capacity += event.capacity;
        }
    return QString::number(players) + u" / "_s + QString::number(capacity);
}

DepartureGrid buildDepartureGrid(const DeparturesDay& day, const QJsonArray& rooms, const StoreSelection& premises,
                                 const StoreSelection& selectedRooms, QDate shownDay, int minutes,
                                 const QDateTime& nowWall)
{
    DepartureGrid grid;
    grid.steps = departureSteps(shownDay, day.firstHour, day.lastHour, minutes, nowWall);
    for (int i = 0; i < grid.steps.size(); ++i)
        if (grid.steps.at(i).current)
            grid.currentStep = i;
    for (const QJsonValue& value : rooms) {
        const QJsonObject room = value.toObject();
        if (canShowRoom(room, premises, selectedRooms))
            grid.rooms.append(room);
    }
    const int stepCount = int(grid.steps.size());
    grid.cells.resize(grid.rooms.size() * stepCount);
    grid.roomBookings.resize(grid.rooms.size());
    if (stepCount == 0)
        return grid;
    const QDateTime first = grid.steps.first().start;
    const qint64 length = grid.steps.first().start.secsTo(grid.steps.first().next);
    // The step holding a wall-clock time: steps are half-open and of one length, so it is a division.
    auto stepOf = [&](const QDateTime& when) {
        if (!when.isValid() || when < first)
            return -1;
        const qint64 index = first.secsTo(when) / length;
        return index < stepCount ? int(index) : -1;
    };
    for (int r = 0; r < grid.rooms.size(); ++r) {
        const QString roomId = jsonToText(grid.rooms.at(r).value(u"_id"));
        DepartureCell* cells = grid.cells.data() + r * stepCount;
        const auto events = day.eventsByRoom.constFind(roomId);
        if (events != day.eventsByRoom.constEnd() && !events->isEmpty()) {
            QList<int> players(stepCount, 0);
            QList<int> capacity(stepCount, 0);
            for (const DepartureEvent& event : *events) {
                const int step = stepOf(event.start);
                if (step < 0)
                    continue;
                players[step] += event.players;
                capacity[step] += event.capacity;
            }
            for (int s = 0; s < stepCount; ++s)
                cells[s].availability = QString::number(players.at(s)) + u" / "_s + QString::number(capacity.at(s));
        }
        const auto bookings = day.bookingsByRoom.constFind(roomId);
        if (bookings == day.bookingsByRoom.constEnd())
            continue;
        grid.roomBookings[r] = *bookings;
        const QList<QDateTime>& starts = day.bookingStarts.value(roomId);
        for (int b = 0; b < starts.size(); ++b) {
            const int step = stepOf(starts.at(b));
            if (step >= 0)
                cells[step].bookings.append(b);
        }
    }
    return grid;
}

QJsonObject departuresPlanningBody(QDate day, const StoreSelection& premises, const StoreSelection& rooms)
{
    const QString text = day.toString(u"yyyy-MM-dd"_s);
    return QJsonObject{{u"start"_s, text},
                       {u"end"_s, text},
                       {u"premises"_s, selectedIds(premises)},
                       {u"rooms"_s, selectedIds(rooms)}};
}

QCoro::Task<std::optional<DeparturesDay>> loadDeparturesDay(QDate day, StoreSelection premises, StoreSelection rooms)
{
    const QJsonObject body = departuresPlanningBody(day, premises, rooms);
    // Both are sent before either is awaited: the tasks start at once.
    QCoro::Task<std::optional<QJsonValue>> planning = postPlanning(body);
    QCoro::Task<std::optional<QJsonArray>> listing = loadBookingListing(day, premises, rooms);
    const std::optional<QJsonValue> planningAnswer = co_await std::move(planning);
    const std::optional<QJsonArray> bookings = co_await std::move(listing);
    // Half a day would show free steps that are booked.
    if (!bookings || !answerList(planningAnswer, u"eventsData", u"/planning/json"_s))
        co_return std::nullopt;
    co_return parseDepartures(planningAnswer, bookings);
}

// ---- availability of a step ----

QJsonObject stepAvailabilityQuery(const DepartureStep& step)
{
    return QJsonObject{{u"date"_s, wallText(step.start)}, {u"slotDisabledDetails"_s, true}, {u"viewDuration"_s, 1}};
}

QJsonArray slotsInStep(const QJsonArray& results, const DepartureStep& step)
{
    QJsonArray out;
    for (const QJsonValue& slot : results) {
        const QDateTime start = parisWallOf(getIn(slot, u"start").toString());
        if (start.isValid() && step.start <= start && start < step.next)
            out.append(slot);
    }
    return out;
}

QCoro::Task<std::optional<QJsonArray>> loadStepSlots(DepartureStep step)
{
    const QJsonObject query = stepAvailabilityQuery(step);
    const QString path = u"/pos/bookings/availability"_s;
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    const ServerAnswer read(answer);
    if (!read.accepted()) {
        if (read.arrived())
            alertBanner(read.error().isEmpty() ? read.banner() : read.error(), banner_colors::redAccent);
        co_return std::nullopt;
    }
    // Results that are not a list (reported once) would show a step without a free slot.
    const std::optional<QJsonArray> results = answerList(answer, u"results", path);
    if (!results)
        co_return std::nullopt;
    co_return slotsInStep(*results, step);
}

QList<RoomSlots> groupAvailabilities(const QJsonArray& availabilities)
{
    QList<RoomSlots> out;
    QHash<QString, int> index;
    for (const QJsonValue& value : availabilities) {
        const QJsonValue room = value.toObject().value(u"roomId");
        const QString roomId = room.isString() ? room.toString() : QString();
        if (roomId.isEmpty())
            continue;
        auto it = index.constFind(roomId);
        if (it == index.constEnd()) {
            it = index.insert(roomId, int(out.size()));
            out.append({roomId, {}});
        }
        out[*it].slotList.append(value.toObject());
    }
    return out;
}

bool slotShowsTitle(const QJsonObject& slot)
{
    return slot.value(u"private") != QJsonValue(true) && slot.value(u"booked") != QJsonValue(true);
}

QString availabilityRoomName(const QString& roomId) { return getRoomName(roomId).value_or(QString()); }

QJsonObject chosenSlot(QJsonObject slot)
{
    slot.insert(u"room"_s, slot.value(u"roomId"));
    slot.insert(u"_id"_s, slot.value(u"slotId"));
    return slot;
}

QJsonObject departureSlotPayload(const QJsonObject& slot)
{
    return QJsonObject{{u"startTime"_s, wallText(parisWallOf(slot.value(u"start").toString()))},
                       {u"endTime"_s, wallText(parisWallOf(slot.value(u"end").toString()))},
                       {u"slot"_s, slot}};
}

// ---- attendance ----

QJsonObject attendanceBody(const QDateTime& shownDay)
{
    const QString text = wallText(parisWall(shownDay));
    return QJsonObject{{u"start"_s, text}, {u"end"_s, text}};
}

Attendance parseAttendance(const std::optional<QJsonValue>& answer)
{
    Attendance out;
    if (!answer)
        return out;
    for (const QJsonValue& entry : getIn(*answer, u"datas", QJsonArray()).toArray()) {
        const QDateTime start = parisWallOf(getIn(entry, u"start").toString());
        if (!start.isValid())
            continue;
        out.points.append({start, whole(entry, u"maxPlayers"), whole(entry, u"nbPlayers")});
    }
    out.maxPeriodPlayers = getInNumber(*answer, u"maxPeriodPlayers", 0);
    return out;
}

int attendanceLabelStep(double top, double plotHeight)
{
    constexpr double kLabelRoom = 24; // pixels a label of the axis needs
    if (top <= 0 || plotHeight <= 0)
        return 1;
    int step = 1;
    for (int decade = 1; plotHeight * step / top < kLabelRoom && step < top; decade *= 10) {
        for (int factor : {1, 2, 5}) {
            step = factor * decade;
            if (plotHeight * step / top >= kLabelRoom)
                break;
        }
        if (plotHeight * step / top < kLabelRoom)
            step = 10 * decade;
    }
    return step;
}

QCoro::Task<std::optional<Attendance>> loadAttendance(QDateTime shownDay)
{
    const QString path = u"/statistics/attendance"_s;
    const std::optional<QJsonValue> answer = co_await baseApi().readByPost(path, attendanceBody(shownDay));
    if (!answerList(answer, u"datas", path))
        co_return std::nullopt;
    co_return parseAttendance(answer);
}
