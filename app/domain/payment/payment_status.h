#pragma once
// The payment's status as the user reads it, the dialog that tells whether a card or gateway payment
// went through, and the hand-over of a recorded payment to one of the server's payment terminals.

#include "domain/payment/terminal_outcome.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// The translation of "payment.status.<status>".
QString getPaymentStatusTranslated(const QString& status);

// Shows the payment-status dialog (success or failure, with `message`) and completes once the user
// has closed it and every dialog still open beneath it has been closed; the screen under them stays.
QCoro::Task<void> processDialogPaymentStatus(bool success, QString message);

// Asks the server to take payment `paymentId` on its terminal `terminalId` (POST
// /payments/<id>/terminals). Logged whatever the answer; gives what the answer says of the hand-over
// (made, refused, or not known: see terminal_outcome.h), a failed request already reported by the
// client.
//
// The post carries a request key ("Idempotency-Key") made of the payment and the terminal: one payment
// is handed to one terminal once, so a repeat of the same hand-over gets the first one's answer and
// the terminal does not take the card twice.
QCoro::Task<TerminalHandOver> sendPaymentToTerminal(QString paymentId, QString terminalId);
