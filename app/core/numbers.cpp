#include "core/numbers.h"

#include <cmath>

std::optional<double> numberOf(const QJsonValue& value)
{
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        // QString::toDouble reads the C form and skips blanks around it; it also takes "inf" and "nan",
        // which the finiteness test below refuses.
        bool ok = false;
        number = value.toString().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<qint64> countOf(const QJsonValue& value)
{
    const std::optional<double> number = numberOf(value);
    // Past 2^63 the rounding would overflow.
    if (!number || *number >= 9.2e18 || *number <= -9.2e18)
        return std::nullopt;
    return qint64(std::llround(*number));
}
