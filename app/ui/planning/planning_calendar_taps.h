#pragma once
// The calendar's tap handler and the dialogs it opens: the closed slot (with reopening), the bookings
// of a shared slot (with the add-order tile), the booked-event dialog and the empty-slot dialog, whose
// create and close actions are the domain's (domain/planning/slot_actions.h). The work outlives the
// dialogs; the calendar reloads after a close or a reopen, whatever the answer.

#include "domain/planning/calendar_events.h"

#include <QJsonArray>
#include <QJsonObject>

#include <QCoroTask>

class PlanningCalendarView;
class SuperDialog;

// Opens what fits the tapped event (calendarTap), for the calendar `view` (reloaded where needed).
void handleCalendarTap(PlanningCalendarView* view, const CalendarEvent& event);

// The closed slot's dialog: its start, "planning.closed_slot", the decoded note, and, with the right
// "openSlot", "planning.remove_closing", which closes the dialog and reopens the slot.
SuperDialog* makeClosedSlotDialog(const CalendarEvent& event);
// The shared slot's list of `bookings` (booking cards), with the add-order tile when `addOrder`.
SuperDialog* makeSharedSlotDialog(const CalendarEvent& event, const QJsonArray& bookings, bool addOrder);
