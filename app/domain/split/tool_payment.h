#pragma once
// What the calculation tools hand to a payment panel, and the rules around it that need no screen: the
// amount a tool hands over, what becomes of it once the order moves under it, and the count of payments
// that settle no line.
//
// A tool never posts: it gives a ToolPayment (the amount in cents, and for the lines tool the order
// lines it settles) to the payment panel the view shows, and is told of the recorded payment through
// its completion function.

#include "domain/payment/order_money.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

struct ToolPayment
{
    qint64 amount = 0;    // cents, above zero
    QJsonArray paidLines; // "origin_paid_lines" entries; empty but for the lines tool
    // The order's money the amount was computed from: the charge passes the gate against it, so that a
    // refresh between the tool's computation and the validation cannot let a stale amount through.
    std::optional<OrderMoney> basis;

    bool operator==(const ToolPayment&) const = default;
};

// A tool's amount as a payment of the order as `basis` shows it: the amount as the tool computed it,
// past the rest too (paying more than is left is the cashier's call, and the excess is then given back
// through the refund dialog). Nothing for an amount of zero or below, or when `toolRefusal` says no.
std::optional<ToolPayment> toolPayment(qint64 amount, QJsonArray paidLines, const OrderMoney& basis);
// Why a tool's amount of `amount` may not go to a payment panel on `basis`: card payments (or payment
// links) pending there take the rest it would charge, so the gate would refuse it (`chargeRefusal`).
// Empty when it may.
QString toolRefusal(qint64 amount, const OrderMoney& basis);

// What became of a payment step's hand-over once the order read shows other money than its basis:
// the order moved after the tool computed the amount (another till paid or started a card payment, a
// payment was removed, this till fetched the order again, or the gate stopped the charge and fetched
// it). The amount was decided on money the order no longer holds, so it may take no more than the rest
// to charge of the order as read: it stays when the rest holds it, is brought down to the rest when
// it passes it, and goes back to the tool when nothing is left to charge. The cashier is told when it
// is brought down or taken back; an amount typed or computed afterwards is the cashier's.
struct HandOverFollow
{
    enum class Kind {
        Unchanged, // the hand-over stands on the money read (or there is none)
        Moved,     // it now stands on the money read, its amount at most that rest
        Withdrawn, // nothing is left to charge on the money read: the hand-over is emptied
    };
    Kind kind = Kind::Unchanged;
    // What the cashier is told: the amount brought down, or why nothing can be charged; empty when the
    // amount stays as computed.
    QString notice;
};
// `handed` follows `now` (see HandOverFollow); a hand-over that carries no basis is left as it is.
HandOverFollow followHandOver(std::optional<ToolPayment>& handed, const OrderMoney& now);

// Why a tool's amount found nothing to charge on `basis`: card payments pending take the rest, or
// nothing is left to pay.
QString nothingToChargeReason(const OrderMoney& basis);

// Puts `paidLines` on a payment map as "origin_paid_lines" when there are any.
void attachPaidLines(QJsonObject& payment, const QJsonArray& paidLines);

// The payments of `list` whose "origin_paid_lines" is missing or empty, whatever their status (the
// shares drawer's warning band). The lines tool counts differently: see pay_lines::parsePaidLines.
int paymentsWithoutPaidLines(const QJsonArray& list);

// Cents as the boxes keep them (a number; a numeric text is read too); anything else counts as 0.
qint64 boxCents(const QJsonValue& value);

// A record's "status" is "failed".
bool isFailedPayment(const QJsonObject& payment);
