#pragma once
// The one rule for a number or a count read from a record, beside centsOf (core/money.h, amounts in
// cents) and flagOf (core/json_path.h, flags). Servers write numbers as JSON numbers or as texts.

#include <QJsonValue>
#include <QtGlobal>

#include <optional>

// A finite number, or a text in C form once trimmed ("12.5", " 7 ", "-3", "1e3"). Anything else gives
// nothing: what is not finite ("inf", "nan", "Infinity", "1e999" and the numbers themselves), other
// texts ("12,5", "twelve", the empty text), booleans, null, absent, maps and lists. A number that
// cannot be read is never shown: the call site says what stands for it. getInNumber reads by it.
std::optional<double> numberOf(const QJsonValue& value);
inline double numberOf(const QJsonValue& value, double fallback) { return numberOf(value).value_or(fallback); }

// A count (players, quantities, tickets, lines) read by numberOf and rounded half away from zero to a
// whole number (2.5 -> 3, "4" -> 4, -2.5 -> -3): one rounding for every count. Nothing when numberOf
// gives nothing or the number is past the range of qint64.
std::optional<qint64> countOf(const QJsonValue& value);
inline qint64 countOf(const QJsonValue& value, qint64 fallback) { return countOf(value).value_or(fallback); }
