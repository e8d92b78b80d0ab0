#pragma once
// The door's reading of a scanned ticket: whether it may go in (and why not), whether its holder may go
// out, which recording buttons it offers, and the ticket's order fetched for display without becoming
// the current order. Layout-free: the phone sheet and the large dialog (ui/scan/dialog_ticket_scan.h)
// show this state and answer what the user chose; `runTicketScanAnswer` does it once they have closed.

#include "core/device.h"
#include "core/load_tag.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <QCoroTask>

#include <optional>
#include <vector>

// Entries allowed by a ticket's (or gift voucher's) "max_redemptions": a missing value counts as 1, and
// 0 allows any number. A "times_redeemed" that is not a number reads 0.
bool ticketHasUsesLeft(const QJsonValue& record);

struct TicketAvailability
{
    bool available = true;
    QString messageKey; // the reason when not available
};

// In this order: used up, order not paid (status absent counts as "on-hold"), a booking's play date not
// today (Paris calendar dates of both), a ticket without booking past its "end" or before its "start".
TicketAvailability ticketAvailability(const QJsonObject& ticket, const QJsonValue& order, const QDateTime& now);

struct TicketExit
{
    bool hasDuration = false;               // the room's "ticket_has_duration", or the product's without room
    QJsonValue lastEntryId;                 // "last_event_ticket_redeemed" (null when absent)
    std::optional<QJsonObject> lastEntry;   // that event, only with a duration
    int minimumMinutes = 30;                // room's, else product's "ticket_min_exit_duration", else 30
    bool exitAllowed = false;               // the minimum stay has passed since the last entry
    std::optional<QDateTime> estimatedExit; // last entry + "ticket_duration" minutes (when above 0)
};

// Decided once, at `now`: a dialog left open does not change its mind.
TicketExit ticketExitRule(const QJsonObject& ticket, const QDateTime& now);

struct TicketButton
{
    bool all = false;  // every ticket of the order, else this one
    bool exit = false; // records an exit, else an entry
    QString labelKey;
    bool primary = false;       // the primary colour, else dark grey
    bool frameValidate = false; // the large frame's validate button (else a button of its own)
};

// The recording buttons, in their order on screen: none unless the ticket is available or its exit is
// allowed; this ticket's, and all tickets' with multiple validation.
std::vector<TicketButton> ticketScanButtons(bool available, bool exitMode, bool multiple, Layout layout);

enum class TicketAmountBar { Completed, NothingDue, Due };
// The order's amount bar: settled with lines, settled without lines, or an amount left to pay.
TicketAmountBar ticketAmountBar(const QJsonObject& order);

// What the user chose in the dialog, done once it has closed.
struct TicketScanAnswer
{
    enum class Kind { Record, OpenOrder, OpenPayments };
    Kind kind = Kind::Record;
    bool all = false;
    bool exit = false;
    QJsonObject ticket;
    QJsonArray orderTickets;
    QString orderId;
};

// Records the entry or exit (processTicketsRedeemed), or makes the order current and opens "/order"
// (after reloading the stock) or "/order-payments"; a fetch that brings no order opens nothing.
QCoro::Task<void> runTicketScanAnswer(TicketScanAnswer answer);

class DialogTicketScanState : public QObject
{
    Q_OBJECT
public:
    DialogTicketScanState(QJsonObject ticket, QJsonValue order, Layout layout, QObject* parent = nullptr);

    const QJsonObject& ticket() const { return m_ticket; }
    QString orderId() const;
    Layout layout() const { return m_layout; }

    // Availability and exit, decided when the state was made.
    bool ticketIsAvailable() const { return m_availability.available; }
    QString availabilityMessage() const;
    const TicketExit& exit() const { return m_exit; }
    bool exitMode() const { return m_exit.exitAllowed; }
    bool buttonsShown() const { return ticketIsAvailable() || exitMode(); }
    bool multipleValidationEnabled() const { return m_multiple; }
    std::vector<TicketButton> buttons() const;

    // Texts of the ticket area.
    QString title() const;
    std::optional<QDateTime> ticketDate() const { return m_ticketDate; }
    std::optional<QDateTime> ticketStartDate() const { return m_ticketStartDate; }
    QString usageText() const;
    QString lastRedeemedText() const; // empty without "last_redeemed"
    bool showsEntryLine() const;
    QString entryLine() const;
    QString estimatedExitLine() const; // empty unless the large layout has an estimate
    int ticketDuration() const;
    struct Detail
    {
        QString labelKey;
        QString name;
    };
    std::vector<Detail> details() const;

    // The order as last fetched (nothing before the first answer, or when every fetch failed).
    const std::optional<QJsonObject>& order() const { return m_order; }
    bool orderLoaded() const { return m_order.has_value(); }
    QJsonArray orderTickets() const { return m_orderTickets; }
    // Fetches the order without storing it; only the newest fetch's answer is applied.
    void loadOrder();
    // Shows `order` as the fetched one (what an answer does; screens shown without a server too).
    void applyOrder(const QJsonObject& order);

    TicketScanAnswer recordAnswer(bool all) const;
    TicketScanAnswer openAnswer(TicketScanAnswer::Kind kind) const;

Q_SIGNALS:
    void changed();

private:
    QJsonObject m_ticket;
    QJsonValue m_orderRef;
    Layout m_layout;
    QDateTime m_today;
    TicketAvailability m_availability;
    TicketExit m_exit;
    bool m_multiple = false;
    std::optional<QDateTime> m_ticketDate;
    std::optional<QDateTime> m_ticketStartDate;
    std::optional<QJsonObject> m_order;
    QJsonArray m_orderTickets;
    LoadTag m_generation;
};
