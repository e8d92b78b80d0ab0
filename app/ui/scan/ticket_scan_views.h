#pragma once
// The two areas of the ticket scan, shared by its phone sheet and its large dialog: the ticket (why it
// cannot be used, its dates and uses, its entry, what it admits to) and its order (summary card, lines,
// amount bar; nothing editable).

#include <QJsonObject>

#include <functional>

class DialogTicketScanState;
class QWidget;

namespace ticket_scan {

QWidget* ticketArea(const DialogTicketScanState& state, bool large);

// `onCard` and `onBar` are the taps on the summary card and on the amount bar.
QWidget* orderArea(const QJsonObject& order, bool large, std::function<void()> onCard, std::function<void()> onBar);

} // namespace ticket_scan
