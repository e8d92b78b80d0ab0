#pragma once
// What a tap on the calendar opens, and the rules of the shared slot's list, as pure functions over
// the tapped event and the records they read. The dialogs and the domain actions follow from here.

#include "domain/planning/calendar_events.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

enum class CalendarTap {
    Nothing,
    ClosedSlot,   // a closing without order: its dialog, with reopening
    BookedDialog, // a booking of a private slot: the booked-event dialog
    SharedList,   // a booking of a shared slot: the list of its bookings
    EmptySlot,    // a free slot: the empty-slot dialog
};

// In order, the first that holds: a "closing-event" whose booking has no order (missing, null, empty)
// is the closed slot; a "booked-event" or "warning-event" on a private slot (no slot, or "private"
// true) opens the booked dialog when it carries "order-status" and nothing otherwise, and on a shared
// slot the list; an "empty-event" is the empty slot; anything else nothing. A slot whose "private" is
// no boolean counts as shared.
CalendarTap calendarTap(const CalendarEvent& event);

// The payload the empty-slot dialog hands back: "startTime" and "endTime" (the event's wall-clock
// bounds as "yyyy-MM-dd HH:mm:ss.zzz"), "slot", "disabledDetails".
QJsonObject emptySlotPayload(const CalendarEvent& event);
// The booked dialog's map: "booking" and "startTime".
QJsonObject bookedEventPayload(const CalendarEvent& event);

// The sum of the room's default players over its categories whose "default_players" is above 0.
int roomDefaultTotal(const QJsonValue& room);
// The "players" of a booking made from a slot: one {"_id", "value"} per category with default players
// above 0, in the room's order; without any, the room's own "default_players" as it is.
QJsonValue roomDefaultPlayers(const QJsonValue& room);

// The shared list's add-order tile: the user may add orders and bookings, the room's default players
// fit in the places left ("maximum_players" minus the players booked), and the slot is not marked
// "warning-event".
bool sharedSlotOffersAddOrder(const CalendarEvent& event, const QJsonValue& room, bool mayAddOrderAndBooking);

// A booking of the shared list with what is left to pay on its order and the linked ones, from that
// order's fetch answer: "leftToPay" + "leftLinkToPay" (cents), and that amount as currency text.
QJsonObject withOrderPayments(QJsonObject booking, const QJsonValue& fetchAnswer);

// The closed slot's note as plain text: the booking's "observations" with character references
// decoded.
QString closedSlotNote(const CalendarEvent& event);
