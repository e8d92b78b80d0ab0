#pragma once
// A typed view of a booking: a line's "booking" map or a record of the day's bookings. It keeps the JSON
// it wraps and reads once the start (an instant, shown in the venue's Paris time), the room, the
// players and the slot.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

struct Booking
{
    QJsonObject json;
    QString id;         // "_id"
    QDateTime start;    // "start" (ISO date-time) as an instant in Europe/Paris; invalid when absent or unreadable
    QJsonValue room;    // "room": an id or the room map; null when absent
    qint64 players = 0; // "room_players", rounded; 0 when absent
    QJsonValue slot;    // "slot": an id or the slot map; null when absent

    Booking() = default;
    explicit Booking(const QJsonObject& booking);
    explicit Booking(const QJsonValue& booking) : Booking(booking.toObject()) {}

    // The room's id, whether "room" holds the id or the room itself.
    QString roomId() const;
};
