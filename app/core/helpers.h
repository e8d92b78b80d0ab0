#pragma once
// Small helpers used everywhere: the path reader over untyped JSON records, dates in the venue's zone,
// colours sent as text, money and duration texts, and the device predicates behind every layout choice.

#include "core/colors.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The empty text as a JSON value, made once: the default of every path read (building a fresh
// QJsonValue from a text costs three allocations, too many for a read done on every repaint).
const QJsonValue& emptyJsonText();

// Reads `path` ("a.b.c", or a list of keys) in `data`. Missing keys, a null or an empty-text last
// value, and data that is not a map all give `fallback`. A text handed as data is logged.
QJsonValue getIn(const QJsonValue& data, QStringView path, const QJsonValue& fallback = emptyJsonText());
QJsonValue getIn(const QJsonValue& data, const QStringList& path, const QJsonValue& fallback = emptyJsonText());
inline QJsonValue getIn(const QJsonValue& data, const char16_t* path, const QJsonValue& fallback = emptyJsonText())
{
    return getIn(data, QStringView(path), fallback);
}
inline QJsonValue getIn(const QJsonValue& data, const QString& path, const QJsonValue& fallback = emptyJsonText())
{
    return getIn(data, QStringView(path), fallback);
}
// Shorthands for the common reads.
QString getInString(const QJsonValue& data, QStringView path, const QString& fallback = QString());
double getInNumber(const QJsonValue& data, QStringView path, double fallback = 0);
bool getInBool(const QJsonValue& data, QStringView path, bool fallback = false);

// The instant an ISO-8601 text denotes, in "Europe/Paris" (or the organisation's "timezone" when
// `organisationZone`). Throws std::invalid_argument on a text that is not a date-time.
QDateTime parseToUTC(const QString& text, bool organisationZone = false);
// The wall-clock time in Paris of that instant, as a date-time without zone (local time).
QDateTime parseStringWithoutZ(const QString& text);
QTimeZone parisZone();

bool isBeforeOrEqualTo(const QDateTime& self, const QDateTime& other);
bool isAfterOrEqualTo(const QDateTime& self, const QDateTime& other);
QDateTime startOfMonth(const QDateTime& dateTime);

// Money text in the current locale's currency format, always in euros; the value is in currency units.
QString formatCurrency(double units);
// Cents to a money text.
inline QString formatCents(qint64 cents) { return formatCurrency(double(cents) / 100.0); }
// "HH:mm:ss" padded to 8 characters, cut to `length`.
QString formatDuration(qint64 seconds, int length = 8);
// A short relative-time text ("5 min ago") in the current language.
QString convertToAgo(const QDateTime& dateTime, const QDateTime& now = QDateTime::currentDateTime());

Argb convertToColorFromRGB(const QString& text);
Argb convertToColorFromHex(const QString& text);

template <typename KeyFn>
QJsonArray distinctBy(const QJsonArray& list, KeyFn key)
{
    QJsonArray out;
    QList<QJsonValue> seen;
    for (const QJsonValue& item : list) {
        const QJsonValue k = key(item);
        if (seen.contains(k))
            continue;
        seen.append(k);
        out.append(item);
    }
    return out;
}

template <typename T>
QList<T> superJoin(const QList<T>& list, const T& separator)
{
    QList<T> out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out.append(separator);
        out.append(list[i]);
    }
    return out;
}

QString cleanUppercaseString(const QJsonValue& value);
QString cleanLowercaseString(const QJsonValue& value);
QString jsonToText(const QJsonValue& value);

// Device predicates, read from the config box's "SN" and "MODEL".
bool isVirtualDevice();
bool isMobileVirtualDevice();
bool isMobileDevice();
bool isTabletVirtualDevice();

// Which variant of a screen this device shows.
enum class Layout { Phone, Large, None };
// Large: model containing "E800" or "E700", or a tablet-like virtual device; phone: a phone-layout
// device; otherwise no variant.
Layout currentLayout();
