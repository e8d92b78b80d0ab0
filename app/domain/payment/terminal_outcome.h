#pragma once
// What became of a sale or a refund handed to a terminal: one rule for every terminal road (a sale
// or a refund, on one of the server's terminals or on the card terminal beside the till).
//
// Made: the terminal took the card. Refused: an answer says it did not (the terminal refused, or the
// server answered its own error and made no hand-over); the payment or refund is failed on record and
// staff read that it failed. Unknown: no answer says anything (the line cut, the client's deadline
// passed while the customer was still at the terminal, a gateway's 502, 503 or 504, an answer that
// cannot be read): the terminal may still have taken the card, so the payment or refund stays pending
// on record and staff are told the outcome is to check, never that it failed.

#include "core/net/http_client.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

enum class TerminalOutcome { Made, Refused, Unknown };

// An answer to a hand-over (POST /payments/<id>/terminals) by its HTTP status and body: a 2xx map
// with "success" true is Made, with "success" false Refused; an error status whose body is one of the
// server's JSON maps is Refused, except a gateway's 502, 503 and 504 (the server behind may have acted);
// no status, or any other answer, is Unknown.
TerminalOutcome handOverOutcome(std::optional<int> status, const QJsonValue& body);

// A hand-over as its answer says.
struct TerminalHandOver
{
    TerminalOutcome outcome = TerminalOutcome::Unknown;
    QJsonValue answer; // the answer's body when one came (also an error status's); null otherwise
    QString error;     // the answer's "error", empty when none

    // The server already recorded the payment failed ("payment.status" of its answer).
    bool recordedFailed() const;
};
TerminalHandOver readHandOver(const HttpResult& result);

enum class TerminalAct { Sale, Refund };

// The words an unknown outcome of a sale or refund of `cents` is told with: not known, check the
// terminal's slip, remove the pending row if it did not go through.
QString outcomeUnknownMessage(TerminalAct act, qint64 cents);
// The words of a card terminal's refund refused or abandoned, which was failed on record.
QString refundRefusedMessage(qint64 cents);

// Tells staff what became of payment or refund `paymentId` of `cents`: nothing for Made; the
// payment-status dialog with "payment failed" for Refused, with the words above for Unknown (both
// logged). Completes once the dialog is closed.
QCoro::Task<void> tellTerminalOutcome(TerminalAct act, TerminalOutcome outcome, qint64 cents, QString paymentId);
