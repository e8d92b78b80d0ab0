#pragma once
// What the calculation tools hand to a payment panel, and the rules around it that need no screen: the
// bound of a tool's amount by the rest of the order it was computed from, and the count of payments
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
};

// A tool's amount as a payment of the order as `basis` shows it: at most the rest to charge there (what
// is left less the card payments pending), so that no tool charges past the rest its own figures
// assumed. Nothing for an amount of zero or below, or when nothing is left to charge.
std::optional<ToolPayment> boundedToolPayment(qint64 amount, QJsonArray paidLines, const OrderMoney& basis);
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
