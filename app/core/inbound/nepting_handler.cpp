#include "core/inbound/nepting_handler.h"

#include "core/channels/method_channel.h"
#include "core/clock.h"
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/print_queue.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcNeptingInbound, "pos.inbound.nepting")

namespace {

const QString kToken = QStringLiteral("token");
// The start leaves it (with the sale's request) for the payment page.
const QString& kLastTransaction = awaited_terminal_answers::cardSaleResult;
// Entries {"fingerprint", "settledAt" (ms since the epoch)}; the start leaves the list.
const QString& kSettled = awaited_terminal_answers::settledResults;
constexpr qsizetype kSettledKept = 50;

QSet<QString>& queuedReceipts()
{
    static QSet<QString> fingerprints;
    return fingerprints;
}
const bool kReceiptsReset = registerSeamReset([] { queuedReceipts().clear(); });

QString settledFingerprint(const QJsonObject& result)
{
    return neptingTicketId(result) + u'|' + jsonToText(result.value(QStringLiteral("GLOBAL_STATUS"))) + u'|'
           + jsonToText(result.value(QStringLiteral("POS_FINAL_AMOUNT")));
}

bool hasValue(const QJsonObject& map, const QString& key)
{
    const QJsonValue value = map.value(key);
    return !value.isUndefined() && !value.isNull();
}

bool configFlag(const QString& key) { return configBox().get(key).toBool(false); }

// Built outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
QString poolReceiptPath()
{
    return apiPath({QStringLiteral("pool-printers"), printerReference(), QStringLiteral("print-receipt-ticket")});
}

QJsonObject idMetadata(const QString& id) { return QJsonObject{{QStringLiteral("id"), id}}; }

QJsonObject receiptBody(const QString& ticket) { return QJsonObject{{QStringLiteral("ticket"), ticket}}; }

QJsonObject printErrorMetadata(const QJsonObject& result, const char* error)
{
    return QJsonObject{{QStringLiteral("data"), result}, {QStringLiteral("error"), QString::fromUtf8(error)}};
}

void reportPrinterNotReady(const QString& ticketId, const QString& status)
{
    pushLog(QStringLiteral("POS: Printer not ready"),
            QJsonObject{{QStringLiteral("ticket"), ticketId}, {QStringLiteral("status"), status}});
    alertBanner(i18n(QStringLiteral("net.receipts_not_printed"), {{QStringLiteral("status"), status}}),
                banner_colors::red);
}

// One receipt, printed where this device prints.
QCoro::Task<void> printTicket(QString model, QString ticket)
{
    if (isApiPrinter()) {
        const auto answer = co_await baseApi().post(poolReceiptPath(), receiptBody(ticket));
        // The client has reported the failure; the queue logs the job as failed.
        if (!answer)
            throw std::runtime_error("the printer pool refused the receipt");
        co_return;
    }
    co_await printer_channel::printReceipt(model, ticket);
}

PrintTaskQueue::PrintTask ticketTask(const QString& model, const QString& ticket)
{
    return [model, ticket] { return printTicket(model, ticket); };
}

} // namespace

void MethodChannelCallNepting::initMethodChannel(InboundCallback callback)
{
    methodChannelFlutterNepting().setMethodCallHandler(
        [callback = std::move(callback)](const MethodCall& call) { return handle(call, callback); });
}

QCoro::Task<QVariant> MethodChannelCallNepting::handle(MethodCall call, InboundCallback callback)
{
    const auto done = [&callback] {
        if (callback)
            callback(QStringLiteral("ok"));
    };
    try {
        const QJsonValue argument = call.jsonArguments();
        if (call.method != u"retrieve_nepting_token")
            pushLog(QStringLiteral("POS: Retour Nepting (%1)").arg(call.method), argument);

        if (call.method == u"retrieve_nepting_token") {
            neptingBox().put(kToken, argument);
            eventBus().fire(MethodChannelResponseToken{});
            done();
        } else if (call.method == u"result_nepting_transaction") {
            const bool present = argument.isObject();
            const QJsonObject result = argument.toObject();
            if (present
                && (hasValue(result, QStringLiteral("MERCHANT_TRANS_ID"))
                    || hasValue(result, QStringLiteral("MERCHANT_TRS_ID")))
                && isSettledTerminalResult(result)) {
                // Sent again after it was applied to its payment: neither stored again (the warning
                // dialog would offer it) nor printed again.
                pushLog(QStringLiteral("POS: Retour Nepting en double"), idMetadata(neptingTicketId(result)));
                done();
            } else if (present
                       && (hasValue(result, QStringLiteral("MERCHANT_TRANS_ID"))
                           || hasValue(result, QStringLiteral("MERCHANT_TRS_ID")))) {
                // The payment page finishes the payment from the stored result; no event.
                const bool sentAgain = neptingBox().get(kLastTransaction) == QJsonValue(result);
                neptingBox().put(kLastTransaction, result);
                processNeptingTicket(result, sentAgain);
                done();
            } else {
                if (present && isAbandonedResultCode(jsonToText(result.value(QStringLiteral("EXTENDED_RESULT_TEXT")))))
                    uiServices().closeTopDialog();
                eventBus().fire(MethodChannelResponseTransaction{result});
                done();
            }
        } else if (call.method == u"result_nepting_closing_transaction") {
            eventBus().fire(MethodChannelResponseClosingTransaction{argument.toObject()});
            done();
        } else if (call.method == u"result_nepting_transaction_refund") {
            eventBus().fire(MethodChannelResponseTransactionRefund{argument.toObject()});
            done();
        }
    } catch (const std::exception& e) {
        // What was already done (the log entry, a stored token or result) stays; the terminal gets no value.
        qCWarning(lcNeptingInbound) << "terminal call" << call.method << "failed:" << e.what();
    }
    co_return QVariant();
}

std::optional<QString> isNeptingLoggedIn()
{
    const QJsonValue token = neptingBox().get(kToken);
    if (!token.isString())
        return std::nullopt;
    return token.toString();
}

QString neptingTicketId(const QJsonObject& result)
{
    for (const char16_t* key : {u"MERCHANT_PRIVATE_DATA", u"MERCHANT_TRANS_ID", u"MERCHANT_TRS_ID"}) {
        const QString id = getInString(result, key);
        if (!id.isEmpty())
            return id;
    }
    return QStringLiteral("none");
}

bool isAbandonedResultCode(const QString& extendedResultText)
{
    // The first whole number of the text is the result's code.
    static const QRegularExpression firstNumber(QStringLiteral("(?<![0-9])([0-9]+)"));
    const QRegularExpressionMatch match = firstNumber.match(extendedResultText);
    if (!match.hasMatch())
        return false;
    const QString code = match.captured(1);
    return code == u"30" || code == u"31";
}

void processNeptingTicket(const QJsonObject& result, bool sentAgain)
{
    fireAndForget(printNeptingTickets(result, sentAgain), "terminal receipts");
}

QCoro::Task<void> printNeptingTickets(QJsonObject result, bool sentAgain)
{
    try {
        const QString holderTicket = getInString(result, u"HOLDER_TICKET");
        const QString merchantTicket = getInString(result, u"MERCHANT_TICKET");
        const bool holderEnabled = configFlag(QStringLiteral("posPaymentCustomerTicketEnabled"));
        const bool merchantEnabled = configFlag(QStringLiteral("posPaymentMerchantTicketEnabled"));
        const QString model = configBox().get(QStringLiteral("MODEL")).toString();
        const QString id = neptingTicketId(result);

        const QString status = co_await checkPrinterStatus();
        // A result the terminal sent again: its receipts are queued once. While they still wait the
        // queue drops the copies itself; once printed, nothing is queued again.
        const QString fingerprint = settledFingerprint(result);
        auto& known = queuedReceipts();
        if (sentAgain && known.contains(fingerprint)
            && !PrintTaskQueue::instance().hasKey(QStringLiteral("payment-%1-ticket-holder").arg(id))
            && !PrintTaskQueue::instance().hasKey(QStringLiteral("payment-%1-ticket-merchant").arg(id))) {
            pushLog(QStringLiteral("POS: Receipts already printed"), idMetadata(id));
            co_return;
        }
        // A printer that is not ready prints neither receipt; the result stays stored for the payment
        // page. The cashier is told, or the customer would leave without a receipt nobody noticed.
        if (!status.contains(u"Success")) {
            reportPrinterNotReady(id, status);
            co_return;
        }
        known.insert(fingerprint);
        if (known.size() > 200)
            known.erase(known.begin());
        auto& queue = PrintTaskQueue::instance();
        // The holder's receipt is queued first: the customer leaves with it while the merchant's prints.
        if (!holderTicket.isEmpty() && holderEnabled)
            co_await queue.addPrintTask(QStringLiteral("payment-%1-ticket-holder").arg(id),
                                        ticketTask(model, holderTicket));
        if (!merchantTicket.isEmpty() && merchantEnabled)
            co_await queue.addPrintTask(QStringLiteral("payment-%1-ticket-merchant").arg(id),
                                        ticketTask(model, merchantTicket));
    } catch (const std::exception& e) {
        pushLog(QStringLiteral("POS: ERROR PRINT TICKET"), printErrorMetadata(result, e.what()));
    }
}

bool isSettledTerminalResult(const QJsonObject& result)
{
    const QString print = settledFingerprint(result);
    const QJsonArray settled = neptingBox().get(kSettled).toArray();
    return std::any_of(settled.begin(), settled.end(), [&print](const QJsonValue& entry) {
        return entry.toObject().value(QStringLiteral("fingerprint")).toString() == print;
    });
}

void markTerminalResultSettled(const QJsonObject& result)
{
    if (isSettledTerminalResult(result))
        return;
    QJsonArray settled = neptingBox().get(kSettled).toArray();
    settled.append(QJsonObject{{QStringLiteral("fingerprint"), settledFingerprint(result)},
                               {QStringLiteral("settledAt"), double(appclock::now().toMSecsSinceEpoch())}});
    while (settled.size() > kSettledKept)
        settled.removeFirst();
    neptingBox().put(kSettled, settled);
}

void forgetOldSettledResults()
{
    const QJsonArray before = neptingBox().get(kSettled).toArray();
    const qint64 now = appclock::now().toMSecsSinceEpoch();
    const qint64 kept = std::chrono::duration_cast<std::chrono::milliseconds>(kSettledResultKept).count();
    QJsonArray after;
    for (const QJsonValue& entry : before) {
        QJsonObject settled = entry.toObject();
        const QJsonValue at = settled.value(QStringLiteral("settledAt"));
        // An entry without its time cannot tell its age: it goes.
        if (!at.isDouble() || now - at.toInteger() >= kept)
            continue;
        // Applied "later than now": the clock was set back since; its age counts from now.
        if (at.toInteger() > now)
            settled.insert(QStringLiteral("settledAt"), double(now));
        after.append(settled);
    }
    if (after.isEmpty())
        neptingBox().remove(kSettled);
    else if (after != before)
        neptingBox().put(kSettled, after);
}
