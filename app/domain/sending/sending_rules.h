#pragma once
// The rules of the dialogs that send the order on, without widgets: the payment link's amount (its
// prefill and its check), the payment map it posts, the ship date's text and picker range, and the
// tills ticked for a hand-over in the order they were ticked.

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTime>

// The amount field's first text: what is left to pay as the server's decimal text ("15.0", "0.05"),
// "0" when nothing is left (zero or overpaid).
QString paymentLinkPrefill(qint64 leftToPayCents);

// A typed link amount read against what is left to pay. `text` is the typed text with every "," as "."
// (what is posted); `errorKey` names the refusal, empty when the amount may go.
struct LinkAmount
{
    QString text;
    qint64 cents = 0;
    QString errorKey;
    bool accepted() const { return errorKey.isEmpty(); }
};

// Accepted (blanks around it dropped): digits, at most two decimals after one point (or comma), above 0 and not above
// `leftToPayCents`. Refusals: "sending.amount_invalid" (not an amount, or more than two decimals),
// "sending.amount_zero" (0 or less), "sending.amount_above_left" (more than is left).
LinkAmount checkLinkAmount(const QString& typed, qint64 leftToPayCents);

// The pending card payment whose link the customer gets: "status", "mode", "balance", "amount",
// "expires_time", "is_sharepay", the texts as given.
QJsonObject paymentLinkMap(const QString& amountText, const QString& minutesText);

// The ship date as the server reads it: "yyyy-MM-dd HH:mm:ss.zzz", seconds and milliseconds zero.
QString shipDateText(QDate date, QTime time);

// What the ship-date dialog keeps while it is open: the chosen day and time (today and now at first),
// the day it was opened (marked in the picker, the picker's range around it) and the time it was
// opened (where the time picker always opens).
class ShipDateChoice
{
public:
    explicit ShipDateChoice(const QDateTime& openedAt);

    QDate date() const { return m_date; }
    QTime time() const { return m_time; }
    QDate today() const { return m_today; }
    QTime openingTime() const { return m_openingTime; }
    // From 1 January two years before today's year to 1 January two years after.
    QDate firstDay() const { return QDate(m_today.year() - 2, 1, 1); }
    QDate lastDay() const { return QDate(m_today.year() + 2, 1, 1); }

    void pickDate(QDate date);
    void pickTime(QTime time);
    QString text() const { return shipDateText(m_date, m_time); }

private:
    QDate m_today;
    QTime m_openingTime;
    QDate m_date;
    QTime m_time;
};

// The tills ticked in the hand-over dialog, in the order they were ticked: ticking again after an
// untick puts the till last.
class DeviceTicks
{
public:
    void set(const QString& reference, bool ticked);
    bool ticked(const QString& reference) const { return m_order.contains(reference); }
    const QStringList& order() const { return m_order; }

private:
    QStringList m_order;
};
