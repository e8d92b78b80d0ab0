#pragma once
// What the catalogue grids show beside the records: the first price as text and the colour of a
// record's category. Kept in a memory-only cache keyed by record id and dropped whenever the products,
// product categories, price categories or coupons box changes, so the cached records and the boxes
// stay untouched (records are values with one owner) while a grid of thousands of tiles does not
// format a price per tile per frame.
//
// CatalogueLists is the catalogue as one view reads it, once: the box lists (null entries left out)
// and the lower-cased, trimmed names the search walks, so typing never reads a box.

#include "core/colors.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

struct CatalogueLists
{
    std::vector<QJsonObject> rooms;
    std::vector<QJsonObject> products;
    std::vector<QJsonObject> productCategories;
    std::vector<QJsonObject> priceCategories;
    std::vector<QJsonObject> coupons;

    // Reads the five boxes now.
    static CatalogueLists read();

    // Rooms and products whose "name" (only that key), lower-cased and trimmed, contains `searchText`
    // lower-cased and trimmed; in box order. The name index is made at the first search.
    std::vector<const QJsonObject*> matchingRooms(const QString& searchText) const;
    std::vector<const QJsonObject*> matchingProducts(const QString& searchText) const;

private:
    void ensureNames() const;
    mutable bool m_namesReady = false;
    mutable std::vector<QString> m_roomNames;
    mutable std::vector<QString> m_productNames;
};

// The currency text of the product's first price; empty when it has none or when that price is 0.
QString firstPriceFormatted(const QJsonObject& product);
// The "color" of the product category the product's "category" names; nothing when none is known.
std::optional<Argb> productCategoryColor(const QJsonObject& product);
// The "color" of the price category the coupon's "category" names; nothing when none is known.
std::optional<Argb> couponCategoryColor(const QJsonObject& coupon);

// A record's colour text read by the colour converter: missing, empty or unreadable gives the primary
// colour.
Argb recordColor(const QJsonValue& text);
