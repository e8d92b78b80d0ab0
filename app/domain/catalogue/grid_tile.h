#pragma once
// A catalogue tile as data: what the tile shows (the settings of the one painted tile every grid is
// made of), how much room it takes, and what a tap on it asks for. Grids are built as lists of these
// by the layout-free models and drawn by one view; nothing here is a widget.

#include "core/colors.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The glyph a tile without a title draws; the view picks its code point in the icon font.
enum class TileIcon {
    None,
    Back,   // the back tile of a list
    Search, // the search tile of a layout
};

// What the tile shows.
struct GridCardSpec
{
    std::optional<QString> title;   // absent: the glyph is drawn instead
    TileIcon icon = TileIcon::None; // drawn in the light icon font
    int iconSize = 24;
    std::optional<Argb> textColor;       // white when absent
    std::optional<Argb> backgroundColor; // no fill when absent
    std::optional<Argb> borderColor;     // no outline when absent
    bool showPrice = false;
    QString price;
    bool showStock = false;
    QString stock;
    QString name;      // caption of a tile with an image
    QString imagePath; // a local picture drawn over the whole tile
    double imageOpacity = 1.0;
};

// What a tap on the tile asks for. The models apply their own transitions (modes, selections); the
// rest goes to the order functions or the wizards.
enum class GridTap {
    None,
    Mode,                  // switch to `mode`
    Back,                  // the back tile of a list
    SelectProductCategory, // browse `record` (a product category)
    SelectPriceCategory,   // show the coupons of `record` (a price category)
    ButtonProductCategory, // a "product-category" button: `record` is the category, `key` its id
    ButtonPriceCategory,   // a "price-category" button
    Product,               // the product tap: `record` is the product
    Room,                  // the room tap: `record` is the room
    Coupon,                // apply `record` (a coupon) to the order
    CouponsTile,           // the browser's coupons tile
    CouponCode,            // the coupon-code dialog
    GlobalDiscount,        // the discount dialog
};

struct GridTile
{
    QString id; // the record's "_id", or a fixed name ("back", "coupons", ...): names tiles in tests
    GridCardSpec card;
    // Span in columns and in cells (a cell is as high as a column is wide).
    int columns = 2;
    double cells = 1.2;
    bool placeholder = false;
    GridTap tap = GridTap::None;
    QString mode;
    QString key;
    QJsonObject record;
};

// Taps that act on the current order and do nothing before one exists (a coupon, the coupon code, the
// order discount): their tiles look disabled until then.
inline bool tapNeedsOrder(GridTap tap)
{
    return tap == GridTap::Coupon || tap == GridTap::CouponCode || tap == GridTap::GlobalDiscount;
}
