#pragma once
// Reading untyped JSON records: the path reader every screen uses, and the text forms of values.

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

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
// The one rule for a flag in a record or a setting: true and false as they are, and the forms the
// server and older configurations also write, the texts "true"/"false" and "1"/"0" and the numbers 1
// and 0. Absent (missing, null, the empty text) and anything else ("yes", 2, a map) give `fallback`,
// which each call site chooses (a setting's default lives in domain/settings.h).
bool flagOf(const QJsonValue& value, bool fallback);

// Shorthands for the common reads; getInBool reads its flag by flagOf.
QString getInString(const QJsonValue& data, QStringView path, const QString& fallback = QString());
double getInNumber(const QJsonValue& data, QStringView path, double fallback = 0);
bool getInBool(const QJsonValue& data, QStringView path, bool fallback = false);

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
