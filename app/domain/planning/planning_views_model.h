#pragma once
// The large planning's timeline, departures and attendance views without widgets: what each request
// sends, how its answer is read, and what the views draw (groups and their scroll target, steps, cells,
// availability lines, the chart's points). Times here are Paris wall-clock times held as date-times
// in UTC terms without an offset, so the device's own zone and the clock changes never move a step.

#include "domain/stores/bookings_model.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

// The Paris wall-clock time of an instant, and of a date-time text: one with an offset is that
// instant in Paris, one without is taken as Paris wall-clock time as it stands (whatever the device's
// zone); an invalid date-time for a text that is none.
QDateTime parisWall(const QDateTime& instant);
QDateTime parisWallOf(const QString& text);
// The wall-clock time as the server reads a local date-time: "yyyy-MM-dd HH:mm:ss.zzz".
QString wallText(const QDateTime& wall);

// ---- timeline ----

// Cards per row from "posDefaultCalendarTimelineCardByRow": absent (or no whole number above 0) 1,
// 0 stands for 3.
int timelineCardsPerRow(const QJsonValue& setting);

struct TimelineGroup
{
    QString label;
    QDateTime start; // wall clock, to the minute
    bool nextDay = false;
    QList<QJsonObject> bookings; // in start order
    // Rows of cards as drawn: a part row counts.
    int rows(int perRow) const;
};

struct TimelineDay
{
    QList<TimelineGroup> groups; // in order of first appearance
    int current = -1;            // the last group already started when the shown day is today
    QDateTime dayEnd;            // the end of the shown day (wall clock), handed to the cards
    QString currentLabel() const { return current >= 0 ? groups.at(current).label : QString(); }
};

// The label of a start: "jm" in Paris, plus " - " and "planning.next_day" after the shown day's end.
QString timelineLabel(const QDateTime& startWall, const QDateTime& dayEndWall);
// The bookings sorted by "start" (unreadable starts last, in answer order), grouped by label; the
// current group only when `shownDay` is `now`'s Paris day.
TimelineDay buildTimeline(const QJsonArray& bookings, QDate shownDay, const QDateTime& now, int perRow);

// Vertical places of the timeline: a label line, then the group's rows, then a gap.
struct TimelineMetrics
{
    int top = 12;
    int labelHeight = 34;
    int rowHeight = 160; // a card of 150 and 10 under it
    int groupGap = 14;
};
// The top of each group's label, and the whole height as the last entry.
QList<int> timelineGroupTops(const TimelineDay& day, int perRow, const TimelineMetrics& metrics);

// ---- departures ----

// The step length from "posDefaultCalendarDepartureInterval": a whole number of minutes of 1 or more,
// 15 for anything else (absent, 0, negative, a fraction or a text).
int departureIntervalMinutes(const QJsonValue& setting);

struct DepartureStep
{
    QDateTime start; // wall clock
    QDateTime next;
    QString label; // "HH:mm"
    bool current = false;
};
// Steps from `firstHour`:00 of `day` while they start before `lastHour`:00 (24 is the next midnight);
// a step is current when `nowWall` is in [start, next).
QList<DepartureStep> departureSteps(QDate day, int firstHour, int lastHour, int minutes, const QDateTime& nowWall);

// A room is shown when its "_id" is a selected room or its "premise" a selected premise.
bool canShowRoom(const QJsonObject& room, const StoreSelection& premises, const StoreSelection& rooms);

struct DepartureEvent
{
    QDateTime start; // wall clock
    int players = 0;
    int capacity = 0;
};

// The two answers of a departures load read once.
struct DeparturesDay
{
    int firstHour = 8;
    int lastHour = 24;
    QHash<QString, QList<DepartureEvent>> eventsByRoom;
    QHash<QString, QList<QJsonObject>> bookingsByRoom; // in answer order
    QHash<QString, QList<QDateTime>> bookingStarts;    // beside bookingsByRoom: each start, wall clock
};
// A failed planning answer gives hours 8 to 24 and no events (empty availability lines); a missing
// bound is 8 or 24; a failed listing gives no bookings.
DeparturesDay parseDepartures(const std::optional<QJsonValue>& planning, const std::optional<QJsonArray>& bookings);

// "booked / capacity" of a room's events starting in [start, next); the empty text when the room has
// no event at all.
QString availabilityTitle(const QList<DepartureEvent>* events, const DepartureStep& step);

struct DepartureCell
{
    QString availability;
    QList<int> bookings; // indexes into the room's bookings, in answer order
};

struct DepartureGrid
{
    QList<QJsonObject> rooms; // shown, in the rooms box's order
    QList<QList<QJsonObject>> roomBookings;
    QList<DepartureStep> steps;
    QList<DepartureCell> cells; // room-major: cells[room * steps.size() + step]
    int currentStep = -1;
    const DepartureCell& cell(int room, int step) const { return cells.at(room * int(steps.size()) + step); }
};
DepartureGrid buildDepartureGrid(const DeparturesDay& day, const QJsonArray& rooms, const StoreSelection& premises,
                                 const StoreSelection& selectedRooms, QDate shownDay, int minutes,
                                 const QDateTime& nowWall);

// The planning's body and the listing's query of a departures load.
QJsonObject departuresPlanningBody(QDate day, const StoreSelection& premises, const StoreSelection& rooms);
// Both requests at once; the day read when both are in. Nothing when either failed or its list is not
// a list (reported once): the view keeps the day it shows.
QCoro::Task<std::optional<DeparturesDay>> loadDeparturesDay(QDate day, StoreSelection premises, StoreSelection rooms);

// ---- availability of a step ----

// GET "/pos/bookings/availability"'s query for a step: "date" its start as wall-clock text,
// "slotDisabledDetails" true, "viewDuration" 1.
QJsonObject stepAvailabilityQuery(const DepartureStep& step);
// The slots of the answer's "results" starting in [start, next), in answer order.
QJsonArray slotsInStep(const QJsonArray& results, const DepartureStep& step);
// The slots starting in the step, asked of the server; nothing when it did not answer, refused (its
// "error" in the red banner) or gave results that are not a list (reported once).
QCoro::Task<std::optional<QJsonArray>> loadStepSlots(DepartureStep step);

struct RoomSlots
{
    QString roomId;
    QList<QJsonObject> slotList;
};
// The slots grouped by "roomId" in order of first slot; a slot without a room id is left out.
QList<RoomSlots> groupAvailabilities(const QJsonArray& availabilities);
// Whether a slot button shows its fill: neither "private" nor "booked" is true (absent is false).
bool slotShowsTitle(const QJsonObject& slot);
// A tile's heading: the room's name, the empty text for a room the box does not hold.
QString availabilityRoomName(const QString& roomId);
// The chosen slot as the empty-slot dialog reads it: a copy with "room" its "roomId" and "_id" its
// "slotId".
QJsonObject chosenSlot(QJsonObject slot);
// The empty-slot dialog's map: "startTime" and "endTime" the slot's bounds as wall-clock texts, "slot".
QJsonObject departureSlotPayload(const QJsonObject& slot);

// ---- attendance ----

struct AttendancePoint
{
    QDateTime start; // wall clock
    int maxPlayers = 0;
    int players = 0;
};
struct Attendance
{
    QList<AttendancePoint> points;
    double maxPeriodPlayers = 0;
};
// {"start", "end"}: the shown day's full Paris wall-clock text, time of day included.
QJsonObject attendanceBody(const QDateTime& shownDay);
// "datas" in order (an entry whose "start" is no date-time left out, missing counts 0) and
// "maxPeriodPlayers" (0 when absent); a failed request gives nothing and a top of 0.
Attendance parseAttendance(const std::optional<QJsonValue>& answer);
// Nothing when the request failed or "datas" is not a list (reported once): the chart stays.
QCoro::Task<std::optional<Attendance>> loadAttendance(QDateTime shownDay);
// The step between the value axis' labels: 1, unless labels `plotHeight` pixels high over a top of `top`
// would stand closer than a label's height; then the smallest of 2, 5, 10, 20, 50… that leaves room.
int attendanceLabelStep(double top, double plotHeight);
