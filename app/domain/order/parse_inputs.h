#pragma once
// What an order's display lines are made of besides its raw lines: the catalogue boxes the line
// parse looks records and names up in, the text catalogue, and the locale money and dates are
// written in. A parse kept for later is taken again only while these are as they were when it ran.
//
//     const OrderParseInputs inputs = OrderParseInputs::now();
//     if (kept.inputs == inputs && kept.rawLines == rawLines) ... // the kept display lines still hold

#include "core/i18n.h"
#include "core/store/hive_helper.h"

#include <QLocale>

#include <array>

struct OrderParseInputs
{
    std::array<quint64, 4> boxes{};
    quint64 texts = 0;
    QLocale locale;

    static OrderParseInputs now()
    {
        return OrderParseInputs{{productsBox().revision(), attributesBox().revision(), attributeValuesBox().revision(),
                                 customerCategoriesBox().revision()},
                                Translator::instance().loads(),
                                appLocale()};
    }
    bool operator==(const OrderParseInputs& other) const
    {
        return boxes == other.boxes && texts == other.texts && locale == other.locale;
    }
};
