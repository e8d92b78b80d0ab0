#pragma once
// Dates in the venue's zone, and the duration and relative-time texts.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// The instant an ISO-8601 text denotes, in "Europe/Paris" (or the organisation's "timezone" when
// `organisationZone`). Throws std::invalid_argument on a text that is not a date-time.
QDateTime parseToUTC(const QString& text, bool organisationZone = false);
// The wall-clock time in Paris of that instant, as a date-time without zone (local time).
QDateTime parseStringWithoutZ(const QString& text);
QTimeZone parisZone();

bool isBeforeOrEqualTo(const QDateTime& self, const QDateTime& other);
bool isAfterOrEqualTo(const QDateTime& self, const QDateTime& other);
QDateTime startOfMonth(const QDateTime& dateTime);

// "HH:mm:ss" padded to 8 characters, cut to `length`.
QString formatDuration(qint64 seconds, int length = 8);
// A short relative-time text ("5 min ago") in the current language.
QString convertToAgo(const QDateTime& dateTime, const QDateTime& now = QDateTime::currentDateTime());
