#pragma once
// The one place the calendar opens a booking's detail dialog. Until the booking-detail dialog exists
// this is a titled stand-in that fires `PlanningDialogBookingClose` once when its close action runs,
// as the real dialog does; swap the body of `openBookedEventDialog` for the real controller.

#include <QJsonObject>

#include <QCoroTask>

// `payload`: {"booking", "startTime"}. Completes when the dialog closes.
QCoro::Task<void> openBookedEventDialog(QJsonObject payload);
