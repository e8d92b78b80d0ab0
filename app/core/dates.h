#pragma once
// Dates in the venue's zone, and the duration and relative-time texts.

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QTimeZone>

#include <optional>

// The one reader of an instant in a record, beside centsOf (core/money.h), flagOf (core/json_path.h)
// and numberOf/countOf (core/numbers.h): the instant an ISO-8601 date-time text denotes, in
// "Europe/Paris" (or the organisation's "timezone" when `organisationZone`). Nothing, and never an
// exception, for what is not such a text: absent, null, the empty text, a number, a map, "tomorrow", or
// an organisation zone the device does not know. The call site says what stands for it.
std::optional<QDateTime> instantOf(const QJsonValue& value, bool organisationZone = false);
std::optional<QDateTime> instantOf(const QString& text, bool organisationZone = false);

// The same instant, but throws std::invalid_argument where instantOf gives nothing: for texts the code
// wrote itself (tests, fixtures). The app reads a record's date by instantOf; scripts/check-format
// refuses parseToUTC in the app outside the date code.
QDateTime parseToUTC(const QString& text, bool organisationZone = false);
// The wall-clock time in Paris of that instant, as a date-time without zone (local time).
QDateTime parseStringWithoutZ(const QString& text);
QTimeZone parisZone();

bool isBeforeOrEqualTo(const QDateTime& self, const QDateTime& other);
bool isAfterOrEqualTo(const QDateTime& self, const QDateTime& other);
QDateTime startOfMonth(const QDateTime& dateTime);

// "HH:mm:ss" padded to 8 characters, cut to `length`.
QString formatDuration(qint64 seconds, int length = 8);
// A short relative-time text ("5 min ago") in the current language, from `now` or the app clock's now.
QString convertToAgo(const QDateTime& dateTime, const QDateTime& now);
QString convertToAgo(const QDateTime& dateTime);
