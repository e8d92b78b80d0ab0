#pragma once
// The sub-views of the large booked-event dialog and the game-master dialog: the one place the
// booked-event dialog asks for them.

#include "domain/booking_detail/booked_dialog_modes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <QCoroTask>

#include <functional>

class QWidget;

// What the dialog gives a sub-view.
struct BookedSubViewArguments
{
    QJsonObject slotData;
    QJsonObject bookingData; // the booking the detail handed over ("nfc_tag", "teams")
    QJsonArray subBookings;
    std::function<void()> onBack;
    std::function<void()> onClose; // the sub-view's own close: closes the whole dialog with the event
    QJsonObject loadedBooking;     // the booking as the detail last loaded it (every sub-view)
};

// The content for `content` (never Slot): pictures, session form, NFC tags, teams; an empty area for
// Empty.
QWidget* bookedSubView(BookedDialogModes::Content content, const BookedSubViewArguments& arguments);

// Shows the game-master dialog over the booked-event dialog, starting from the "game_master" of
// `openingMap`'s booking (the booked-event dialog's own record); `onTicked` hands every new selection
// back to that record, `onSaved` runs once the server took the new game masters.
QCoro::Task<void> openBookingGameMasterDialog(QJsonObject openingMap, std::function<void()> onSaved,
                                              std::function<void(const QStringList&)> onTicked);
