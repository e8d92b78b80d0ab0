#include "domain/payment/terminal_outcome.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/server_answer.h"
#include "domain/payment/payment_status.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// A gateway or proxy in front of the server answers these when the server behind did not answer it
// in time, or could not be reached: whether the request reached the server, and what it did there,
// is not known.
bool gatewayStatus(int status) { return status == 502 || status == 503 || status == 504; }

QJsonObject outcomeLog(const QString& paymentId, TerminalAct act, qint64 cents)
{
    return QJsonObject{{u"paymentId"_s, paymentId},
                       {u"act"_s, act == TerminalAct::Sale ? u"sale"_s : u"refund"_s},
                       {u"amount"_s, moneyText(cents)}};
}

} // namespace

TerminalOutcome handOverOutcome(std::optional<int> status, const QJsonValue& body)
{
    if (!status || !body.isObject())
        return TerminalOutcome::Unknown;
    if (*status >= 200 && *status <= 299) {
        const ServerAnswer read(body);
        if (read.accepted())
            return TerminalOutcome::Made;
        return read.refused() ? TerminalOutcome::Refused : TerminalOutcome::Unknown;
    }
    if (*status >= 400 && *status <= 599 && !gatewayStatus(*status))
        return TerminalOutcome::Refused;
    return TerminalOutcome::Unknown;
}

bool TerminalHandOver::recordedFailed() const { return getInString(answer, u"payment.status") == u"failed"; }

TerminalHandOver readHandOver(const HttpResult& result)
{
    TerminalHandOver handOver;
    // A failure keeps the body of the answer that came (its error status's too); without an
    // answer there is none.
    const bool answered = result.ok() || (result.failure && result.failure->hasAnswer);
    if (answered && result.data.isObject())
        handOver.answer = result.data;
    handOver.outcome = handOverOutcome(answered ? result.statusCode : std::nullopt, handOver.answer);
    handOver.error = ServerAnswer(handOver.answer).error();
    return handOver;
}

QString outcomeUnknownMessage(TerminalAct act, qint64 cents)
{
    const QString key = act == TerminalAct::Sale ? u"payment.terminal_outcome.sale_unknown"_s
                                                 : u"payment.terminal_outcome.refund_unknown"_s;
    return i18n(key, {{u"amount"_s, formatCents(cents)}});
}

QString refundRefusedMessage(qint64 cents)
{
    return i18n(u"payment.terminal_outcome.refund_refused"_s, {{u"amount"_s, formatCents(cents)}});
}

QCoro::Task<void> tellTerminalOutcome(TerminalAct act, TerminalOutcome outcome, qint64 cents, QString paymentId)
{
    switch (outcome) {
    case TerminalOutcome::Made:
        co_return;
    case TerminalOutcome::Refused:
        pushLog(u"POS: Terminal outcome refused"_s, outcomeLog(paymentId, act, cents));
        co_await processDialogPaymentStatus(false, i18n(u"payment.payment_failed"_s));
        co_return;
    case TerminalOutcome::Unknown:
        pushLog(u"POS: Terminal outcome unknown"_s, outcomeLog(paymentId, act, cents));
        co_await processDialogPaymentStatus(false, outcomeUnknownMessage(act, cents));
        co_return;
    }
}
