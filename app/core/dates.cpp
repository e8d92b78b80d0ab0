#include "core/dates.h"

#include "core/clock.h"
#include "core/i18n.h"
#include "core/store/hive_helper.h"

#include <stdexcept>

QTimeZone parisZone()
{
    static const QTimeZone zone(QByteArrayLiteral("Europe/Paris"));
    return zone;
}

namespace {

QDateTime isoDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    return parsed;
}

// The zone instants are shown in; invalid when the organisation names a zone the device does not know.
QTimeZone shownZone(bool organisationZone)
{
    if (!organisationZone)
        return parisZone();
    // Making a zone reads the zone database from disk; lists read a few dates a row. The zone is kept
    // with the name it was made from, so a new organisation zone is made as soon as the name changes.
    struct Made
    {
        QString name;
        QTimeZone zone;
        bool done = false;
    };
    thread_local Made last;
    const QString name = configBox().get(QStringLiteral("timezone")).toString();
    if (!last.done || name != last.name) {
        last.zone = QTimeZone(name.toUtf8());
        last.name = name;
        last.done = true;
    }
    return last.zone;
}

} // namespace

std::optional<QDateTime> instantOf(const QString& text, bool organisationZone)
{
    if (text.isEmpty())
        return std::nullopt;
    const QDateTime parsed = isoDateTime(text);
    if (!parsed.isValid())
        return std::nullopt;
    const QTimeZone zone = shownZone(organisationZone);
    if (!zone.isValid())
        return std::nullopt;
    return parsed.toTimeZone(zone);
}

std::optional<QDateTime> instantOf(const QJsonValue& value, bool organisationZone)
{
    if (!value.isString())
        return std::nullopt;
    return instantOf(value.toString(), organisationZone);
}

QDateTime parseToUTC(const QString& text, bool organisationZone)
{
    if (const std::optional<QDateTime> when = instantOf(text, organisationZone))
        return *when;
    if (!isoDateTime(text).isValid())
        throw std::invalid_argument("not a date-time: " + text.toStdString());
    throw std::invalid_argument("unknown organisation time zone: "
                                + configBox().get(QStringLiteral("timezone")).toString().toStdString());
}

QDateTime parseStringWithoutZ(const QString& text)
{
    const QDateTime paris = parseToUTC(text);
    return QDateTime(paris.date(), paris.time(), Qt::LocalTime);
}

bool isBeforeOrEqualTo(const QDateTime& self, const QDateTime& other) { return self <= other; }
bool isAfterOrEqualTo(const QDateTime& self, const QDateTime& other) { return self >= other; }

QDateTime startOfMonth(const QDateTime& dateTime)
{
    const QDate d = dateTime.date();
    return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0), Qt::LocalTime);
}

QString formatDuration(qint64 seconds, int length)
{
    const bool negative = seconds < 0;
    const qint64 s = negative ? -seconds : seconds;
    QString text = QStringLiteral("%1:%2:%3")
                       .arg(s / 3600)
                       .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
                       .arg(s % 60, 2, 10, QLatin1Char('0'));
    if (negative)
        text.prepend(u'-');
    text = text.rightJustified(8, u'0');
    return text.left(length);
}

QString convertToAgo(const QDateTime& dateTime) { return convertToAgo(dateTime, appclock::now()); }

QString convertToAgo(const QDateTime& dateTime, const QDateTime& now)
{
    const qint64 secs = dateTime.secsTo(now);
    if (secs < 60)
        return i18n(QStringLiteral("time_ago.now"));
    if (secs < 3600)
        return i18n(QStringLiteral("time_ago.minutes"), {{QStringLiteral("n"), QString::number(secs / 60)}});
    if (secs < 86400)
        return i18n(QStringLiteral("time_ago.hours"), {{QStringLiteral("n"), QString::number(secs / 3600)}});
    return i18n(QStringLiteral("time_ago.days"), {{QStringLiteral("n"), QString::number(secs / 86400)}});
}
