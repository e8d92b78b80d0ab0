#pragma once
// Sending the current order on, once its dialog has closed: the cart link, the payment link, the
// hand-over to other tills, the preparation, the customer's notification and the QR code on the
// customer display. Each outlives the dialog that started it and reports by banner on the screen
// beneath: green only when the server said it was done, red with its "error" when it refused, and
// nothing more when no answer came (the server client has already said so).

#include "domain/payment/order_money.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

// POST /orders/<id>/switch-to-public-cart {"to", "expires_on_minutes"} as typed; a refusal is shown in
// red. Then, whatever the answer, the order is fetched, the stocks reloaded and "/order" opened.
QCoro::Task<void> sendCartLink(QString orderId, QString to, QString minutes);

// Records the pending link payment of `amountText` (already checked, "," read as ".") valid `minutes`
// through addPaymentToOrder. A refusal shows its error and stops. Once recorded, GET
// /payments/<id>/link asks the server to send it; `PaymentSended` fires either way; green
// "general.operation_done" only when the link answer is a success, else red (its error, or
// "sending.link_not_sent" when the payment came back without an id or the link answer has no error).
// `basis` is the order's money the amount was decided from (when the dialog opened): the link passes
// the gate with it, and once recorded pending it is withdrawn (failed on record, no mail sent) when card
// payments recorded before it take what it charges of the rest (`restTakenBefore`).
QCoro::Task<void> sendPaymentLinkFor(QString amountText, QString minutes, OrderMoney basis);

// One plain "order:redirect" {"orderId", "serial_number"} per till, in the order given, on the app's
// real-time connection (held there while it is down). Nothing else: no banner, no request.
void sendOrderToDevices(const QString& orderId, const QStringList& references);

// What the preparation dialog's two buttons do after it closed.
enum class PreparationExit {
    StayOnOrder, // "general.send": the screen changes only when the server took it
    Quit,        // "order.send_and_quit": to "/dashboard" whatever happened
};

// orderPrintToDevice of `orderId`. Accepted: green "general.print_in_progress", fetch, stocks and
// "/order" (or fetch and "/dashboard" when quitting). Refused: red-accent with the error. No answer
// (the printer not ready, the request failed): only what already said so. A printer channel that threw:
// red-accent "sending.printer_failed". When quitting, fetch and "/dashboard" come first, every time.
QCoro::Task<void> sendInPreparation(QString orderId, PreparationExit exit);

// POST /orders/<id>/notify {}: green "general.operation_done" when done, the error in red when refused.
QCoro::Task<void> notifyCustomer(QString orderId);

// Shows `png` on the customer display ("qrcode_screen" {"bytes"}). A failed call shows
// "sending.display_failed" in red and gives false.
QCoro::Task<bool> castQrCode(QByteArray png);
