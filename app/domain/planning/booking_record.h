#pragma once
// A typed view of a booking: a line's "booking" map or a record of the day's bookings. It keeps the JSON
// it wraps and reads once the keys the booking screens share: the start and end (instants, shown in the
// venue's Paris time), the room, the players and the slot. Every screen that shows a booking's player
// count reads it here (or by bookingPlayers for a record that holds one), so one value gives one count.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct Booking
{
    QJsonObject json;
    QString id;         // "_id"
    QDateTime start;    // "start" (ISO date-time) as an instant in Europe/Paris; invalid when absent or unreadable
    QDateTime end;      // "end", the same way
    QJsonValue room;    // "room": an id or the room map; null when absent
    qint64 players = 0; // "room_players" by bookingPlayers
    QJsonValue slot;    // "slot": an id or the slot map; null when absent

    Booking() = default;
    explicit Booking(const QJsonObject& booking);
    explicit Booking(const QJsonValue& booking) : Booking(booking.toObject()) {}

    // The room's id, whether "room" holds the id or the room itself.
    QString roomId() const;
};

// The players a "room_players" value counts: a JSON number or a numeric text, by countOf (core/numbers.h,
// rounded once); 0 for anything else. An order's "room_players" (its booking's) reads the same way.
qint64 bookingPlayers(const QJsonValue& roomPlayers);
