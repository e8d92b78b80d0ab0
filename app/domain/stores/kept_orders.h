#pragma once
// The order statuses the day's stores keep: what is on its way or done. Cancelled, failed, refunded
// and locked orders (and the bookings of such orders) count nowhere.

#include <QJsonValue>
#include <QString>

inline bool isKeptOrderStatus(const QJsonValue& status)
{
    const QString text = status.toString();
    return text == u"pending" || text == u"on-hold" || text == u"completed";
}
