#pragma once
// The rules the product choosers, the add-product wizard and the line editors share, without widgets:
// which attribute values are chosen and what a tap on one does, which quantity buttons a selector
// offers, how the manual quantity entry grows, which prices get a tile, and the prices shown beside
// attribute values. Records are the catalogue's untyped maps.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace product_choices {

// The catalogue records of one product.
QJsonArray attributesOfProduct(const QJsonValue& productId);
QJsonArray attributeValuesOfProduct(const QJsonValue& productId);
// The values of one attribute, in catalogue order.
QJsonArray valuesOfAttribute(const QJsonArray& values, const QJsonValue& attributeId);

// Whether `selection` (a list of {"attribute", "value"}) holds that value.
bool hasAttribute(const QJsonArray& selection, const QJsonValue& attributeId, const QJsonValue& valueId);

// The tap on a value tile: a chosen value is removed; otherwise a single-choice attribute switches to
// the value and a multiple-choice one ("multiple_allowed") gains it.
QJsonArray applyAttributeTap(QJsonArray selection, const QJsonObject& attribute, const QJsonObject& value,
                             bool wasSelected);

// The text typed for a free-text attribute: a blank text takes the attribute out of `selection`; any
// other replaces its entries with {"attribute", "value": the text}.
QJsonArray applyAttributeText(QJsonArray selection, const QJsonValue& attributeId, const QString& text);
// The text answered for a free-text attribute (its last entry's value), or the empty text.
QString attributeText(const QJsonArray& selection, const QJsonValue& attributeId);

// {"attribute", "value"} for every default value of the product, in catalogue order.
QJsonArray defaultAttributeValues(const QJsonValue& productId);

// "Size: L - Milk: Oat": the chosen values whose attribute has a name.
QString attributesTitle(const QJsonArray& selection);

// The buttons of a quantity selector: the numbers offered (never beyond 10), "..." always comes last.
// `maximum` nothing counts as 10; with `minimum` given the numbers start at `firstValue` (none when
// `minimum` is above 10); without it they start at 0.
QList<int> quantityRange(std::optional<int> maximum, std::optional<int> minimum, int firstValue);

// The manual quantity entry: the digits typed so far, "0" at the start; a digit replaces a lone "0";
// more than `kMaxQuantityDigits` digits are not taken.
inline constexpr int kMaxQuantityDigits = 4;
QString typeQuantityDigit(const QString& typed, const QString& digit);

// The price tiles of a product: the prices shown (all of them, or the first five when there are six or
// more and not every price is asked for) and whether an overflow tile closes the grid.
struct PriceTiles
{
    QJsonArray shown;
    bool overflow = false;
    // With overflow: whether the selected price is one of the tiles shown.
    bool selectedShown = false;
};
PriceTiles priceTiles(const QJsonArray& prices, const QJsonValue& selectedId, bool showAll);

// The first price of an attribute value that prices this very value, or nothing.
std::optional<QJsonObject> valueFirstPrice(const QJsonObject& value);

} // namespace product_choices
