#include "ui/order/order_app_nav_dialogs.h"

#include "core/channels/display_manager.h"
#include "core/i18n.h"
#include "core/task.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/documents/dialog_order_invoice.h"

#include <QLabel>
#include <QPushButton>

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
    auto* content = new QWidget;
    auto* code = ui::label(text, ui::TextRole::Body, {.objectName = u"qrcodeText"_s, .alignment = Qt::AlignCenter});
    code->setWordWrap(true);
    code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code->setMinimumWidth(size);
    content->setLayout(ui::vbox({code, comingLabel()}, {.spacing = 12}));
    QList<QWidget*> extras;
    if (castable) {
        auto* cast = new QPushButton(i18n(u"order_app_nav.cast"_s));
        cast->setObjectName(u"qrcodeCastButton"_s);
        QObject::connect(cast, &QPushButton::clicked, cast, [text] {
            fireAndForget(
                DisplayManagerHelper::callDirect(QString::fromUtf16(display::kQrcodeScreen), {{u"text"_s, text}}),
                "QR code on the customer display");
        });
        extras.append(cast);
    }
    co_await showDialog(standIn(u"dialogQrcode"_s, u"scan.qr_code"_s, content, extras));
}

QCoro::Task<void> openOrderInvoiceDialog() { co_await DialogOrderInvoice::present(); }

QCoro::Task<void> openSendToDeviceDialog(QJsonArray terminals, QJsonObject order)
{
    Q_UNUSED(order);
    auto* content = new QWidget;
    content->setLayout(ui::vbox({ui::label(QString::number(terminals.size()), ui::TextRole::Muted,
                                           {.objectName = u"sendToDeviceCount"_s, .alignment = Qt::AlignCenter}),
                                 comingLabel()}));
    co_await showDialog(standIn(u"dialogSendToDevice"_s, u"order.send_to_device"_s, content));
}
