#pragma once
// Where the day's orders and bookings sit: the orders placed at a resource, and a space's bookings in
// its three tabs. Pure.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The orders of `orders` with an entry of "resources_used" whose "resource" is `resourceId`, in order.
QJsonArray ordersAtResource(const QJsonArray& orders, const QString& resourceId);

// The resource entries that place a booking: its order's "resources_used" when not empty, else its
// room's "resources_needed".
QJsonArray bookingResources(const QJsonObject& booking);

struct SpaceBookings
{
    QJsonArray current; // now is within "start" and "end", both included
    QJsonArray future;  // not started yet
    QJsonArray past;    // "end" strictly before now
    bool isEmpty() const { return current.isEmpty() && future.isEmpty() && past.isEmpty(); }
};

// The bookings placed at the space `spaceId`, each in one tab, in the list's order. Times are read as
// instants (the bookings' texts as Paris times), so the device's zone never moves a bound. A booking
// whose "start" or "end" cannot be read is left out.
SpaceBookings bookingsOfSpace(const QJsonArray& bookings, const QString& spaceId, const QDateTime& now);
