#include "ui/order/order_app_nav_dialogs.h"

#include "core/channels/display_manager.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/dialog_order_invoice.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/qrcode_dialog.h"

#include <QLabel>

namespace {

using namespace Qt::StringLiterals;

SuperDialog* standIn(const QString& objectName, const QString& titleKey, QWidget* content,
                     QList<QWidget*> extraButtons = {})
{
    auto* dialog = new SuperDialog({.width = 420,
                                    .title = SuperDialog::titleLabel(i18n(titleKey)),
                                    .content = content,
                                    .showValidate = false,
                                    .extraButtons = std::move(extraButtons)},
                                   hostWindow());
    dialog->setObjectName(objectName);
    return dialog;
}

QLabel* comingLabel()
{
    return ui::label(i18n(u"order_app_nav.coming"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter});
}

} // namespace

QCoro::Task<void> openOrderBarStandIn(QString objectName, QString titleKey)
{
    co_await showDialog(standIn(objectName, titleKey, comingLabel()));
}

QCoro::Task<void> openQrcodeDialog(QString text, int size, bool castable)
{
    return DialogQrcode::present(std::move(text), size, castable);
}

QCoro::Task<void> openOrderInvoiceDialog() { co_await DialogOrderInvoice::present(); }

QCoro::Task<void> openSendToDeviceDialog(QJsonArray terminals, QJsonObject order)
{
    return DialogSendToDevice::present(std::move(terminals), std::move(order));
}
