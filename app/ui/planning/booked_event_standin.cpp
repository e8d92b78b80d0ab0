#include "ui/planning/booked_event_standin.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"

#include <QWidget>

using namespace Qt::StringLiterals;

QCoro::Task<void> openBookedEventDialog(QJsonObject payload)
{
    const QString customer = jsonToText(getIn(payload, u"booking.customer.user.name.full"));
    const QString room = jsonToText(getIn(payload, u"booking.room.name"));
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::label(room, ui::TextRole::Title, {.objectName = u"bookedRoom"_s, .pixelSize = 18}),
                                 ui::label(customer, ui::TextRole::Body, {.objectName = u"bookedCustomer"_s})},
                                {.spacing = 8}));
    auto* dialog = new SuperDialog({.width = 420,
                                    .title = SuperDialog::titleLabel(i18n(u"planning.booked_event"_s)),
                                    .content = content,
                                    .showValidate = false},
                                   hostWindow());
    dialog->setObjectName(u"eventBookedDialog"_s);
    // The close action is the dialog's own: it reports the close, as the booking detail does.
    QObject::connect(dialog, &SuperDialog::closeClicked, dialog, [] { eventBus().fire(PlanningDialogBookingClose{}); });
    co_await showDialog(dialog);
}
