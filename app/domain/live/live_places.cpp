#include "domain/live/live_places.h"

#include "core/dates.h"
#include "core/json_path.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

bool placesAt(const QJsonArray& entries, const QString& resourceId)
{
    for (const QJsonValue& entry : entries)
        if (jsonToText(getIn(entry, u"resource", QJsonValue())) == resourceId)
            return true;
    return false;
}

QDateTime instantOf(const QJsonValue& text)
{
    if (!text.isString() || text.toString().isEmpty())
        return {};
    try {
        return parseToUTC(text.toString());
    } catch (const std::invalid_argument&) {
        return {};
    }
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
    SpaceBookings tabs;
    for (const QJsonValue& value : bookings) {
        const QJsonObject booking = value.toObject();
        if (!placesAt(bookingResources(booking), spaceId))
            continue;
        const QDateTime start = instantOf(booking.value(u"start"_s));
        const QDateTime end = instantOf(booking.value(u"end"_s));
        if (!start.isValid() || !end.isValid())
            continue;
        if (end < now)
            tabs.past.append(booking);
        else if (now >= start)
            tabs.current.append(booking);
        else
            tabs.future.append(booking);
    }
    return tabs;
}
