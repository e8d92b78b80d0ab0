#pragma once
// The dialogs the order bar opens that belong to other screens, one function each, so that each is
// swapped for the real dialog in one place: the invoices (ui/documents), the QR code and send-to-a-till
// dialogs (ui/sending). Each completes when its dialog has closed.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <QCoroTask>

// The QR code dialog: shows `text` (plain text) at `size`; with `castable` a button sends the code to
// the customer display.
QCoro::Task<void> openQrcodeDialog(QString text, int size, bool castable);

// The invoice dialog; fires DialogOrderInvoiceClose when it closes.
QCoro::Task<void> openOrderInvoiceDialog();

// The send-to-another-till dialog with the terminal list and the order.
QCoro::Task<void> openSendToDeviceDialog(QJsonArray terminals, QJsonObject order);
