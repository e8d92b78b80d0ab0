// A booking's player count, as each screen that shows a booking reads it: one value gives one count on
// all of them. The server writes the count as a JSON number or as a numeric text; both count, rounded
// once. (A text count was read as 0 by the planning's calendar and a half count cut down by the detail.)
#include "domain/booking_detail/booking_detail.h"
#include "domain/live/live_places.h"
#include "domain/planning/booking_card_facts.h"
#include "domain/planning/booking_record.h"
#include "domain/planning/calendar_events.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(BookingPlayers, OneValueOneCountOnEveryScreen)
{
    const struct
    {
        QJsonValue value;
        qint64 players;
        QString shown; // the detail's header and reservist block
    } cases[] = {
        {4, 4, u"4"_s},
        {u"4"_s, 4, u"4"_s}, // the calendar read 0 here
        {u" 6 "_s, 6, u"6"_s},
        {2.5, 3, u"3"_s}, // the detail's participants had 2 places, its header said "2.5"
        {u"2.5"_s, 3, u"3"_s},
        {0, 0, u"0"_s},
        {u"many"_s, 0, u"0"_s},
        {u"inf"_s, 0, u"0"_s},
        {true, 0, u"0"_s},
        {QJsonValue(), 0, QString()}, // no count: the detail shows none
        {QJsonValue(QJsonValue::Undefined), 0, QString()},
    };
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    for (const auto& c : cases) {
        const std::string what = QJsonDocument(QJsonArray{c.value}).toJson(QJsonDocument::Compact).toStdString();
        QJsonObject booking{{u"_id"_s, u"b1"_s}, {u"start"_s, u"2026-12-15T18:00:00.000Z"_s}};
        if (!c.value.isUndefined())
            booking.insert(u"room_players"_s, c.value);

        EXPECT_EQ(bookingPlayers(c.value), c.players) << what;
        EXPECT_EQ(Booking(booking).players, c.players) << "the record: " << what;
        EXPECT_EQ(bookingCardFacts(booking, CardSources{}, now).players, c.players) << "the booking card: " << what;
        EXPECT_EQ(buildParticipants(booking, {}, u"Player"_s).size(), c.players) << "the detail's places: " << what;
        EXPECT_EQ(playersText(booking), c.shown) << "the detail's count: " << what;

        QJsonObject event{{u"start"_s, u"2026-12-15T19:00:00"_s}, {u"end"_s, u"2026-12-15T20:00:00"_s}};
        if (!c.value.isUndefined())
            event.insert(u"nbPlayers"_s, c.value);
        ASSERT_TRUE(calendarEventOf(event).has_value());
        EXPECT_EQ(calendarEventOf(event)->nbPlayers, c.players) << "the planning's calendar: " << what;
    }
}

// The live places and the day's bookings read a booking's times through the record: a booking whose
// start or end cannot be read is in no tab.
TEST(BookingPlayers, LivePlacesReadTheTimesOfTheRecord)
{
    const auto booking = [](const QString& id, const QJsonValue& start, const QJsonValue& end) {
        return QJsonObject{
            {u"_id"_s, id},
            {u"start"_s, start},
            {u"end"_s, end},
            {u"room"_s, QJsonObject{{u"resources_needed"_s, QJsonArray{QJsonObject{{u"resource"_s, u"t1"_s}}}}}}};
    };
    const QJsonArray bookings{
        booking(u"past"_s, u"2026-12-15T08:00:00.000Z"_s, u"2026-12-15T09:00:00.000Z"_s),
        booking(u"now"_s, u"2026-12-15T11:00:00.000Z"_s, u"2026-12-15T12:00:00.000Z"_s), // the end itself is now
        booking(u"later"_s, u"2026-12-15T14:00:00+01:00"_s, u"2026-12-15T15:00:00+01:00"_s),
        booking(u"no end"_s, u"2026-12-15T11:00:00.000Z"_s, QJsonValue()),
        booking(u"unreadable"_s, u"tomorrow"_s, u"2026-12-15T15:00:00.000Z"_s),
        booking(u"a number"_s, 1765796400000.0, u"2026-12-15T15:00:00.000Z"_s),
    };
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const auto ids = [](const QJsonArray& list) {
        QStringList out;
        for (const QJsonValue& entry : list)
            out.append(entry.toObject().value(u"_id"_s).toString());
        return out;
    };
    const SpaceBookings tabs = bookingsOfSpace(bookings, u"t1"_s, now);
    EXPECT_EQ(ids(tabs.past), QStringList{u"past"_s});
    EXPECT_EQ(ids(tabs.current), QStringList{u"now"_s});
    EXPECT_EQ(ids(tabs.future), QStringList{u"later"_s});
    EXPECT_TRUE(bookingsOfSpace(bookings, u"t2"_s, now).isEmpty());
}
