#pragma once
// The calendar's day: the request of POST "/planning/json" and its events made into values that hold
// what a tile needs, computed once when the answer is read (clean title, colours, corner icon, comment
// text, markers). Layout-free: the calendar views, their hit-testing and the benchmarks read these.

#include "core/colors.h"
#include "core/load_tag.h"
#include "domain/planning/planning.h"
#include "domain/stores/bookings_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <functional>
#include <optional>

// One event of the day as its tile shows it.
struct CalendarEvent
{
    QJsonObject json;   // the event as the server sent it
    QDateTime start;    // "start" read as Paris wall-clock time (an instant)
    QDateTime end;      // "end", the same way
    QString roomId;     // "roomId", empty when absent
    QString title;      // "title" without the words ICONS and GROUPS
    QString className;  // the markers
    QJsonValue booking; // the "booking" map; the empty text when absent
    QJsonValue slot;    // the "slot" map; null when absent
    QJsonArray disabledDetails;
    std::optional<EventIconStyle> icon;
    QList<EventIconItem> eventIcons; // distinct (icon, colour) squares of "eventIcons"
    QStringList bookingIcons;        // "bookingIcons"; empty when absent
    QString observations;            // "booking.observations", else "booking.order.public_observations"
    Argb color = 0;
    Argb textColor = 0;
    int nbPlayers = 0;

    // Markers drawn along the tile's foot, in order.
    bool nfcReady = false;           // a booking whose "is_nfc_ready" is true
    bool euro = false;               // unpaid, else on hold
    bool commentIcon = false;        // "ICON_COMMENT"
    bool observationComment = false; // a non-empty comment text
    bool voucherUsed = false;        // "VOUCHER_USED"
    QJsonArray gameMasters;          // the booking's "game_master"

    bool has(QStringView marker) const { return className.contains(marker); }
    bool hasBooking() const { return booking.isObject(); }
    // "booking._id" and "slot._id" as texts, read when asked (only a tile painted or tapped needs
    // them); empty without a booking (a free slot) or a slot.
    QString bookingId() const;
    QString slotId() const;
};

// The title as shown: every "ICONS" and "GROUPS" taken out, the spaces around them kept.
QString cleanEventTitle(QString title);

// An event record made into its tile's value; nothing for a "background" event, which is never shown.
std::optional<CalendarEvent> calendarEventOf(const QJsonObject& event);

// A day of the calendar: its events and the hours shown.
struct PlanningDay
{
    QList<CalendarEvent> events;
    int startHour = 8;
    int endHour = 24;
};

// The answer of "/planning/json" read: "eventsData" in order without background events, "minTime" and
// "maxTime" through parseCalendarTime (absent or unreadable: 8 and 24). A failed request (no answer)
// is an empty day from 8 to 24.
PlanningDay parsePlanningDay(const std::optional<QJsonValue>& answer);

// "yyyy-MM-dd HH:mm:ss.zzz" of the shown day as Paris wall-clock time.
QString planningDayText(const QDateTime& shownDay);
// The phone's body: "start", "end" and "rooms" holding the room's "_id" (the empty text without one).
QJsonObject phonePlanningBody(const QDateTime& shownDay, const QJsonValue& room);
// The large body: "start", "end", the selected "premises" and "rooms", "slotDisabledDetails" true.
QJsonObject largePlanningBody(const QDateTime& shownDay, const StoreSelection& premises, const StoreSelection& rooms);

// Where the loader's answers come from: POST "/planning/json" unless a test or a benchmark gives
// another source (reset after each test).
using PlanningSource = std::function<QCoro::Task<std::optional<QJsonValue>>(QJsonObject body)>;
void setPlanningSource(PlanningSource source);
// POST "/planning/json" through that source: the answer, or nothing when the request failed.
QCoro::Task<std::optional<QJsonValue>> postPlanning(QJsonObject body);

// Loads the calendar's day. Loads are numbered: only the answer of the last one started is kept, so a
// quick change of day never shows an older day's events. A load without a usable answer (no answer,
// or "eventsData" not a list; reported once) keeps the day shown: an empty day would offer booked
// slots for sale.
class PlanningDayLoader : public QObject
{
    Q_OBJECT
public:
    explicit PlanningDayLoader(QObject* parent = nullptr);

    // Posts `body` to "/planning/json".
    QCoro::Task<void> load(QJsonObject body);

    bool loading() const { return m_loading; }
    // The last load ended without a usable answer (the day shown is the one before).
    bool failed() const { return m_failed; }
    const PlanningDay& day() const { return m_day; }
    int generation() const { return int(m_generation.current()); }

Q_SIGNALS:
    // A load started or the last one ended.
    void changed();

private:
    PlanningDay m_day;
    LoadTag m_generation;
    bool m_loading = false;
    bool m_failed = false;
};
