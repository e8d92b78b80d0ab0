#pragma once
// The search of past orders by a free text, and the texts of its grid's cells. Nothing is stored: a
// search's result lives in the dialog that asked for it.

#include "core/colors.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// GET /orders/search/json with "q" the text exactly as typed. The answer's "orders" when its
// "success" is true, an empty list when it is not, nothing when there was no answer (already
// reported).
QCoro::Task<std::optional<QJsonArray>> searchOrders(QString text);

// The seven cells of one result, in column order: the validation date in the organisation's zone,
// the reference (with the lock flag), the play date in Paris when a line has a slot or a booking
// ("/" otherwise), the customer type, the customer's name, the amount charged and the status badge.
struct OrderSearchCells
{
    QString date;
    QString reference;
    bool locked = false;
    QString playDate;
    QString type;
    QString customer;
    QString amount;
    QString status;
    Argb statusColor = 0;
};
OrderSearchCells orderSearchCells(const QJsonValue& result);

// "customer.type.private" unless the customer is a company; then "customer.type.public_administration"
// or "customer.type.company" (translated).
QString orderSearchCustomerType(const QJsonValue& result);

// The badge colour of a status: red for "failed", "cancelled" and any unknown text, pale amber for
// "pending", blue for "on-hold", green for "completed" and "refunded".
Argb orderStatusBadgeColor(const QString& status);

// A date and time as the grid writes them: the locale's "yMd" then its "jm", of the wall-clock time of
// `when` in its own zone. Empty for an invalid date-time.
QString searchDateText(const QDateTime& when);
