#include "domain/sending/sending_rules.h"

#include "core/money.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString paymentLinkPrefill(qint64 leftToPayCents) { return leftToPayCents > 0 ? moneyText(leftToPayCents) : u"0"_s; }

LinkAmount checkLinkAmount(const QString& typed, qint64 leftToPayCents)
{
    LinkAmount amount;
    amount.text = QString(typed).replace(u',', u'.').trimmed();
    static const QRegularExpression shape(u"^\\d+(\\.\\d{1,2})?$"_s);
    const QString& trimmed = amount.text;
    if (!shape.match(trimmed).hasMatch()) {
        amount.errorKey = u"sending.amount_invalid"_s;
        return amount;
    }
    // Whole units and up to two decimals read as cents without going through a double.
    const qsizetype point = trimmed.indexOf(u'.');
    const QString units = point < 0 ? trimmed : trimmed.left(point);
    const QString decimals = point < 0 ? QString() : trimmed.mid(point + 1).leftJustified(2, u'0');
    bool unitsOk = false;
    const qint64 whole = units.toLongLong(&unitsOk);
    if (!unitsOk || whole > 1'000'000'000) {
        amount.errorKey = u"sending.amount_above_left"_s;
        return amount;
    }
    amount.cents = whole * 100 + (decimals.isEmpty() ? 0 : decimals.toLongLong());
    if (amount.cents <= 0)
        amount.errorKey = u"sending.amount_zero"_s;
    else if (amount.cents > leftToPayCents)
        amount.errorKey = u"sending.amount_above_left"_s;
    return amount;
}

QJsonObject paymentLinkMap(const QString& amountText, const QString& minutesText)
{
    QJsonObject map;
    map.insert(u"status"_s, u"pending"_s);
    map.insert(u"mode"_s, u"credit-card"_s);
    map.insert(u"balance"_s, u"credit"_s);
    map.insert(u"amount"_s, amountText);
    map.insert(u"expires_time"_s, minutesText);
    map.insert(u"is_sharepay"_s, false);
    return map;
}

QString shipDateText(QDate date, QTime time)
{
    // Written from the day and the time apart: a wall-clock time the process's own zone skips (the
    // night clocks go forward) must not move.
    return date.toString(u"yyyy-MM-dd"_s) + u' ' + QTime(time.hour(), time.minute()).toString(u"HH:mm:ss.zzz"_s);
}

ShipDateChoice::ShipDateChoice(const QDateTime& openedAt)
    : m_today(openedAt.date()), m_openingTime(openedAt.time()), m_date(m_today), m_time(m_openingTime)
{}

void ShipDateChoice::pickDate(QDate date)
{
    if (date.isValid())
        m_date = date;
}

void ShipDateChoice::pickTime(QTime time)
{
    if (time.isValid())
        m_time = time;
}

void DeviceTicks::set(const QString& reference, bool ticked)
{
    m_order.removeAll(reference);
    if (ticked)
        m_order.append(reference);
}
