#pragma once
// The tiles of the four catalogue grids the browser and the phone catalogue sheet show: search
// results, the categories grid, one category's content, and the coupons with the coupon-code and
// global-discount tiles. Built from the lists a view read once (CatalogueLists).

#include "domain/catalogue/catalogue_display.h"
#include "domain/catalogue/grid_tile.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace catalogue_grids {

// Rooms, then products, whose "name" contains the search text (trimmed, lower-cased). A room tile taps
// only for a user holding "addBooking". A product without its own colour takes its category's.
std::vector<GridTile> filteredTiles(const CatalogueLists& lists, const QString& searchText, bool displayStock);

// Every room, the blue coupons tile when `showCoupons`, then the top-level product categories.
std::vector<GridTile> categoriesTiles(const CatalogueLists& lists, bool showCoupons);

// The back tile (key "back" for a top-level category, "back_categories" otherwise), the
// sub-categories, then the category's products (filled with their colour, else the category's).
std::vector<GridTile> categoryProductsTiles(const CatalogueLists& lists, const QJsonObject& category,
                                            bool displayStock);

// The back tile, the blue coupon-code and global-discount tiles, then one blue tile per coupon.
std::vector<GridTile> couponsTiles(const CatalogueLists& lists);

// The tile of a product as every grid draws it (fill: its "color").
GridTile productTile(const QJsonObject& product, bool displayStock);
GridTile backTile();

// Whether the config box lets product tiles show their stock (unset: yes).
bool displayProductStockSetting();

} // namespace catalogue_grids
