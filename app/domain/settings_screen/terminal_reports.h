#pragma once
// The card terminal's two reports: the request from the settings screen, and the printing of the
// ticket the terminal sends back later. On large layouts one subscriber lives as long as the app, so a
// report prints once, also when it arrives after the user left the settings screen.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

namespace settings_screen {

// Asks the terminal for a report (nepting_channel::kTerminalSummaryReport or kReconciliationReport) ("reports" with the
// stored terminal token, null when there is none). The answer is not read: the report comes back as a terminal result.
QCoro::Task<void> requestTerminalReport(QString subMessage);

// Prints a terminal result's "HOLDER_TICKET" when the printer is ready: on the printer pool when the
// device prints there, else on its own printer, as the queued task "print_ticket_data", then shows the
// green banner "general.print_in_progress". A result without that text prints nothing; a printer not
// ready and a failed print show nothing (the queue logs the failure).
QCoro::Task<void> printTerminalResult(QJsonObject result);

// Installs the app-lifetime subscriber that prints terminal results on large layouts; once.
void installTerminalReportPrinting();

} // namespace settings_screen
