#include "ui/booking_detail/event_booked_dialog_controller.h"

#include "ui/booking_detail/event_booked_dialog.h"
#include "ui/common/by_layout.h"

QCoro::Task<void> EventBookedDialogController::render(const QJsonObject& event)
{
    // The map is copied before the first suspension: the caller's may be gone by then.
    const QJsonObject slotData = event;
    co_await showDialogByLayout<phone::EventBookedDialog, large::EventBookedDialog>(slotData, hostWindow());
}
