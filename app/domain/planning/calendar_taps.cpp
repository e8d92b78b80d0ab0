#include "domain/planning/calendar_taps.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "domain/orders/html_entities.h"

using namespace Qt::StringLiterals;

namespace {

// A closed slot's booking may be absent (the event then holds the empty text): it has no order.
bool hasOrder(const QJsonValue& booking)
{
    if (!booking.isObject())
        return false;
    const QJsonValue order = getIn(booking, u"order", QJsonValue());
    if (order.isNull() || order.isUndefined())
        return false;
    if (order.isString())
        return !order.toString().isEmpty();
    if (order.isObject())
        return !order.toObject().isEmpty();
    return true;
}

// A slot is private when there is none or its "private" is true; a slot that does not say (no
// boolean "private") is shared, so its bookings are listed rather than the tap doing nothing.
bool sharedSlot(const QJsonValue& slot)
{
    if (!slot.isObject())
        return false;
    const QJsonValue flag = slot.toObject().value(u"private");
    return !(flag.isBool() && flag.toBool());
}

QString wallText(const QDateTime& wallClock) { return wallClock.toString(u"yyyy-MM-dd HH:mm:ss.zzz"_s); }

// The categories of a room with default players above 0, in the room's order.
QList<QJsonObject> defaultCategories(const QJsonValue& room)
{
    QList<QJsonObject> out;
    for (const QJsonValue& entry : getIn(room, u"customer_categories_allowed", QJsonArray()).toArray()) {
        if (!entry.isObject())
            continue;
        if (getInNumber(entry, u"default_players", 0) > 0)
            out.append(entry.toObject());
    }
    return out;
}

} // namespace

CalendarTap calendarTap(const CalendarEvent& event)
{
    if (event.has(u"closing-event") && !hasOrder(event.booking))
        return CalendarTap::ClosedSlot;
    if (event.has(u"booked-event") || event.has(u"warning-event")) {
        if (!sharedSlot(event.slot))
            return event.has(u"order-status") ? CalendarTap::BookedDialog : CalendarTap::Nothing;
        return CalendarTap::SharedList;
    }
    if (event.has(u"empty-event"))
        return CalendarTap::EmptySlot;
    return CalendarTap::Nothing;
}

QJsonObject emptySlotPayload(const CalendarEvent& event)
{
    return QJsonObject{{u"startTime"_s, wallText(event.start)},
                       {u"endTime"_s, wallText(event.end)},
                       {u"slot"_s, event.slot},
                       {u"disabledDetails"_s, event.disabledDetails}};
}

QJsonObject bookedEventPayload(const CalendarEvent& event)
{
    return QJsonObject{{u"booking"_s, event.booking}, {u"startTime"_s, wallText(event.start)}};
}

int roomDefaultTotal(const QJsonValue& room)
{
    int total = 0;
    for (const QJsonObject& entry : defaultCategories(room))
        total += int(countOf(entry.value(u"default_players"), 0));
    return total;
}

QJsonValue roomDefaultPlayers(const QJsonValue& room)
{
    QJsonArray players;
    for (const QJsonObject& entry : defaultCategories(room))
        players.append(
            QJsonObject{{u"_id"_s, entry.value(u"customer_category")}, {u"value"_s, entry.value(u"default_players")}});
    if (!players.isEmpty())
        return players;
    return getIn(room, u"default_players");
}

bool sharedSlotOffersAddOrder(const CalendarEvent& event, const QJsonValue& room, bool mayAddOrderAndBooking)
{
    if (!mayAddOrderAndBooking || event.has(u"warning-event"))
        return false;
    const int placesLeft = int(countOf(getIn(event.slot, u"maximum_players", QJsonValue()), 0)) - event.nbPlayers;
    return roomDefaultTotal(room) <= placesLeft;
}

QJsonObject withOrderPayments(QJsonObject booking, const QJsonValue& fetchAnswer)
{
    const qint64 left =
        centsOf(getIn(fetchAnswer, u"leftToPay", 0), 0) + centsOf(getIn(fetchAnswer, u"leftLinkToPay", 0), 0);
    booking.insert(u"real_orders_payments"_s,
                   QJsonObject{{u"leftToPay"_s, double(left)}, {u"leftToPayFormatted"_s, formatCents(left)}});
    return booking;
}

QString closedSlotNote(const CalendarEvent& event)
{
    if (!event.hasBooking())
        return {};
    return decodeHtmlEntities(jsonToText(getIn(event.booking, u"observations")));
}
