#pragma once
// The days of the room-slot screens. Every day here is a calendar day in Europe/Paris: "today", the
// day a slot starts on and the day the availability is asked for, whatever zone the till runs in.
// Steps move the calendar date (a day is not always 86,400 seconds long).

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>

// The month a calendar shows: blank places before the first (Monday first), number of days.
struct CalendarMonth
{
    QDate first;
    int prependDays = 0;
    int daysInMonth = 0;
};

CalendarMonth calendarMonth(QDate anyDayOfMonth);
// The first of the month before ("previous") or after ("next"); years roll over.
QDate changeMonth(QDate month, bool next);
// A day can be picked unless it is before today.
bool dayIsAvailable(QDate day, QDate today);
// Today in Paris, from the app clock.
QDate parisToday();

// The day `days` calendar days after `when` (before, when negative), at the same wall-clock time in
// Paris where that time exists.
QDateTime stepParisDay(const QDateTime& when, int days);
// Midnight of `day` in Paris.
QDateTime parisMidnight(QDate day);

// The availability request's "date": "yyyy-MM-dd HH:mm:ss.zzz" then "Z" for a UTC value or the
// value's offset ("+0100", "+0200").
QString availabilityDateText(const QDateTime& when);

// The Paris day a slot's "start" falls on; an invalid date when the text is not a date-time.
QDate parisDayOfStart(const QString& start);

// The slots of `results` that start on `day`, earliest first (equal starts keep the server's order).
QJsonArray slotsOfDay(const QJsonArray& results, QDate day);
