#include "domain/planning/calendar_events.h"

#include "core/dates.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/server_answer.h"
#include "core/seams.h"
#include "domain/planning/booking_record.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// "2026-12-15T10:00:00" (seconds and a fraction optional) as a wall-clock value held in UTC, so that
// no zone moves it; an invalid value for anything else. Read by hand: a day of a large venue holds
// thousands of events.
QDateTime wallClock(const QString& text)
{
    if (text.size() < 16 || text.at(4) != u'-' || text.at(7) != u'-' || (text.at(10) != u'T' && text.at(10) != u' ')
        || text.at(13) != u':')
        return {};
    auto number = [&text](int from, int length) {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int seconds = text.size() >= 19 && text.at(16) == u':' ? number(17, 2) : 0;
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), seconds);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// A field of a map as getIn reads it: `fallback` when missing, null or the empty text.
QJsonValue fieldOf(const QJsonObject& map, QLatin1StringView key, const QJsonValue& fallback)
{
    const QJsonValue value = map.value(key);
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
        return fallback;
    return value;
}

// A text as jsonToText makes it, read where it lies in its map or list: a copy of the value would hold
// the container's storage for nothing, thousands of times a day.
QString textAt(QJsonValueConstRef value)
{
    return value.type() == QJsonValue::String ? value.toString() : jsonToText(value);
}

// A field's text as getIn and jsonToText read it: the empty text when absent or null.
QString fieldText(const QJsonObject& map, QLatin1StringView key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd() || it->isNull() || it->isUndefined())
        return {};
    return textAt(*it);
}

QString observationsOf(const QJsonObject& booking)
{
    QString own = fieldText(booking, "observations"_L1);
    if (!own.isEmpty())
        return own;
    const auto order = booking.constFind("order"_L1);
    if (order == booking.constEnd() || !order->isObject())
        return {};
    return fieldText(order->toObject(), "public_observations"_L1);
}

QStringList textsOf(const QJsonArray& list)
{
    QStringList out;
    out.reserve(list.size());
    for (auto it = list.constBegin(); it != list.constEnd(); ++it)
        out.append(textAt(*it));
    return out;
}

PlanningSource& source()
{
    static PlanningSource current;
    return current;
}
const bool kSourceReset = registerSeamReset([] { source() = nullptr; });

} // namespace

void setPlanningSource(PlanningSource source) { ::source() = std::move(source); }

QCoro::Task<std::optional<QJsonValue>> postPlanning(QJsonObject body)
{
    if (source())
        co_return co_await source()(body);
    co_return co_await baseApi().readByPost(u"/planning/json"_s, body);
}

namespace {

// Every `word` taken out of `text` as QString::remove takes it out (the leftmost matches, none
// overlapping, and a word made by joining the parts around a removed one stays), in one walk that
// compares only where the word's first letter stands: remove searches the text twice for each word,
// and a day holds thousands of titles.
void removeWord(QString& text, QStringView word)
{
    const qsizetype size = text.size();
    const qsizetype length = word.size();
    const QChar first = word.front();
    const QChar* in = text.constData();
    QChar* out = nullptr; // the text written over, from the first match on
    qsizetype kept = 0;
    for (qsizetype at = 0; at < size;) {
        if (in[at] == first && size - at >= length && QStringView(in + at, length) == word) {
            if (!out) {
                out = text.data();
                in = out;
            }
            at += length;
        } else {
            if (out)
                out[kept] = in[at];
            ++kept;
            ++at;
        }
    }
    if (out)
        text.truncate(kept);
}

} // namespace

QString CalendarEvent::bookingId() const { return hasBooking() ? fieldText(booking.toObject(), "_id"_L1) : QString(); }

QString CalendarEvent::slotId() const { return slot.isObject() ? fieldText(slot.toObject(), "_id"_L1) : QString(); }

QString cleanEventTitle(QString title)
{
    removeWord(title, u"ICONS");
    removeWord(title, u"GROUPS");
    return title;
}

std::optional<CalendarEvent> calendarEventOf(const QJsonObject& event)
{
    if (event.value("rendering"_L1).toString() == u"background")
        return std::nullopt;
    CalendarEvent out;
    out.json = event;
    // Each field found by its key: walking the keys would make a text of every key, and a planning
    // day holds thousands of events.
    const auto end = event.constEnd();
    QString markers;
    // The markers read as the class text itself (a text, or none): its unpaid marker is the look's.
    bool markersAreClassName = true;
    if (const auto it = event.constFind("start"_L1); it != end)
        out.start = wallClock(it->toString());
    if (const auto it = event.constFind("end"_L1); it != end)
        out.end = wallClock(it->toString());
    if (const auto it = event.constFind("roomId"_L1); it != end)
        out.roomId = textAt(*it);
    if (const auto it = event.constFind("title"_L1); it != end)
        out.title = cleanEventTitle(it->toString());
    if (const auto it = event.constFind("className"_L1); it != end) {
        out.className = it->toString();
        // The colours and the corner icon read the markers as any other field's text.
        markersAreClassName = it->isString() || it->isNull();
        markers = markersAreClassName ? out.className : jsonToText(*it);
    }
    if (const auto it = event.constFind("booking"_L1); it != end && it->isObject())
        out.booking = *it;
    if (const auto it = event.constFind("slot"_L1); it != end && it->isObject())
        out.slot = *it;
    if (const auto it = event.constFind("disabledDetails"_L1); it != end)
        out.disabledDetails = it->toArray();
    if (const auto it = event.constFind("eventIcons"_L1); it != end)
        out.eventIcons = eventIconItems(it->toArray());
    if (const auto it = event.constFind("bookingIcons"_L1); it != end)
        out.bookingIcons = textsOf(it->toArray());
    if (const auto it = event.constFind("nbPlayers"_L1); it != end)
        out.nbPlayers = int(bookingPlayers(*it));
    if (!out.booking.isObject())
        out.booking = emptyJsonText();
    EventLook look = eventLookOf(markers);
    out.icon = look.icon;
    out.color = look.color;
    out.textColor = look.textColor;
    if (out.hasBooking()) {
        const QJsonObject booking = out.booking.toObject();
        out.observations = observationsOf(booking);
        out.nfcReady = flagOf(fieldOf(booking, "is_nfc_ready"_L1, QJsonValue()), false);
        out.gameMasters = fieldOf(booking, "game_master"_L1, QJsonArray()).toArray();
    }
    out.euro =
        (markersAreClassName ? look.unpaid : out.has(u"unpaid-event")) || out.bookingIcons.contains(u"ICON_ONHOLD"_s);
    out.commentIcon = out.bookingIcons.contains(u"ICON_COMMENT"_s);
    out.observationComment = !out.observations.isEmpty();
    out.voucherUsed = out.bookingIcons.contains(u"VOUCHER_USED"_s);
    return out;
}

PlanningDay parsePlanningDay(const std::optional<QJsonValue>& answer)
{
    PlanningDay day;
    if (!answer)
        return day;
    const QJsonArray events = getIn(*answer, u"eventsData", QJsonArray()).toArray();
    day.events.reserve(events.size());
    for (const QJsonValue& event : events)
        if (std::optional<CalendarEvent> made = calendarEventOf(event.toObject()))
            day.events.append(std::move(*made));
    const QString minTime = jsonToText(getIn(*answer, u"minTime", u"0.08:00:00"_s));
    const QString maxTime = jsonToText(getIn(*answer, u"maxTime", u"0.24:00:00"_s));
    day.startHour = int(parseCalendarTime(minTime, u"start"_s).value_or(8));
    day.endHour = int(parseCalendarTime(maxTime, u"end"_s).value_or(24));
    if (day.endHour <= day.startHour) {
        day.startHour = 8;
        day.endHour = 24;
    }
    return day;
}

QString planningDayText(const QDateTime& shownDay)
{
    return shownDay.toTimeZone(parisZone()).toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s);
}

QJsonObject phonePlanningBody(const QDateTime& shownDay, const QJsonValue& room)
{
    const QString text = planningDayText(shownDay);
    return QJsonObject{{u"start"_s, text}, {u"end"_s, text}, {u"rooms"_s, QJsonArray{jsonToText(getIn(room, u"_id"))}}};
}

QJsonObject largePlanningBody(const QDateTime& shownDay, const StoreSelection& premises, const StoreSelection& rooms)
{
    const QString text = planningDayText(shownDay);
    return QJsonObject{{u"start"_s, text},
                       {u"end"_s, text},
                       {u"premises"_s, selectedIds(premises)},
                       {u"rooms"_s, selectedIds(rooms)},
                       {u"slotDisabledDetails"_s, true}};
}

PlanningDayLoader::PlanningDayLoader(QObject* parent) : QObject(parent) {}

QCoro::Task<void> PlanningDayLoader::load(QJsonObject body)
{
    const LoadTag::Tag generation = m_generation.next();
    m_loading = true;
    Q_EMIT changed();
    QPointer<PlanningDayLoader> self(this);
    std::optional<QJsonValue> answer;
    if (source())
        answer = co_await source()(body);
    else
        answer = co_await baseApi().readByPost(u"/planning/json"_s, body);
    if (!self || !self->m_generation.isCurrent(generation))
        co_return;
    self->m_failed = !answerList(answer, u"eventsData", u"/planning/json"_s);
    if (!self->m_failed)
        self->m_day = parsePlanningDay(answer);
    self->m_loading = false;
    Q_EMIT self->changed();
}
