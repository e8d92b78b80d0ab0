#include "domain/payment/terminal_outcome.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/net/act_outcome.h"
#include "core/net/server_answer.h"
#include "core/seams.h"
#include "domain/payment/payment_status.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// What the payment carried by the answer says, whatever the status: its own record decides.
std::optional<TerminalOutcome> carriedPaymentOutcome(const QJsonObject& body)
{
    const QJsonValue payment = body.value(u"payment"_s);
    if (!payment.isObject())
        return std::nullopt;
    const QJsonValue status = payment.toObject().value(u"status"_s);
    if (!status.isString())
        return std::nullopt;
    if (status == u"captured"_s)
        return TerminalOutcome::Made;
    if (status == u"failed"_s)
        return TerminalOutcome::Refused;
    return TerminalOutcome::Unknown;
}

std::chrono::milliseconds& handOverWaitSlot()
{
    static std::chrono::milliseconds wait = kHandOverWait;
    return wait;
}

const bool kReset = registerSeamReset([] { handOverWaitSlot() = kHandOverWait; });

QJsonObject outcomeLog(const QString& paymentId, TerminalAct act, qint64 cents)
{
    return QJsonObject{{u"paymentId"_s, paymentId},
                       {u"act"_s, act == TerminalAct::Sale ? u"sale"_s : u"refund"_s},
                       {u"amount"_s, moneyText(cents)}};
}

} // namespace

TerminalOutcome handOverOutcome(std::optional<int> status, const QJsonValue& body)
{
    if (status && body.isObject())
        if (const std::optional<TerminalOutcome> carried = carriedPaymentOutcome(body.toObject()))
            return *carried;
    switch (answerOutcome(status, body)) {
    case ActOutcome::Done:
        return TerminalOutcome::Made;
    case ActOutcome::Refused:
        return TerminalOutcome::Refused;
    case ActOutcome::Unknown:
        break;
    }
    return TerminalOutcome::Unknown;
}

std::chrono::milliseconds handOverWait() { return handOverWaitSlot(); }

void setHandOverWait(std::chrono::milliseconds wait) { handOverWaitSlot() = wait; }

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

QString chargedNotOnRecordMessage(qint64 cents, const QString& orderReference)
{
    return i18n(u"payment.terminal_outcome.sale_charged_not_on_record"_s,
                {{u"amount"_s, formatCents(cents)}, {u"order"_s, orderReference}});
}

QString saleNotRecordedMessage(qint64 cents)
{
    return i18n(u"payment.terminal_outcome.sale_not_recorded"_s, {{u"amount"_s, formatCents(cents)}});
}

QString refundNotRecordedMessage(qint64 cents)
{
    return i18n(u"payment.terminal_outcome.refund_not_recorded"_s, {{u"amount"_s, formatCents(cents)}});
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
