#pragma once
// Money texts. Amounts are integer cents everywhere; a currency-unit double only exists on its way to
// a text, and server amounts become cents at the edge through the readers below.

#include <QJsonValue>
#include <QString>

#include <optional>

// Money text in the app's locale (`appLocale`), always in euros; the value is in currency units.
QString formatCurrency(double units);
// Cents to a money text.
inline QString formatCents(qint64 cents) { return formatCurrency(double(cents) / 100.0); }
// A money figure the screens show, or a dash ("—") when it is not known: an order's figure that the
// strict reading (`wholeCentsOf`) refuses is unknown, never shown as another amount, "0" or "null".
QString formatCentsOrDash(std::optional<qint64> cents);

// Money the server receives is written from integral cents by the functions of this block only, never
// from a double's text nor from arithmetic on currency-unit doubles: a total is worked out in cents
// first (centsTimesQuantity), then written here.
//
// The decimal text the server wants for an amount: at least one decimal and no trailing zero past the
// first ("15.0", "15.05", "15.5", "-3.5", "0.01"). No grouping, a dot whatever the locale.
QString moneyText(qint64 cents);
// The same with exactly two decimals ("15.00", "15.05", "-3.50").
QString moneyTextTwoDecimals(qint64 cents);
// The same as moneyText, but a whole amount as its digits alone ("30", "-3", "12.5", "12.34").
QString moneyTextWholeAsDigits(qint64 cents);
// An amount for the fields the server takes as a JSON number in currency units (15.05): the nearest
// double to the decimal, which JSON writes back as that decimal.
QJsonValue moneyNumber(qint64 cents);
// The cents of a unit price in currency units times a quantity: the price is rounded to the cent first
// (as centsFromUnits) and multiplied in cents when the quantity is whole; a fractional quantity rounds
// the product to the cent. 4.1 x 3 -> 1230, never 1229.9999...
qint64 centsTimesQuantity(double unitPrice, double quantity);

// A server amount in currency units to cents. The double is read as the decimal the server wrote (the
// shortest text that gives back the same double: 1.005 is "1.005", not 1.00499999999999989...), then
// rounded half away from zero to the cent: 1.005 -> 101, -1.005 -> -101, 12.344 -> 1234, and
// 0.1 + 0.2 (0.30000000000000004) -> 30. Not a number gives 0; beyond the range of qint64 cents
// saturates.
qint64 centsFromUnits(double units);

// A decimal text in currency units with a point ("19.99", "12.345", "0.5", "7", ".5", "12.", "-2.00") to
// cents taken exactly on its digits, any digit past the second decimal dropped: 19.99 -> 1999,
// 12.345 -> 1234, 0.5 -> 50. Anything else (blanks inside, a comma, exponents, several points) gives
// nothing.
std::optional<qint64> centsDroppingFraction(const QString& text);

// The one rule for an amount in cents read from a record (order and line totals, "leftToPay", a
// payment's "amount"): a number, or a numeric text with a point ("1250", "12.5", " 7 "), rounded half
// away from zero to a whole cent (12.5 -> 13, -12.5 -> -13, 1249.6 -> 1250), never truncated.
// Absent (missing, null, the empty text) and anything else (other texts, booleans, maps, non-finite
// numbers) give `fallback`; beyond the range of qint64 saturates.
qint64 centsOf(const QJsonValue& value, qint64 fallback = 0);
// The common case inline (a finite number in range): order parsing reads a few amounts per line.
qint64 centsOfOther(const QJsonValue& value, qint64 fallback);
inline qint64 centsOf(const QJsonValue& value, qint64 fallback)
{
    if (value.isDouble()) {
        const double cents = value.toDouble();
        if (cents > -9.2e18 && cents < 9.2e18) // false for NaN, which the full rule handles
            return qRound64(cents);
    }
    return centsOfOther(value, fallback);
}

// The strict rule for an amount of an order read to move money ("leftToPay", a payment's "amount", a
// credit note's "amount_off"): a JSON number holding whole cents (1500, -300). Anything else (a text
// such as "15.00", a fraction, null, missing, a boolean, a number past what a double holds exactly)
// gives nothing: a figure guessed there would charge or give back the wrong amount. What the screens
// show of an order's money reads it the same way (`formatCentsOrDash`). The bound is 2^53: from there on
// a double no longer tells two neighbouring whole numbers apart, so a figure written by the server as
// 9007199254740993 reads as ...992; below it every whole number is itself.
std::optional<qint64> wholeCentsOf(const QJsonValue& value);

// An amount from a JSON record: a number in currency units (as centsFromUnits), or a numeric text with
// a dot or a comma as decimal separator ("15.05", "15,05", "-3", " 7.5 ") under the same rounding.
// Anything else (other texts, grouping, exponents, null, booleans, non-finite or out-of-range numbers)
// gives nothing.
std::optional<qint64> centsFromJson(const QJsonValue& value);
