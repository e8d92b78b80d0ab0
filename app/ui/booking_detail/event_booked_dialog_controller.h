#pragma once
// Opens the booked-event dialog of this device's layout over the current screen and completes when it
// has closed. The opening map is {"booking": the booking record as the planning holds it, "startTime":
// the planning event's start}. A device of no layout gets no dialog and the task completes at once.

#include <QJsonObject>

#include <QCoroTask>

class EventBookedDialogController
{
public:
    static QCoro::Task<void> render(const QJsonObject& event);
};
