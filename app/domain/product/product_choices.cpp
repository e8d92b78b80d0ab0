#include "domain/product/product_choices.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"

#include <QStringList>

namespace product_choices {

namespace {

const QString kList = QStringLiteral("list");

QJsonArray ofProduct(const QJsonArray& list, const QJsonValue& productId)
{
    QJsonArray out;
    for (const QJsonValue& entry : list)
        if (getIn(entry, u"product") == productId)
            out.append(entry);
    return out;
}

} // namespace

QJsonArray attributesOfProduct(const QJsonValue& productId)
{
    return ofProduct(attributesBox().get(kList).toArray(), productId);
}

QJsonArray attributeValuesOfProduct(const QJsonValue& productId)
{
    return ofProduct(attributeValuesBox().get(kList).toArray(), productId);
}

QJsonArray valuesOfAttribute(const QJsonArray& values, const QJsonValue& attributeId)
{
    QJsonArray out;
    for (const QJsonValue& value : values)
        if (getIn(value, u"attribute") == attributeId)
            out.append(value);
    return out;
}

bool hasAttribute(const QJsonArray& selection, const QJsonValue& attributeId, const QJsonValue& valueId)
{
    for (const QJsonValue& entry : selection)
        if (getIn(entry, u"attribute") == attributeId && getIn(entry, u"value") == valueId)
            return true;
    return false;
}

QJsonArray applyAttributeTap(QJsonArray selection, const QJsonObject& attribute, const QJsonObject& value,
                             bool wasSelected)
{
    const QJsonValue attributeId = getIn(value, u"attribute");
    const QJsonValue valueId = getIn(value, u"_id");
    QJsonArray kept;
    if (wasSelected) {
        for (const QJsonValue& entry : selection)
            if (!(getIn(entry, u"attribute") == attributeId && getIn(entry, u"value") == valueId))
                kept.append(entry);
        return kept;
    }
    const bool multiple = getInBool(attribute, u"multiple_allowed");
    for (const QJsonValue& entry : selection)
        if (multiple || getIn(entry, u"attribute") != attributeId)
            kept.append(entry);
    kept.append(QJsonObject{{QStringLiteral("attribute"), attributeId}, {QStringLiteral("value"), valueId}});
    return kept;
}

QJsonArray applyAttributeText(QJsonArray selection, const QJsonValue& attributeId, const QString& text)
{
    QJsonArray kept;
    for (const QJsonValue& entry : selection)
        if (getIn(entry, u"attribute") != attributeId)
            kept.append(entry);
    const QString typed = text.trimmed();
    if (!typed.isEmpty())
        kept.append(QJsonObject{{QStringLiteral("attribute"), attributeId}, {QStringLiteral("value"), typed}});
    return kept;
}

QString attributeText(const QJsonArray& selection, const QJsonValue& attributeId)
{
    QString text;
    for (const QJsonValue& entry : selection)
        if (getIn(entry, u"attribute") == attributeId)
            text = getInString(entry, u"value");
    return text;
}

QJsonArray defaultAttributeValues(const QJsonValue& productId)
{
    QJsonArray out;
    for (const QJsonValue& value : attributeValuesOfProduct(productId))
        if (getInBool(value, u"is_default"))
            out.append(QJsonObject{{QStringLiteral("attribute"), getIn(value, u"attribute")},
                                   {QStringLiteral("value"), getIn(value, u"_id")}});
    return out;
}

QString attributesTitle(const QJsonArray& selection)
{
    QStringList parts;
    for (const QJsonValue& entry : selection) {
        const QJsonValue attribute = getIn(entry, u"attribute");
        const QString name = getAttributeName(attribute);
        if (name.isEmpty())
            continue;
        parts << name + QStringLiteral(": ") + getAttributeValue(attribute, getIn(entry, u"value"));
    }
    return parts.join(QStringLiteral(" - "));
}

QList<int> quantityRange(std::optional<int> maximum, std::optional<int> minimum, int firstValue)
{
    constexpr int kTop = 10;
    const int top = std::min(maximum.value_or(kTop), kTop);
    QList<int> numbers;
    int from = 0;
    if (minimum) {
        if (*minimum > kTop)
            return numbers;
        from = firstValue;
    }
    // Without `minimum` (and, though no owner does so, without either bound) the numbers start at 0.
    for (int n = from; n <= top; ++n)
        numbers << n;
    return numbers;
}

QString typeQuantityDigit(const QString& typed, const QString& digit)
{
    const QString base = typed == QStringLiteral("0") ? QString() : typed;
    if (base.size() >= kMaxQuantityDigits)
        return typed;
    const QString next = base + digit;
    // "0" on "0" stays "0": the text never has a leading zero nor becomes empty.
    return next == QStringLiteral("0") || next.isEmpty() ? QStringLiteral("0") : next;
}

PriceTiles priceTiles(const QJsonArray& prices, const QJsonValue& selectedId, bool showAll)
{
    constexpr int kShown = 5;
    PriceTiles tiles;
    tiles.overflow = !showAll && prices.size() > kShown;
    if (!tiles.overflow) {
        tiles.shown = prices;
        return tiles;
    }
    for (int i = 0; i < kShown; ++i) {
        tiles.shown.append(prices.at(i));
        if (!selectedId.isUndefined() && getIn(prices.at(i), u"_id") == selectedId)
            tiles.selectedShown = true;
    }
    return tiles;
}

std::optional<QJsonObject> valueFirstPrice(const QJsonObject& value)
{
    const QJsonValue id = getIn(value, u"_id");
    for (const QJsonValue& price : value.value(u"prices").toArray())
        if (getIn(price, u"attribute_value") == id)
            return price.toObject();
    return std::nullopt;
}

} // namespace product_choices
