#pragma once
// Dates as the locale writes them, from skeletons: a skeleton names the fields ("MMMEd": short month,
// weekday, day) and the locale decides their order, separators and forms ("mar. 14 juil.",
// "Tue, Jul 14", "Di., 14. Juli"). Qt has no skeleton API, so ICU's pattern generator does the work.
//
// Skeletons the screens use: "MMMEd", "jm", "yMd", "MMMMEEEEd", "Hm", "EEEE", "MMMM", "yMMMM", "MMMd".

#include <QDateTime>
#include <QString>
#include <QStringView>

// The instant `when` in Europe/Paris time (whatever the process's zone), written as `skeleton` asks in
// the app's locale (`appLocale`). An invalid date-time gives an empty text.
QString formatSkeleton(const QDateTime& when, QStringView skeleton);
// The same in the locale `localeName` ("fr", "en", "de", "en_GB", "de-CH").
QString formatSkeleton(const QDateTime& when, QStringView skeleton, QStringView localeName);

// The instant a record's ISO-8601 text denotes (read by instantOf, core/dates.h) as its day and time
// ("yMd" and "jm"); the empty text when it is not such a text.
QString dayAndTimeText(const QString& isoText, bool organisationZone = false);
// The same of an instant already read.
QString dayAndTimeText(const QDateTime& when);

// The pattern the locale makes of a skeleton ("MMMEd" in "fr" is "EEE d MMM"); empty when ICU fails.
QString skeletonPattern(QStringView skeleton, QStringView localeName);
