#include "domain/live/live_places.h"

#include "core/json_path.h"
#include "domain/stores/bookings_model.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

bool placesAt(const QJsonArray& entries, const QString& resourceId)
{
    for (const QJsonValue& entry : entries)
        if (jsonToText(getIn(entry, u"resource", QJsonValue())) == resourceId)
            return true;
    return false;
}

} // namespace

QJsonArray ordersAtResource(const QJsonArray& orders, const QString& resourceId)
{
    QJsonArray placed;
    for (const QJsonValue& order : orders)
        if (placesAt(getIn(order, u"resources_used", QJsonArray()).toArray(), resourceId))
            placed.append(order);
    return placed;
}

QJsonArray bookingResources(const QJsonObject& booking)
{
    const QJsonArray used = getIn(booking, u"order.resources_used", QJsonArray()).toArray();
    if (!used.isEmpty())
        return used;
    return getIn(booking, u"room.resources_needed", QJsonArray()).toArray();
}

SpaceBookings bookingsOfSpace(const QJsonArray& bookings, const QString& spaceId, const QDateTime& now)
{
    QJsonArray placed;
    for (const QJsonValue& booking : bookings)
        if (placesAt(bookingResources(booking.toObject()), spaceId))
            placed.append(booking);
    // The same three tabs as the day's bookings, by the same reading of the times.
    BookingSplit split = splitBookings(placed, now);
    return {std::move(split.current), std::move(split.future), std::move(split.past)};
}
