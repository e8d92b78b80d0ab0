#pragma once
// The payment terminal's calls to the app: its login token and the results of its transactions. What
// must outlive a screen (the token, the last result carrying a transaction id) goes into the nepting
// box; the rest becomes events of the bus. The terminal's receipts are printed through the print queue.

#include "core/channels/standard_codec.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

using InboundCallback = std::function<void(const QString&)>;

class MethodChannelCallNepting
{
public:
    // Sets the handler of the inbound terminal channel; `callback` hears "ok" once a call was handled.
    static void initMethodChannel(InboundCallback callback);
    // One call, as the channel hands it over; answers no value. Never raises.
    static QCoro::Task<QVariant> handle(MethodCall call, InboundCallback callback);
};

// The terminal's login token, or nothing when the terminal is not logged in.
std::optional<QString> isNeptingLoggedIn();

// Queues the printing of a transaction's receipts and returns at once. `sentAgain`: the terminal sent
// the result that is already stored; its receipts are not queued again once they have printed.
void processNeptingTicket(const QJsonObject& result, bool sentAgain = false);
// The same, awaited: completes once the receipts were queued (or found not to be printed).
QCoro::Task<void> printNeptingTickets(QJsonObject result, bool sentAgain = false);

// The identifier in the receipts' queue keys: the result's private data (the payment's id), else its
// merchant transaction id, so that two payments never share a key; "none" when it has neither.
QString neptingTicketId(const QJsonObject& result);

// True when the result's code is 30 or 31 (the terminal gave up on the transaction), read as a whole
// number: "30", "31 - ..." or "Code 30" count, "130" or "2030" do not.
bool isAbandonedResultCode(const QString& extendedResultText);

// Results already applied to their payment, remembered in the nepting box by a fingerprint of the
// payment they name, their status and their amount, so that a result the terminal sends again is
// neither stored nor printed a second time. A later result of the same payment with another status
// (a final one after a result that was not) still counts.
// The list outlives a start (the terminal may send a result again after it); each entry is kept
// `kSettledResultKept` from its applying, forgotten by `forgetOldSettledResults` at the start.
bool isSettledTerminalResult(const QJsonObject& result);
void markTerminalResultSettled(const QJsonObject& result);
inline constexpr std::chrono::hours kSettledResultKept{24};
void forgetOldSettledResults();
