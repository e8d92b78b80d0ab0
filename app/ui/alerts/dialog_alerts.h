#pragma once
// The alerts dialog: the alerts with their totals on the left, the bookings of the chosen one on the
// right; a tap on a booking opens its order. Without alerts it says so.

#include "ui/alerts/dialog_alerts_state.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>

class QVBoxLayout;

class DialogAlerts final : public SuperDialog
{
    Q_OBJECT
public:
    explicit DialogAlerts(EventsIcons alerts, QWidget* parent = nullptr);

    DialogAlertsState* state() const { return m_state; }

private:
    DialogAlerts(DialogAlertsState* state, QWidget* parent);
    static QWidget* makeBody(DialogAlertsState* state);
    static void fillBookings(DialogAlertsState* state, QWidget* column);

    DialogAlertsState* m_state;
};

// Opens the dialog over the window and completes when it closes.
QCoro::Task<void> presentDialogAlerts(EventsIcons alerts);
