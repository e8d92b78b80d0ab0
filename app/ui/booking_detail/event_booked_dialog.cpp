#include "ui/booking_detail/event_booked_dialog.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/task.h"
#include "domain/booking_detail/booked_dialog_modes.h"
#include "domain/booking_detail/booking_work.h"
#include "ui/booking_detail/booked_sub_views.h"
#include "ui/booking_detail/booking_slot_data.h"
#include "ui/common/layout.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

SuperDialogOptions frame(QWidget* content)
{
    SuperDialogOptions options;
    options.contentPadding = {0, 0, 0, 0};
    options.size = DialogSize::share(0.99);
    options.showTitle = false;
    options.content = content;
    options.showActions = false;
    return options;
}

// The large dialog's content area, filled by its modes.
QWidget* contentHolder()
{
    auto* holder = new QWidget;
    holder->setObjectName(u"bookedDialogContent"_s);
    return holder;
}

} // namespace

EventBookedDialogBase::EventBookedDialogBase(QJsonObject slotData, QWidget* content, QWidget* parent)
    : SuperDialog(frame(content), parent), m_slotData(std::move(slotData))
{}

void EventBookedDialogBase::setBookingGameMasters(const QStringList& ids)
{
    m_slotData = withGameMasters(std::move(m_slotData), ids);
}

void EventBookedDialogBase::closeByAction()
{
    accept();
    eventBus().fire(PlanningDialogBookingClose{});
}

namespace phone {

EventBookedDialog::EventBookedDialog(QJsonObject slotData, QWidget* parent)
    : EventBookedDialogBase(slotData, new DialogBookingSlotData(slotData), parent)
{
    setObjectName(u"eventBookedDialog"_s);
    auto* detail = findChild<DialogBookingSlotData*>();
    connect(detail, &DialogBookingSlotDataBase::closeRequested, this, &EventBookedDialogBase::closeByAction);
}

} // namespace phone

namespace large {

EventBookedDialog::EventBookedDialog(QJsonObject slotData, QWidget* parent)
    : EventBookedDialogBase(slotData, contentHolder(), parent), m_modes(new BookedDialogModes(this))
{
    setObjectName(u"eventBookedDialog"_s);
    m_holder = findChild<QWidget*>(u"bookedDialogContent"_s);
    m_slot = ui::vbox({});
    m_holder->setLayout(m_slot);
    connect(m_modes, &BookedDialogModes::changed, this, &EventBookedDialog::rebuild);
    rebuild();
}

void EventBookedDialog::rebuild()
{
    QWidget* content = nullptr;
    const BookedDialogModes::Content shown = m_modes->content();
    if (shown == BookedDialogModes::Content::Slot) {
        QPointer<BookedDialogModes> modes = m_modes;
        QPointer<EventBookedDialog> self = this;
        BookingDetailOperations operations;
        operations.onOpenAttachments = [modes] {
            if (modes)
                modes->onOpenAttachments();
        };
        operations.onOpenSessionForm = [modes] {
            if (modes)
                modes->onOpenSessionForm();
        };
        operations.onOpenTeams = [modes](const QJsonObject& booking, const QJsonArray& subBookings) {
            if (modes)
                modes->onOpenTeams(booking, subBookings);
        };
        operations.onOpenNfcTags = [modes](const QJsonObject& booking, const QJsonArray& subBookings,
                                           const QString& mode, int index) {
            if (modes)
                modes->onOpenNfcTags(booking, subBookings, mode, index);
        };
        operations.onOpenGameMasters = [self] {
            if (!self)
                return;
            std::function<void()> onSaved = [self] {
                if (self)
                    self->rebuild();
            };
            // The selection lives in this dialog's own booking record, saved or not.
            std::function<void(const QStringList&)> onTicked = [self](const QStringList& ids) {
                if (self)
                    self->setBookingGameMasters(ids);
            };
            fireAndForget(openBookingGameMasterDialog(self->slotData(), std::move(onSaved), std::move(onTicked)),
                          "game masters");
        };
        auto* detail = new DialogBookingSlotData(slotData(), std::move(operations));
        connect(detail, &DialogBookingSlotDataBase::closeRequested, this, &EventBookedDialogBase::closeByAction);
        BookingDetailModel* model = detail->model();
        connect(model, &BookingDetailModel::changed, this, [this, model] {
            if (model->data())
                m_loadedBooking = model->data()->booking;
        });
        content = detail;
    } else {
        QPointer<BookedDialogModes> modes = m_modes;
        QPointer<EventBookedDialog> self = this;
        BookedSubViewArguments arguments{slotData(),
                                         m_modes->bookingData(),
                                         m_modes->subBookings(),
                                         [modes] {
                                             if (modes)
                                                 modes->onBack();
                                         },
                                         [self] {
                                             if (self)
                                                 self->closeByAction();
                                         },
                                         m_loadedBooking};
        content = bookedSubView(shown, arguments);
    }
    // The old content may hold the button whose click switched the mode: it leaves at once and goes
    // on the next turn.
    ui::replaceIn(m_slot, content, 1);
}

} // namespace large
