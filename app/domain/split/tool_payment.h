#pragma once
// What the calculation tools hand to a payment panel, and the rules around it that need no screen: the
// amount a free-amount panel opens with, and the count of payments that settle no line.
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

// The amount a free-amount panel is prefilled with, as the decimal text of cents: `amount` when it is
// not empty; otherwise the rest to charge (what is left less the card payments pending) when above
// zero, else the empty text.
QString freeAmountPrefill(const QString& amount = {});

// Puts `paidLines` on a payment map as "origin_paid_lines" when there are any.
void attachPaidLines(QJsonObject& payment, const QJsonArray& paidLines);

// The payments of `list` whose "origin_paid_lines" is missing or empty, whatever their status (the
// shares drawer's warning band). The lines tool counts differently: see pay_lines::parsePaidLines.
int paymentsWithoutPaidLines(const QJsonArray& list);

// Cents as the boxes keep them (a number; a numeric text is read too); anything else counts as 0.
qint64 boxCents(const QJsonValue& value);

// A record's "status" is "failed".
bool isFailedPayment(const QJsonObject& payment);
