#include "domain/catalogue/catalogue_grids.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace catalogue_grids {

namespace {

QString displayName(const QJsonObject& record)
{
    const QString display = getInString(record, u"pos_display_name");
    return display.isEmpty() ? getInString(record, u"name") : display;
}

GridTile roomTile(const QJsonObject& room, bool canBook)
{
    GridTile tile;
    tile.id = room.value(u"_id"_s).toString();
    tile.card.title = displayName(room);
    tile.card.name = displayName(room);
    tile.card.backgroundColor = recordColor(room.value(u"color"_s));
    tile.card.imagePath = getInString(room, u"icon_path");
    tile.tap = canBook ? GridTap::Room : GridTap::None;
    tile.record = room;
    return tile;
}

GridTile categoryTile(const QJsonObject& category)
{
    GridTile tile;
    tile.id = category.value(u"_id"_s).toString();
    tile.card.title = getInString(category, u"name");
    tile.card.name = getInString(category, u"name");
    tile.card.backgroundColor = recordColor(category.value(u"color"_s));
    tile.card.imagePath = getInString(category, u"icon_path");
    tile.tap = GridTap::SelectProductCategory;
    tile.record = category;
    return tile;
}

GridTile blueTile(const QString& id, const QString& title, GridTap tap)
{
    GridTile tile;
    tile.id = id;
    tile.card.title = title;
    tile.card.backgroundColor = catalogue_colors::blueTile;
    tile.tap = tap;
    return tile;
}

bool topLevel(const QJsonObject& category) { return getIn(category, u"category", QJsonValue()).isNull(); }

} // namespace

bool displayProductStockSetting() { return settings::displayProductStock(); }

GridTile productTile(const QJsonObject& product, bool displayStock)
{
    GridTile tile;
    tile.id = product.value(u"_id"_s).toString();
    tile.card.title = displayName(product);
    tile.card.name = displayName(product);
    tile.card.backgroundColor = recordColor(product.value(u"color"_s));
    const QString price = firstPriceFormatted(product);
    tile.card.showPrice = !price.isEmpty() && getInString(product, u"type") != u"package";
    tile.card.price = price;
    tile.card.showStock = displayStock && getInBool(product, u"has_stock_management");
    const QJsonValue stock = product.value(u"stock"_s);
    tile.card.stock = stock.isUndefined() || stock.isNull() ? u"0"_s : jsonToText(stock);
    tile.card.imagePath = getInString(product, u"icon_path");
    tile.tap = GridTap::Product;
    tile.record = product;
    return tile;
}

GridTile backTile()
{
    GridTile tile;
    tile.id = u"back"_s;
    tile.card.icon = TileIcon::Back;
    tile.card.iconSize = 24;
    tile.card.backgroundColor = catalogue_colors::backTile;
    tile.tap = GridTap::Back;
    return tile;
}

std::vector<GridTile> filteredTiles(const CatalogueLists& lists, const QString& searchText, bool displayStock)
{
    std::vector<GridTile> out;
    const bool canBook = hasPermission(u"pos"_s, u"addBooking"_s);
    for (const QJsonObject* room : lists.matchingRooms(searchText))
        out.push_back(roomTile(*room, canBook));
    for (const QJsonObject* product : lists.matchingProducts(searchText)) {
        GridTile tile = productTile(*product, displayStock);
        if (getIn(*product, u"color", QJsonValue()).isNull()) {
            const std::optional<Argb> color = productCategoryColor(*product);
            if (color)
                tile.card.backgroundColor = *color;
        }
        out.push_back(tile);
    }
    return out;
}

std::vector<GridTile> categoriesTiles(const CatalogueLists& lists, bool showCoupons)
{
    std::vector<GridTile> out;
    const bool canBook = hasPermission(u"pos"_s, u"addBooking"_s);
    for (const QJsonObject& room : lists.rooms)
        out.push_back(roomTile(room, canBook));
    if (showCoupons)
        out.push_back(blueTile(u"coupons"_s, i18n(u"coupon.plural"_s), GridTap::CouponsTile));
    for (const QJsonObject& category : lists.productCategories)
        if (topLevel(category))
            out.push_back(categoryTile(category));
    return out;
}

std::vector<GridTile> categoryProductsTiles(const CatalogueLists& lists, const QJsonObject& category, bool displayStock)
{
    std::vector<GridTile> out;
    // Compared as values: an empty category (no parent found) lists what has no category at all.
    const QJsonValue id = getIn(category, u"_id", QJsonValue());
    auto belongs = [&id](const QJsonObject& record) { return getIn(record, u"category", QJsonValue()) == id; };
    GridTile back = backTile();
    back.key = topLevel(category) ? u"back"_s : u"back_categories"_s;
    out.push_back(back);
    for (const QJsonObject& sub : lists.productCategories)
        if (belongs(sub))
            out.push_back(categoryTile(sub));
    const bool hasCategoryColor = category.contains(u"color"_s);
    const Argb categoryColor = recordColor(category.value(u"color"_s));
    for (const QJsonObject& product : lists.products) {
        if (!belongs(product))
            continue;
        GridTile tile = productTile(product, displayStock);
        if (getIn(product, u"color", QJsonValue()).isNull() && hasCategoryColor)
            tile.card.backgroundColor = categoryColor;
        out.push_back(tile);
    }
    return out;
}

std::vector<GridTile> couponsTiles(const CatalogueLists& lists)
{
    std::vector<GridTile> out;
    out.push_back(backTile());
    out.push_back(blueTile(u"free"_s, i18n(u"coupon.entry_code"_s), GridTap::CouponCode));
    out.push_back(blueTile(u"global"_s, i18n(u"discount.global"_s), GridTap::GlobalDiscount));
    for (const QJsonObject& coupon : lists.coupons) {
        GridTile tile =
            blueTile(coupon.value(u"_id"_s).toString(), jsonToText(coupon.value(u"reference"_s)), GridTap::Coupon);
        tile.record = coupon;
        out.push_back(tile);
    }
    return out;
}

} // namespace catalogue_grids
