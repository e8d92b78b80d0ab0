#include "core/money.h"

#include <QLocale>

QString formatCurrency(double units)
{
    // The venues bill in euros: the symbol never follows the UI language (an English UI showing "$"
    // for euros would misstate every amount).
    return QLocale().toCurrencyString(units, QStringLiteral("€"), 2);
}
