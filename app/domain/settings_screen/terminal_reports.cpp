#include "domain/settings_screen/terminal_reports.h"

#include "core/channels/method_channel.h"
#include "core/device.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/server_answer.h"
#include "core/print_queue.h"
#include "core/seams.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"

#include <QJsonValue>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace settings_screen {
namespace {

std::optional<Subscription>& printing()
{
    static std::optional<Subscription> subscription;
    return subscription;
}
const bool kReset = registerSeamReset([] { printing().reset(); });

QString poolTicketPath() { return apiPath({u"pool-printers"_s, printerReference(), u"print-receipt-ticket"_s}); }

QJsonObject ticketBody(const QString& ticket) { return QJsonObject{{u"ticket"_s, ticket}}; }

// The report prints away from the screen that asked for it, often after the cashier left it: once the
// printer has taken it, a banner says so. A failure throws, and the queue logs it.
QCoro::Task<void> sendTicket(QString ticket)
{
    if (isApiPrinter()) {
        const QString path = poolTicketPath();
        const QJsonObject body = ticketBody(ticket);
        const std::optional<QJsonValue> answer = co_await baseApi().post(path, body);
        if (!ServerAnswer(answer).accepted())
            throw std::runtime_error("the printer pool did not take the terminal report");
    } else {
        co_await printer_channel::printTicketData(ticket);
    }
    alertBanner(i18n(u"general.print_in_progress"_s), banner_colors::green);
}

QVariantMap reportArguments(const QString& subMessage)
{
    const QJsonValue token = neptingBox().get(u"token"_s);
    return {{u"sub_message"_s, subMessage}, {u"token"_s, token.isString() ? QVariant(token.toString()) : QVariant()}};
}

QString holderTicket(const QJsonObject& result)
{
    const QJsonValue ticket = result.value(u"HOLDER_TICKET"_s);
    return ticket.isString() ? ticket.toString() : QString();
}

} // namespace

QCoro::Task<void> requestTerminalReport(QString subMessage)
{
    const QVariantMap arguments = reportArguments(subMessage);
    try {
        const QString method = QStringLiteral("reports");
        co_await methodChannelNepting().invokeMethod(method, arguments);
    } catch (const std::exception&) {
        // A device without a terminal, or a terminal that refuses: the page shows nothing either way.
    }
}

QCoro::Task<void> printTerminalResult(QJsonObject result)
{
    const QString text = holderTicket(result);
    if (text.isEmpty())
        co_return;
    const QString status = co_await checkPrinterStatus();
    if (!status.contains(QStringLiteral("Success")))
        co_return;
    PrintTaskQueue::PrintTask task = [text] { return sendTicket(text); };
    const QString key = QStringLiteral("print_ticket_data");
    co_await PrintTaskQueue::instance().addPrintTask(key, std::move(task));
}

void installTerminalReportPrinting()
{
    if (printing())
        return;
    printing() =
        eventBus().subscribe<MethodChannelResponseTransaction>([](const MethodChannelResponseTransaction& event) {
            // Phones start the reports but do not print them.
            if (currentLayout() == Layout::Large)
                fireAndForget(printTerminalResult(event.result), "print a terminal report");
        });
}

} // namespace settings_screen
