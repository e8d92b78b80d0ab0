#include "ui/order/order_app_nav_dialogs.h"

#include "ui/documents/dialog_order_invoice.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/qrcode_dialog.h"

QCoro::Task<void> openQrcodeDialog(QString text, int size, bool castable)
{
    return DialogQrcode::present(std::move(text), size, castable);
}

QCoro::Task<void> openOrderInvoiceDialog() { co_await DialogOrderInvoice::present(); }

QCoro::Task<void> openSendToDeviceDialog(QJsonArray terminals, QJsonObject order)
{
    return DialogSendToDevice::present(std::move(terminals), std::move(order));
}
