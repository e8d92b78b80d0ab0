#include "domain/payment/payment_proof.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/payment/payment_modes.h"
#include "domain/settings.h"

#include <QJsonArray>
#include <QTimeZone>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

QString configString(const QString& key)
{
    const QJsonValue value = configBox().get(key);
    return value.isString() ? value.toString() : QString();
}

QString dateText(const QDateTime& when)
{
    const QDateTime paris = when.toTimeZone(QTimeZone("Europe/Paris"));
    return formatSkeleton(paris, u"yMd") + u' ' + formatSkeleton(paris, u"jm");
}

// The record's ISO date-time as the tickets print it; the empty text when it cannot be read.
QString recordDate(const QJsonValue& value)
{
    const std::optional<QDateTime> when = instantOf(value);
    return when ? dateText(*when) : QString();
}

QString poolPath(const QString& document) { return apiPath({u"pool-printers"_s, printerReference(), document}); }

QString textOrEmpty(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

// The ticket a large-layout tile chose.
QString largeTicket(const ProofPrint& print)
{
    if (print.kind == u"customer")
        return print.tickets.customer;
    if (print.kind == u"merchant")
        return print.tickets.merchant;
    return QString();
}

} // namespace

ProofTickets proofTickets(const QJsonObject& payment, Layout layout)
{
    ProofTickets tickets;
    tickets.customer = textOrEmpty(getIn(payment, u"metadata.HOLDER_TICKET"_s));
    tickets.merchant = textOrEmpty(getIn(payment, u"metadata.MERCHANT_TICKET"_s));
    if (layout != Layout::Large)
        return tickets;
    const std::optional<QString> token = isNeptingLoggedIn();
    tickets.terminalLoggedOut = !token || token->isEmpty();
    const QJsonValue terminal = getIn(devicesBox().get(u"current_device"_s), u"terminal"_s);
    tickets.serverTerminal = !terminal.isUndefined() && !terminal.isNull() && !jsonToText(terminal).isEmpty();
    if (tickets.terminalLoggedOut && tickets.serverTerminal) {
        const QString customer = textOrEmpty(getIn(payment, u"metadata.customerReceipt"_s));
        const QString merchant = textOrEmpty(getIn(payment, u"metadata.cashierReceipt"_s));
        if (!customer.isEmpty())
            tickets.customer = customer;
        if (!merchant.isEmpty())
            tickets.merchant = merchant;
    }
    return tickets;
}

QVariantMap buildProofPrintMap(const ProofPrint& print)
{
    const bool proof = print.kind.isEmpty();
    const QJsonObject& order = print.order;
    QJsonObject map{
        {u"organization"_s, settings::organization()},
        {u"startText"_s, settings::ticketStartText()},
        {u"endText"_s, settings::ticketEndText()},
        {u"order"_s, order},
        {u"orderCreatedOn"_s, recordDate(order.value(u"created_on"_s))},
        {u"orderPlayDate"_s, recordDate(order.value(u"play_date"_s))},
        {u"nowDateTime"_s, dateText(appclock::now())},
        {u"customerName"_s, getInString(order, u"customer.user.name.full")},
        {u"deviceModel"_s, configString(u"MODEL"_s)},
        {u"lineDetails"_s, false},
        {u"orderPayments"_s, paymentBox().get(u"list"_s)},
        {u"isProof"_s, true},
        {u"payment"_s, print.payment},
        {u"paymentText"_s, proof ? print.proofText : QString()},
        {u"paymentMode"_s, getPaymentModeName(jsonToText(print.payment.value(u"mode"_s)))},
        {u"paymentCreatedOn"_s, recordDate(print.payment.value(u"created_on"_s))},
    };
    if (print.layout == Layout::Large) {
        const bool viaTerminal = !print.tickets.terminalLoggedOut;
        const bool viaServer = print.tickets.terminalLoggedOut && print.tickets.serverTerminal;
        map.insert(u"ticketData"_s, !proof && viaTerminal ? QJsonValue(largeTicket(print)) : QJsonValue());
        map.insert(u"varivaraveriDodido"_s, !proof && viaServer ? QJsonValue(largeTicket(print)) : QJsonValue());
    } else {
        map.insert(u"ticketData"_s, proof ? QJsonValue() : getIn(print.payment, u"metadata."_s + print.kind));
    }
    return map.toVariantMap();
}

QCoro::Task<void> printPaymentProof(ProofPrint print)
{
    const QString status = co_await checkPrinterStatus();
    if (!status.contains(u"Success"_s)) {
        alertBanner(status, banner_colors::red);
        co_return;
    }
    const bool proof = print.kind.isEmpty();
    if (print.layout != Layout::Large && !proof) {
        // A ticket the payment does not carry, while it has the other one: nothing to print.
        const QString ticket = textOrEmpty(getIn(print.payment, u"metadata."_s + print.kind));
        if (ticket.isEmpty() && (print.tickets.hasCustomer() || print.tickets.hasMerchant()))
            co_return;
    }
    if (print.layout == Layout::Large && isApiPrinter()) {
        if (proof) {
            const QJsonObject body{{u"startText"_s, settings::ticketStartText()},
                                   {u"endText"_s, settings::ticketEndText()},
                                   {u"order"_s, print.order.value(u"_id"_s)},
                                   {u"observations"_s, print.proofText},
                                   {u"payment"_s, print.payment.value(u"_id"_s)}};
            const QString path = poolPath(u"print-payment-proof"_s);
            co_await baseApi().post(path, body);
        } else {
            const bool known = !print.tickets.terminalLoggedOut || print.tickets.serverTerminal;
            const QJsonObject body{{u"ticket"_s, known ? QJsonValue(largeTicket(print)) : QJsonValue()}};
            const QString path = poolPath(u"print-receipt-ticket"_s);
            co_await baseApi().post(path, body);
        }
        co_return;
    }
    try {
        co_await printer_channel::print(buildProofPrintMap(print));
    } catch (const std::exception& error) {
        // Shown nowhere: the printer channel has no message for the user.
        qWarning("payment proof: printer channel failed: %s", error.what());
    }
}

QCoro::Task<bool> sendPaymentProofEmail(QString paymentId, QString to)
{
    QJsonObject query;
    query.insert(u"to"_s, to);
    // Built in a statement of its own: GCC 12 cannot keep an initializer list inside a co_await.
    const QString path = apiPath({u"payments"_s, paymentId, u"email"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path, query);
    if (!answer)
        co_return false;
    if (ServerAnswer(answer).accepted()) {
        alertBanner(i18n(u"general.operation_done"_s), banner_colors::green);
        co_return true;
    }
    alertBanner(getInString(*answer, u"error"), banner_colors::red);
    co_return false;
}
