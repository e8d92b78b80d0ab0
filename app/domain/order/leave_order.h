#pragma once
// Leaving the current order by a navigation button. On "/order" and "/order-payments" the
// organisation may forbid leaving an order that still carries the point of sale's placeholder
// customer, or warn before leaving one that is not settled. The decision is a pure function of what
// the boxes and settings hold at the tap; the bars run it and open the dialog it names.

#include <QJsonObject>
#include <QString>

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

// The settings, order and amount left to pay as they stand now, for a tap on `currentRoute`.
LeaveOrderInputs currentLeaveOrderInputs(const QString& currentRoute, bool skipCustomerCheck);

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
