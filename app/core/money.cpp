#include "core/money.h"

#include "core/i18n.h"
#include "core/numbers.h"

#include <QLocale>
#include <QtNumeric>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Cents from the digits of an exact decimal, rounded half away from zero at the third decimal. Gives
// nothing past the range of qint64.
std::optional<qint64> roundDecimal(bool negative, std::string_view whole, std::string_view fraction,
                                   bool truncate = false)
{
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max());
    quint64 cents = 0;
    const auto push = [&cents](char digit) {
        const quint64 d = quint64(digit - '0');
        if (cents > (limit - d) / 10)
            return false;
        cents = cents * 10 + d;
        return true;
    };
    for (const char c : whole)
        if (!push(c))
            return std::nullopt;
    for (size_t i = 0; i < 2; ++i)
        if (!push(i < fraction.size() ? fraction[i] : '0'))
            return std::nullopt;
    // The decimal is exact, so a third digit of 5 or more is at least half a cent.
    if (!truncate && fraction.size() > 2 && fraction[2] >= '5') {
        if (cents == limit)
            return std::nullopt;
        ++cents;
    }
    return negative ? -qint64(cents) : qint64(cents);
}

bool allDigits(std::string_view text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "[+-]digits[(.|,)digits]" to cents.
std::optional<qint64> centsFromText(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const size_t separator = text.find_first_of(".,");
    const std::string_view whole = text.substr(0, separator);
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (whole.empty() || !allDigits(whole))
        return std::nullopt;
    if (separator != std::string_view::npos && (fraction.empty() || !allDigits(fraction)))
        return std::nullopt;
    return roundDecimal(negative, whole, fraction);
}

std::optional<qint64> centsFromDouble(double units)
{
    if (!std::isfinite(units))
        return std::nullopt;
    // The shortest fixed text that reads back as the same double is the decimal the server sent.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), units, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    return centsFromText(std::string_view(buffer.data(), size_t(end - buffer.data())));
}

} // namespace

QString formatCurrency(double units)
{
    // The venues bill in euros: the symbol never follows the UI language (an English UI showing "$"
    // for euros would misstate every amount).
    // The app's language, not the system's: a French till reads "289,90 €" on a system without a locale.
    return appLocale().toCurrencyString(units, QStringLiteral("€"), 2);
}

QString formatCentsOrDash(std::optional<qint64> cents) { return cents ? formatCents(*cents) : QStringLiteral("—"); }

QString moneyText(qint64 cents)
{
    // Unsigned so that the most negative amount has a magnitude too.
    const quint64 magnitude = cents < 0 ? 0 - quint64(cents) : quint64(cents);
    const quint64 fraction = magnitude % 100;
    QString text = QString::number(magnitude / 100);
    if (cents < 0)
        text.prepend(u'-');
    text += u'.';
    text += QChar(u'0' + char16_t(fraction / 10));
    if (fraction % 10 != 0)
        text += QChar(u'0' + char16_t(fraction % 10));
    return text;
}

QString moneyTextTwoDecimals(qint64 cents)
{
    QString text = moneyText(cents);
    if (text.size() - text.indexOf(u'.') == 2)
        text += u'0';
    return text;
}

QString moneyTextWholeAsDigits(qint64 cents)
{
    QString text = moneyText(cents);
    if (cents % 100 == 0)
        text.chop(2); // ".0"
    return text;
}

QJsonValue moneyNumber(qint64 cents) { return QJsonValue(double(cents) / 100.0); }

qint64 centsTimesQuantity(double unitPrice, double quantity)
{
    if (std::isfinite(quantity) && quantity == std::trunc(quantity) && std::abs(quantity) < 1e9) {
        const qint64 unit = centsFromUnits(unitPrice);
        const qint64 times = qint64(quantity);
        qint64 total = 0;
        if (!qMulOverflow(unit, times, &total))
            return total;
    }
    return centsFromUnits(unitPrice * quantity);
}

qint64 centsFromUnits(double units)
{
    if (std::isnan(units))
        return 0;
    if (const std::optional<qint64> cents = centsFromDouble(units))
        return *cents;
    return units < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

std::optional<qint64> centsDroppingFraction(const QString& text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    std::string_view rest(latin.constData(), size_t(latin.size()));
    bool negative = false;
    if (!rest.empty() && rest.front() == '-') {
        negative = true;
        rest.remove_prefix(1);
    }
    const size_t point = rest.find('.');
    const std::string_view whole = rest.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : rest.substr(point + 1);
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    // Non-ASCII text was turned into '?' above, which allDigits refuses.
    return roundDecimal(negative, whole.empty() ? std::string_view("0") : whole, fraction, true);
}

qint64 centsOfOther(const QJsonValue& value, qint64 fallback)
{
    const std::optional<double> number = numberOf(value);
    if (!number)
        return fallback;
    const double cents = *number;
    // Past 2^63 a double holds no fraction to round, and qRound64 would overflow.
    constexpr double bound = 9.2e18;
    if (cents >= bound)
        return std::numeric_limits<qint64>::max();
    if (cents <= -bound)
        return std::numeric_limits<qint64>::min();
    return qRound64(cents);
}

std::optional<qint64> wholeCentsOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double cents = value.toDouble();
    // From 2^53 on a double no longer tells neighbouring whole numbers apart: 2^53 itself may have been
    // written as 2^53 + 1. Such a figure is no amount of an order.
    constexpr double exact = 9007199254740992.0;
    if (!std::isfinite(cents) || std::abs(cents) >= exact || cents != std::trunc(cents))
        return std::nullopt;
    return qint64(cents);
}

std::optional<qint64> centsFromJson(const QJsonValue& value)
{
    if (value.isDouble())
        return centsFromDouble(value.toDouble());
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    // Only ASCII can be a number here; anything else would be misread by a narrowing conversion.
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return std::nullopt;
    const QByteArray latin = text.toLatin1();
    return centsFromText(std::string_view(latin.constData(), size_t(latin.size())));
}
