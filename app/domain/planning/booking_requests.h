#pragma once
// The booking requests that are no order change: closing a slot, reading a booking, renaming its
// team. Each gives the answer, or nothing when the request failed (already reported once); callers
// test the answer's "success".

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <optional>

// POST "/bookings/closing-json" with the body as given: "rooms" (room ids), "start", "end" (the slot's
// bounds as the calendar gives them) and "observations".
QCoro::Task<std::optional<QJsonObject>> closeSlot(QJsonObject body);
// GET "/bookings/<id>": "booking" and "subBookings".
QCoro::Task<std::optional<QJsonObject>> fetchBooking(QString bookingId);
// POST "/bookings/<id>/team-name-json" {"team_name"}.
QCoro::Task<std::optional<QJsonObject>> saveBookingTeamName(QString bookingId, QString teamName);
