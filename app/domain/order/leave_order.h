#pragma once
// Leaving the current order by a navigation button. On "/order" and "/order-payments" the
// organisation may forbid leaving an order that still carries the point of sale's placeholder
// customer, or warn before leaving one that is not settled. The decision is a pure function of its
// inputs; where it turns on the order's money, the bars take the money read from the server at the
// tap (`readLeaveOrderInputs`), and open the dialog it names.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

struct LeaveOrderInputs
{
    QString currentRoute;
    bool noCustomerExitAllowed = true;   // "posOrderNoCustomerExitAllowed", true without a value
    bool onHoldAlert = false;            // "posOrderOnHoldAlert"
    bool onHoldExitAllowed = false;      // "posOrderOnHoldExitAllowed"
    bool overpaymentExitAllowed = false; // "posOrderOverpaymentExitAllowed"
    QJsonObject order;                   // the order box's "order"
    qint64 leftToPay = 0;                // cents; positive: not fully paid, negative: overpaid
    qint64 creditedCents = 0;            // what the order's credit notes already give back of an excess
    qint64 underWayCents = 0;            // the refunds still under way (waiting for their terminal)
    bool skipCustomerCheck = false;
};

// The settings, order and amount left to pay as the boxes hold them now, for a tap on `currentRoute`.
LeaveOrderInputs currentLeaveOrderInputs(const QString& currentRoute, bool skipCustomerCheck);
// The same, with the order's money read from the server (`readOrderMoney`) whenever the warning may
// turn on it (the alert is on, an order screen is left): a page left stale would warn of an order
// another till has settled, or let go of one another till's removal left owing. When the order read
// differs from the boxes, it is fetched into them, so that the screen shows what the warning says.
// Unread: the boxes' figures, as before the read.
QCoro::Task<LeaveOrderInputs> readLeaveOrderInputs(QString currentRoute, bool skipCustomerCheck);

struct LeaveOrderDecision
{
    enum class Step { Navigate, CustomerDialog, PaymentDialog };
    Step step = Step::Navigate;

    // For the payment dialog: its message key, whether "general.leave_page" is offered, and whether
    // the main action is the refund ("order.make_refund") rather than going to the payment screen.
    QString messageKey;
    bool canLeave = false;
    bool refund = false;
};

LeaveOrderDecision decideLeaveOrder(const LeaveOrderInputs& in);
