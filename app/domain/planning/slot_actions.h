#pragma once
// What the calendar does from a slot: book it on a new order, add an order to a shared slot, close it
// with a comment, reopen a closing, and read a shared slot's bookings with their amounts. Domain
// coroutines: they outlive the dialog and the screen that started them (the departures call the same
// ones). Each stops at the first answer that is missing or not "success": a refusal's "error" goes in
// a red banner (a missing answer was already reported by the client), and nothing after it is sent.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// The empty-slot payload ("slot", "startTime", "endTime") booked on a new order: createOrder, the
// booking with the room's default players (POST "/bookings/save" "room", "order", "slot", "mode"
// "validate", "players"), the order fetched, the stock reloaded, then "/order" over everything. True
// when "/order" opened.
QCoro::Task<bool> bookSlotOnNewOrder(QJsonObject payload);

// The departures' booking of a slot on a new order: as bookSlotOnNewOrder, "players" always the room's
// "default_players" (the empty text when the room has none), never the per-category list.
QCoro::Task<bool> bookDepartureSlotOnNewOrder(QJsonObject payload);

// A shared slot's new order: as above without "players" (the server books the room's defaults).
QCoro::Task<bool> addOrderToSharedSlot(QJsonObject slot);

// POST "/bookings/closing-json" {"rooms": [the slot's room], "start", "end", "observations"}. True when
// the server closed it.
QCoro::Task<bool> closeSlotWithComment(QJsonObject payload, QString observations);

// POST "/bookings/<id>/closing-remove-json" {}. True when the server reopened it.
QCoro::Task<bool> reopenClosedSlot(QString closingId);

// GET "/slots/<id>/bookings", each booking that has an order given "real_orders_payments" from a fetch
// of that order that stores nothing (the current order stays). Nothing when the request failed or
// was refused (the refusal's error in a red banner): no list opens then. A fetch that fails leaves its
// booking as it was.
QCoro::Task<std::optional<QJsonArray>> loadSharedSlotBookings(QString slotId);
