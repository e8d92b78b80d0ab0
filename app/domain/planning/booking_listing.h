#pragma once
// The day's bookings of the selected premises and rooms, GET "/bookings/listing/order-payments", as the
// alerts, the timeline and the departures ask for them; and the tap of a booking card that opens its
// order.

#include "domain/stores/bookings_model.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// "start" and "end" the day ("yyyy-MM-dd"), "premises" and "rooms" the selected identifiers in order,
// each key repeated once per identifier.
QJsonObject bookingListingQuery(QDate day, const StoreSelection& premises, const StoreSelection& rooms);

// The answer's "bookings" (absent or null: an empty list); nothing when no answer came or "bookings"
// is not a list (both reported once, log entry and red banner): the caller keeps what it shows.
QCoro::Task<std::optional<QJsonArray>> loadBookingListing(QDate day, StoreSelection premises, StoreSelection rooms);

// Where the listing comes from: the server unless a test or a benchmark gives another source (reset
// after each test).
using BookingListingSource = std::function<QCoro::Task<std::optional<QJsonArray>>(QJsonObject query)>;
void setBookingListingSource(BookingListingSource source);

// A booking card's tap: makes the booking's order the current order and, when that fetch succeeded,
// reloads the products' stock and opens "/order". A failed fetch (reported by the fetch) leaves the
// screen as it is. True when "/order" opened.
QCoro::Task<bool> openBookingOrder(QString orderId);
