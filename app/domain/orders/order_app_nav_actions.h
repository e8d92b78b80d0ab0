#pragma once
// The work of the order bar's own actions: the order ticket, the first invoice, the removal and the
// customer display's summary. Each reads the boxes when it starts and runs in the domain, so that it
// finishes even when the bar is rebuilt or its screen left meanwhile.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

// The print map of the order ticket for the printer channel (see printOrderTicket). The dates are read
// in Europe/Paris and written as the locale's numeric date and its hour and minute; a missing or
// invalid date gives the empty text.
QJsonObject orderTicketPrintMap(const QJsonObject& order, const QJsonValue& organization, const QString& startText,
                                const QString& endText, const QString& deviceModel);

// Prints the current order's ticket. With a pool printer: POST
// /pool-printers/<reference>/print-order-ticket {"startText", "endText", "order" (id), "lines"}, whatever
// the lines; the green banner "general.print_in_progress" when the pool took it, a red one with its
// "error" when it refused. Otherwise the printer must answer "Success" to "getPrinterStatus" (else a
// red banner with its answer, or with the channel's failure, and nothing printed); an order without
// lines prints nothing; an order with a loyalty card asks for the card's movements on the order
// (GET /loyalty-cards/<card uuid>/movements/<order uuid>) and puts them in the map when "success" is true;
// then "print" with the map, and the green banner once the printer took it (a red one with the
// channel's failure otherwise).
QCoro::Task<void> printOrderTicket();

// The invoice action's request: when the order has no invoice yet and the user may add one, POST
// /orders/<id>/invoice {"amount_charged"} then fetch the order (its invoices come with it). A refusal
// shows a red banner with the server's "error". Gives whether the order now has invoices, read from
// the order box; false after a refusal.
QCoro::Task<bool> ensureOrderInvoice();

// POST /orders/<id>/remove; opens "/dashboard" as the only screen when the answer says "success" true.
// A refusal shows a red banner with its "error"; no answer (already reported) leaves the screen as it
// is. Gives whether the order was removed.
QCoro::Task<bool> removeOrderFromBar(QString orderId);

// The customer display shows the order's summary ("order_resume" was the last method sent).
bool customerDisplayShowsOrder();
// Shows the order box's order on the customer display, or puts the display back to its default
// when it already shows it. Failures of the display are ignored.
QCoro::Task<void> toggleOrderOnCustomerDisplay();
