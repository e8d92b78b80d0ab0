#include "domain/planning/booking_record.h"

#include "core/dates.h"
#include "core/json_path.h"
#include "core/numbers.h"

namespace {

bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}

} // namespace

Booking::Booking(const QJsonObject& booking) : json(booking), room(QJsonValue::Null), slot(QJsonValue::Null)
{
    for (auto it = booking.constBegin(); it != booking.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (absent(value))
            continue;
        if (key == u"_id") {
            id = jsonToText(value);
        } else if (key == u"start") {
            start = instantOf(value).value_or(QDateTime());
        } else if (key == u"end") {
            end = instantOf(value).value_or(QDateTime());
        } else if (key == u"room") {
            room = value;
        } else if (key == u"room_players") {
            players = bookingPlayers(value);
        } else if (key == u"slot") {
            slot = value;
        }
    }
}

QString Booking::roomId() const
{
    if (room.isObject())
        return jsonToText(room.toObject().value(QLatin1StringView("_id")));
    return room.isNull() ? QString() : jsonToText(room);
}

qint64 bookingPlayers(const QJsonValue& roomPlayers) { return countOf(roomPlayers, 0); }
