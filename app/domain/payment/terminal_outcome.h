#pragma once
// What became of a sale or a refund handed to a terminal: one rule for every terminal road (a sale
// or a refund, on one of the server's terminals or on the card terminal beside the till).
//
// Made: the terminal took the card. Refused: an answer says it did not (the terminal refused, or the
// server said it would not act on the hand-over); the payment or refund is failed on record and staff
// read that it failed. Unknown: no answer says anything (the line cut, the client's wait passed while
// the customer was still at the terminal, a 5xx, a 409 or 429, an answer that cannot be read): the
// terminal may have taken the card, so the payment or refund stays pending on record and staff are
// told the outcome is to check, never that it failed.

#include "core/net/http_client.h"

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <optional>

enum class TerminalOutcome { Made, Refused, Unknown };

// An answer to a hand-over (POST /payments/<id>/terminals) by its HTTP status and body. When the
// answer carries the payment with its status, that status decides: "captured" Made, "failed" Refused,
// any other Unknown. Otherwise the one rule of every act (`answerOutcome`, core/net/act_outcome.h):
// Done is Made, Refused Refused, Unknown Unknown.
TerminalOutcome handOverOutcome(std::optional<int> status, const QJsonValue& body);

// How long a hand-over (a sale's or a refund's) waits for the server's answer. The server answers once
// the customer has finished at its terminal (card, PIN, the slips printed), which a terminal itself
// allows up to a few minutes: the client's usual deadline would cut the wait while the customer is
// still typing. Only the hand-overs wait this long; replaceable so that a test may shorten it.
inline constexpr std::chrono::milliseconds kHandOverWait{std::chrono::minutes(3)};
std::chrono::milliseconds handOverWait();
void setHandOverWait(std::chrono::milliseconds wait);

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
// The words of a card the terminal charged `cents` for a payment of order `orderReference` no longer on
// record (removed while the terminal worked): the money is on no record, to check.
QString chargedNotOnRecordMessage(qint64 cents, const QString& orderReference);
// The words of a card terminal's sale whose answer came but could not be recorded: to check.
QString saleNotRecordedMessage(qint64 cents);
// The words of a card terminal's refund whose answer came but could not be recorded: to check.
QString refundNotRecordedMessage(qint64 cents);
// The words of a card terminal's refund refused or abandoned, which was failed on record.
QString refundRefusedMessage(qint64 cents);

// Tells staff what became of payment or refund `paymentId` of `cents`: nothing for Made; the
// payment-status dialog with "payment failed" for Refused, with the words above for Unknown (both
// logged). Completes once the dialog is closed.
QCoro::Task<void> tellTerminalOutcome(TerminalAct act, TerminalOutcome outcome, qint64 cents, QString paymentId);
