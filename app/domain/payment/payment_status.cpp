#include "domain/payment/payment_status.h"

#include "core/i18n.h"
#include "core/log.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/request_within.h"
#include "domain/domain_dialogs.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

QString getPaymentStatusTranslated(const QString& status) { return i18n(u"payment.status."_s + status); }

QCoro::Task<void> processDialogPaymentStatus(bool success, QString message)
{
    co_await openPaymentStatusDialog(success, std::move(message));
}

namespace {
QByteArray handOverRequestKey(const QString& paymentId, const QString& terminalId)
{
    return (u"terminals:"_s + paymentId + u':' + terminalId).toUtf8();
}
} // namespace

QCoro::Task<TerminalHandOver> sendPaymentToTerminal(QString paymentId, QString terminalId)
{
    TerminalHandOver handOver;
    // "/payments//terminals" must never go out: no terminal was asked.
    handOver.outcome = TerminalOutcome::Refused;
    if (!paymentId.isEmpty()) {
        const QString path = apiPath({u"payments"_s, paymentId, u"terminals"_s});
        const QJsonObject body{{u"terminal"_s, terminalId}};
        HeaderList headers;
        headers.append({QByteArrayLiteral("Idempotency-Key"), handOverRequestKey(paymentId, terminalId)});
        // The server answers once the customer has finished at its terminal.
        const HttpResult result = co_await postForResultWithin(path, body, headers, handOverWait());
        handOver = readHandOver(result);
    }
    pushLog(u"POS: Paiement vers TPE"_s, QJsonObject{{u"paymentId"_s, paymentId}, {u"terminalId"_s, terminalId}});
    co_return handOver;
}
