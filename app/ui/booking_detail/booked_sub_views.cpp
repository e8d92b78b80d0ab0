#include "ui/booking_detail/booked_sub_views.h"

#include "domain/booking_detail/booking_work.h"
#include "domain/settings.h"
#include "ui/booking_work/booking_nfc_tags.h"
#include "ui/booking_work/booking_pictures.h"
#include "ui/booking_work/booking_teams.h"
#include "ui/booking_work/game_master_dialog.h"
#include "ui/common/dialog_host.h"

#include <QWidget>

using namespace Qt::StringLiterals;

QWidget* bookedSubView(BookedDialogModes::Content content, const BookedSubViewArguments& arguments)
{
    // The detail's booking when it handed one over, else the one it last loaded.
    const QJsonObject booking = arguments.bookingData.isEmpty() ? arguments.loadedBooking : arguments.bookingData;
    switch (content) {
    case BookedDialogModes::Content::Attachments:
    case BookedDialogModes::Content::SessionForm:
        return new DialogBookingAttachmentData(arguments.slotData, arguments.loadedBooking,
                                               content == BookedDialogModes::Content::Attachments
                                                   ? DialogBookingAttachmentData::Page::Pictures
                                                   : DialogBookingAttachmentData::Page::Session,
                                               arguments.onBack, arguments.onClose);
    case BookedDialogModes::Content::NfcTags:
        return new DialogBookingNfcTag(booking, arguments.subBookings, nfcTeamMode(settings::bookingNfcTagType()),
                                       arguments.onBack, arguments.onClose);
    case BookedDialogModes::Content::Teams:
        return new DialogBookingTeams(arguments.slotData, booking, arguments.subBookings, arguments.onBack,
                                      arguments.onClose);
    case BookedDialogModes::Content::Slot:
    case BookedDialogModes::Content::Empty:
        break;
    }
    auto* empty = new QWidget;
    empty->setObjectName(u"emptySubView"_s);
    return empty;
}

QCoro::Task<void> openBookingGameMasterDialog(QJsonObject openingMap, std::function<void()> onSaved,
                                              std::function<void(const QStringList&)> onTicked)
{
    BookingGameMasterDialog::Callbacks callbacks;
    callbacks.onSaved = std::move(onSaved);
    callbacks.onTicked = std::move(onTicked);
    auto* dialog =
        new BookingGameMasterDialog(std::move(openingMap), settings::members(), std::move(callbacks), hostWindow());
    co_await showDialog(dialog);
}
