#pragma once
// The look of planning events and the planning's own requests. An event's "className" holds one or
// more markers ("booked-event unpaid-event"); a marker counts when the text contains it anywhere.
// Colours, glyph choices and numbers live here; the widgets that draw them are in
// ui/planning/planning_views.h.

#include "core/colors.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

// Whether the event's "className" contains `marker`.
bool eventHasMarker(const QJsonValue& event, QStringView marker);

// The fill of an event on the calendar (later rules replace earlier ones): grey 600; grey 800 when
// unavailable; a booking violet when played, else emerald when unpaid, else blue; red on a warning;
// grey 600 again for a closing that carries no order status.
Argb getEventBackgroundColor(const QJsonValue& event);
// Grey 900 over the light fills of bookings, warnings, closings and unavailable slots; white at 75 %
// otherwise.
Argb getEventTextColor(const QJsonValue& event);
// The same two from the "className" text already read (a day's events are read once, key by key).
Argb eventBackgroundColorOf(QStringView className);
Argb eventTextColorOf(QStringView className);

// The glyph an event shows in its corner, drawn in the light icon font; the view picks its code point.
enum class EventGlyph {
    Ban,     // an unavailable slot
    Closing, // a closing of the venue
};

struct EventIconStyle
{
    EventGlyph glyph = EventGlyph::Ban;
    int size = 0;
    Argb color = 0;
    bool operator==(const EventIconStyle&) const = default;
};
inline constexpr int kEventIconSize = 18;
// A ban sign on an unavailable slot that holds no booking; the closing glyph on a closing without an
// order status; nothing otherwise.
std::optional<EventIconStyle> eventIconStyle(const QJsonValue& event);
std::optional<EventIconStyle> eventIconStyleOf(QStringView className);

// The corner icon, the fill and the text colour together, as the three functions above give them,
// each marker searched for once: a day of the calendar reads thousands of events.
struct EventLook
{
    std::optional<EventIconStyle> icon;
    Argb color = 0;
    Argb textColor = 0;
    bool unpaid = false; // the markers hold "unpaid-event"
};
EventLook eventLookOf(QStringView className);

// One square of an event's icon row: the icon class text and the colour text as the server sent them
// (an empty colour when the item had none).
struct EventIconItem
{
    QString icon;
    QString color;
    bool operator==(const EventIconItem&) const = default;
};
// The distinct (icon, colour) pairs of an event's icon items, in the order first met; items of type
// "order" and items without an icon are left out.
QList<EventIconItem> eventIconItems(const QJsonArray& items);
// The fill of a square: the colour text read as hex, the primary colour when there is none.
Argb eventIconColor(const EventIconItem& item);

// The last entry of the config box's "members" with that "_id", or nothing.
std::optional<QJsonObject> findMember(const QJsonValue& memberId);
// The same in `members` (settings::members() read once for many look-ups).
std::optional<QJsonObject> findMember(const QJsonArray& members, const QJsonValue& memberId);
// A number that changes whenever the members may have changed (the config box's revision): a view that
// keeps what it drew from them lays it out again when the number is not the one it drew at.
quint64 membersRevision();
// The name shown for a member without one.
QString memberDisplayName(const QJsonObject& member);

// The hour (0 to 24) of a calendar bound such as "0.08:30:00" (day, ".", hours, ":", minutes, ":",
// seconds): a start is rounded down to its hour, an end up to the next one; a bound on a later day is
// 24. Nothing for a text that is not such a bound (no day part, unreadable numbers) or a kind that is
// neither "start" nor "end".
std::optional<double> parseCalendarTime(const QString& text, const QString& kind);

// GET "/slots/<id>/bookings": the answer (its "bookings"), or nothing when the request failed (already
// reported).
QCoro::Task<std::optional<QJsonObject>> loadSlotBookings(QString slotId);
// POST "/bookings/<id>/closing-remove-json" {}: reopens a closed slot. The answer, or nothing when the
// request failed; a refusal comes back as the answer ("success" false, "error"), and the caller shows
// its error.
QCoro::Task<std::optional<QJsonObject>> removeCloseSlot(QString closingId);

// The server's "error" of a refused answer, or the generic failure text when it has none.
QString answerError(const QJsonObject& answer);
