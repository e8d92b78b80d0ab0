#pragma once
// Money texts. Amounts are integer cents everywhere; a currency-unit double only exists on its way to
// a text.

#include <QString>

// Money text in the current locale's currency format, always in euros; the value is in currency units.
QString formatCurrency(double units);
// Cents to a money text.
inline QString formatCents(qint64 cents) { return formatCurrency(double(cents) / 100.0); }
