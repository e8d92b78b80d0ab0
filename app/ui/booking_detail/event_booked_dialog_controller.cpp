#include "ui/booking_detail/event_booked_dialog_controller.h"

#include "domain/booking_detail/booked_dialog_modes.h"
#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/common/dialog_host.h"

QCoro::Task<void> EventBookedDialogController::render(const QJsonObject& event)
{
    // The map is copied before the first suspension: the caller's may be gone by then.
    const QJsonObject slotData = event;
    QDialog* dialog = nullptr;
    switch (bookedDialogLayout()) {
    case Layout::Large:
        dialog = new large::EventBookedDialog(slotData, hostWindow());
        break;
    case Layout::Phone:
        dialog = new phone::EventBookedDialog(slotData, hostWindow());
        break;
    case Layout::None:
        co_return;
    }
    co_await showDialog(dialog);
}
