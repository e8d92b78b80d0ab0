#include "domain/catalogue/grid_layouts_model.h"

#include "core/json_path.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/catalogue/catalogue_grids.h"
#include "domain/lookups.h"
#include "domain/settings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace grid_layouts {

qint64 layoutWeight(const QJsonValue& weight)
{
    // Whole weights only: a fraction sorts as 0, as an unreadable weight does.
    const std::optional<double> number = numberOf(weight);
    return number && *number == std::trunc(*number) && std::abs(*number) < 9e18 ? qint64(*number) : 0;
}

QJsonArray offeredLayouts(const QJsonArray& layouts, const QJsonObject& user)
{
    const QJsonArray userProfiles = user.value(u"profiles"_s).toArray();
    std::vector<QJsonObject> kept;
    for (const QJsonValue& entry : layouts) {
        if (!entry.isObject())
            continue;
        const QJsonObject layout = entry.toObject();
        QJsonArray profiles;
        for (const QJsonValue& profile : layout.value(u"profiles"_s).toArray())
            if (!profile.isNull() && !profile.isUndefined())
                profiles.append(profile);
        bool allowed = profiles.isEmpty();
        for (const QJsonValue& profile : profiles)
            allowed = allowed || userProfiles.contains(profile);
        if (allowed)
            kept.push_back(layout);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return layoutWeight(a.value(u"weight"_s)) < layoutWeight(b.value(u"weight"_s));
    });
    QJsonArray out;
    for (const QJsonObject& layout : kept)
        out.append(layout);
    return out;
}

QJsonObject defaultLayout(const QJsonArray& offered, const QJsonObject& device)
{
    if (offered.isEmpty())
        return {};
    const QJsonValue wanted = getIn(device, u"defaultGridLayout", QJsonValue());
    if (!wanted.isNull()) {
        const QJsonValue found = getGridLayout(wanted, QJsonValue(offered));
        if (found.isObject())
            return found.toObject();
    }
    return offered.first().toObject();
}

std::vector<TilePlace> packStaggered(const std::vector<std::pair<int, double>>& spans, int columns)
{
    std::vector<double> heights(size_t(std::max(columns, 1)), 0.0);
    std::vector<TilePlace> places;
    places.reserve(spans.size());
    for (const auto& [wanted, height] : spans) {
        const int width = std::clamp(wanted, 1, int(heights.size()));
        int bestColumn = 0;
        double bestTop = -1;
        for (int column = 0; column + width <= int(heights.size()); ++column) {
            const double top = *std::max_element(heights.begin() + column, heights.begin() + column + width);
            if (bestTop < 0 || top < bestTop - 1e-9) {
                bestTop = top;
                bestColumn = column;
            }
        }
        for (int column = bestColumn; column < bestColumn + width; ++column)
            heights[size_t(column)] = bestTop + height;
        places.push_back({bestColumn, bestTop});
    }
    return places;
}

int barHeight(Layout layout, int offeredCount) { return layout == Layout::Large && offeredCount > 7 ? 115 : 65; }

} // namespace grid_layouts

namespace {

QString displayName(const QJsonObject& record)
{
    const QString display = getInString(record, u"pos_display_name");
    return display.isEmpty() ? getInString(record, u"name") : display;
}

qint64 wholeNumber(const QJsonValue& value) { return grid_layouts::layoutWeight(value); }

bool canBook() { return hasPermission(u"pos"_s, u"addBooking"_s); }
bool canDiscount() { return hasPermission(u"pos"_s, u"addDiscount"_s); }

GridTile categoryTile(const QJsonObject& category, GridTap tap)
{
    GridTile tile;
    tile.id = category.value(u"_id"_s).toString();
    tile.card.title = getInString(category, u"name");
    tile.card.name = getInString(category, u"name");
    tile.card.backgroundColor = recordColor(category.value(u"color"_s));
    tile.card.imagePath = getInString(category, u"icon_path");
    tile.tap = tap;
    tile.record = category;
    return tile;
}

GridTile roomTile(const QJsonObject& room)
{
    GridTile tile;
    tile.id = room.value(u"_id"_s).toString();
    tile.card.title = displayName(room);
    tile.card.name = displayName(room);
    tile.card.backgroundColor = recordColor(room.value(u"color"_s));
    tile.card.imagePath = getInString(room, u"icon_path");
    tile.tap = GridTap::Room;
    tile.record = room;
    return tile;
}

GridTile couponTile(const QJsonObject& coupon, Argb color)
{
    GridTile tile;
    tile.id = coupon.value(u"_id"_s).toString();
    tile.card.title = jsonToText(coupon.value(u"reference"_s));
    tile.card.backgroundColor = color;
    tile.tap = GridTap::Coupon;
    tile.record = coupon;
    return tile;
}

} // namespace

GridLayoutsModel::GridLayoutsModel(QObject* parent) : QObject(parent)
{
    m_currentDevice = devicesBox().get(u"current_device"_s).toObject();
    m_displayProductStock = settings::displayProductStock();
    const QJsonObject user = accountBox().get(u"user"_s).toObject();
    m_gridLayouts = grid_layouts::offeredLayouts(gridLayoutsBox().get(u"list"_s).toArray(), user);
    m_currentGridLayout = grid_layouts::defaultLayout(m_gridLayouts, m_currentDevice);
}

const CatalogueLists& GridLayoutsModel::lists()
{
    if (!m_lists)
        m_lists = CatalogueLists::read();
    return *m_lists;
}

std::vector<GridTile> GridLayoutsModel::layoutTabs() const
{
    std::vector<GridTile> tabs;
    const QJsonValue currentId = m_currentGridLayout.value(u"_id"_s);
    for (const QJsonValue& entry : m_gridLayouts) {
        const QJsonObject layout = entry.toObject();
        GridTile tab;
        tab.id = layout.value(u"_id"_s).toString();
        tab.card.title = getInString(layout, u"name");
        const Argb color = recordColor(layout.value(u"color"_s));
        const bool current = !m_currentGridLayout.isEmpty() && layout.value(u"_id"_s) == currentId;
        if (current)
            tab.card.backgroundColor = color;
        else
            tab.card.borderColor = color;
        tab.key = tab.id;
        tab.record = layout;
        tabs.push_back(tab);
    }
    return tabs;
}

GridTile GridLayoutsModel::searchControl() const
{
    GridTile tile;
    tile.id = u"search"_s;
    tile.card.icon = TileIcon::Search;
    tile.card.iconSize = 20;
    if (searching())
        tile.card.backgroundColor = catalogue_colors::searchGrey;
    else
        tile.card.borderColor = catalogue_colors::searchGrey;
    return tile;
}

GridTile GridLayoutsModel::productTile(const QJsonObject& product) const
{
    return catalogue_grids::productTile(product, m_displayProductStock);
}

GridTile GridLayoutsModel::backTile() const { return catalogue_grids::backTile(); }

void GridLayoutsModel::widgetTiles(Layout layout, std::vector<GridTile>& out)
{
    std::vector<QJsonObject> buttons;
    for (const QJsonValue& entry : m_currentGridLayout.value(u"widgets"_s).toArray())
        if (entry.isObject())
            buttons.push_back(entry.toObject());
    std::stable_sort(buttons.begin(), buttons.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const qint64 ay = wholeNumber(a.value(u"y"_s)), by = wholeNumber(b.value(u"y"_s));
        if (ay != by)
            return ay < by;
        return wholeNumber(a.value(u"x"_s)) < wholeNumber(b.value(u"x"_s));
    });

    const bool phone = layout != Layout::Large;
    for (const QJsonObject& button : buttons) {
        const QJsonObject metadata = button.value(u"metadata"_s).toObject();
        const QString kind = getInString(metadata, u"reference");
        QJsonObject product;
        QJsonObject room;
        QJsonObject record;
        if (kind == u"product") {
            product = getProduct(getIn(metadata, u"product_id", QJsonValue())).toObject();
            if (product.isEmpty())
                continue;
        } else if (kind == u"room") {
            room = getRoom(getIn(metadata, u"room_id", QJsonValue())).toObject();
            if (room.isEmpty())
                continue;
        } else if (kind == u"coupon") {
            record = getCoupon(getIn(metadata, u"price_id", QJsonValue())).toObject();
            if (record.isEmpty())
                continue;
        } else if (kind == u"product-category") {
            record = getProductCategory(getIn(metadata, u"productCategory_id", QJsonValue())).toObject();
            if (record.isEmpty())
                continue;
        } else if (kind == u"price-category") {
            record = getPriceCategory(getIn(metadata, u"priceCategory_id", QJsonValue())).toObject();
            if (record.isEmpty())
                continue;
        }
        const bool isButton = getInString(metadata, u"display") == u"widget_button";
        if (phone && !isButton)
            continue;

        GridTile tile;
        tile.id = product.isEmpty() ? (room.isEmpty() ? kind : room.value(u"_id"_s).toString())
                                    : product.value(u"_id"_s).toString();
        if (!phone) {
            tile.columns = int(std::max<qint64>(1, wholeNumber(button.value(u"w"_s))));
            tile.cells = std::max(0.0, getInNumber(button, u"h", 3)) / 3.0;
        }
        if (!isButton) {
            tile.placeholder = true;
            tile.id = u"placeholder"_s;
            out.push_back(tile);
            continue;
        }
        tile.card.title = getInString(metadata, u"title");
        tile.card.textColor = convertToColorFromHex(getInString(metadata, u"title_color", u"#FFFFFF"_s));
        tile.card.backgroundColor = recordColor(metadata.value(u"background_color"_s));
        if (!product.isEmpty()) {
            const GridTile asProduct = productTile(product);
            tile.card.showPrice = asProduct.card.showPrice;
            tile.card.price = asProduct.card.price;
            tile.card.showStock = asProduct.card.showStock;
            tile.card.stock = asProduct.card.stock;
            tile.card.name = displayName(product);
            tile.card.imagePath = getInString(product, u"icon_path");
        } else if (!room.isEmpty()) {
            tile.card.name = displayName(room);
            tile.card.imagePath = getInString(room, u"icon_path");
        }

        if (kind == u"product") {
            tile.tap = GridTap::Product;
            tile.record = product;
        } else if (kind == u"room") {
            tile.tap = GridTap::Room;
            tile.record = room;
            tile.key = u"clear-search"_s;
        } else if (kind == u"coupon") {
            tile.tap = GridTap::Coupon;
            tile.record = record;
        } else if (kind == u"product-category") {
            tile.tap = GridTap::ButtonProductCategory;
            tile.record = record;
            tile.key = jsonToText(getIn(metadata, u"productCategory_id"));
        } else if (kind == u"price-category") {
            tile.tap = GridTap::ButtonPriceCategory;
            tile.record = record;
        } else if (kind == u"coupon-global-discount") {
            tile.tap = GridTap::GlobalDiscount;
        } else if (kind == u"coupon-reference") {
            tile.tap = GridTap::CouponCode;
        } else if (kind == u"rooms" || kind == u"products" || kind == u"product-categories"
                   || kind == u"price-categories" || kind == u"coupons") {
            tile.tap = GridTap::Mode;
            tile.mode = kind;
        }
        out.push_back(tile);
    }
}

std::vector<GridTile> GridLayoutsModel::buildGrid(Layout layout)
{
    std::vector<GridTile> out;
    const QString& mode = m_currentDisplay;
    if (mode == u"search")
        return out;
    if (mode == u"widget") {
        widgetTiles(layout, out);
        return out;
    }
    const CatalogueLists& all = lists();
    out.push_back(backTile());
    if (mode == u"rooms") {
        if (canBook())
            for (const QJsonObject& room : all.rooms)
                out.push_back(roomTile(room));
    } else if (mode == u"products") {
        for (const QJsonObject& product : all.products)
            out.push_back(productTile(product));
    } else if (mode == u"product-category" || mode == u"product-categories") {
        const QJsonValue selectedId =
            m_productCategorySelected ? m_productCategorySelected->value(u"_id"_s) : QJsonValue();
        for (const QJsonObject& category : all.productCategories) {
            if (!m_productCategorySelected || category.value(u"category"_s) == selectedId)
                out.push_back(categoryTile(category, GridTap::SelectProductCategory));
        }
        if (m_productCategorySelected)
            for (const QJsonObject& product : all.products)
                if (product.value(u"category"_s) == selectedId)
                    out.push_back(productTile(product));
    } else if (mode == u"price-categories" && !m_priceCategorySelected) {
        for (const QJsonObject& category : all.priceCategories)
            out.push_back(categoryTile(category, GridTap::SelectPriceCategory));
    } else if (mode == u"price-category" || mode == u"price-categories") {
        if (m_priceCategorySelected) {
            const QJsonValue selectedId = m_priceCategorySelected->value(u"_id"_s);
            for (const QJsonObject& coupon : all.coupons) {
                if (coupon.value(u"category"_s) != selectedId)
                    continue;
                const std::optional<Argb> color = couponCategoryColor(coupon);
                out.push_back(couponTile(coupon, color ? *color : recordColor(coupon.value(u"color"_s))));
            }
        }
    } else if (mode == u"coupons") {
        for (const QJsonObject& coupon : all.coupons)
            out.push_back(couponTile(coupon, recordColor(coupon.value(u"color"_s))));
    }
    return out;
}

std::vector<GridTile> GridLayoutsModel::searchResults()
{
    if (!searching() || m_searchText.isEmpty())
        return {};
    return catalogue_grids::filteredTiles(lists(), m_searchText, m_displayProductStock);
}

void GridLayoutsModel::selectLayout(const QString& layoutId)
{
    for (const QJsonValue& layout : m_gridLayouts)
        if (layout.toObject().value(u"_id"_s).toString() == layoutId)
            m_currentGridLayout = layout.toObject();
    m_currentDisplay = u"widget"_s;
    m_productCategorySelected.reset();
    m_currentParentProductCategory.reset();
    Q_EMIT changed();
}

void GridLayoutsModel::enterSearch()
{
    m_currentDisplay = u"search"_s;
    m_currentGridLayout = QJsonObject();
    m_productCategorySelected.reset();
    m_currentParentProductCategory.reset();
    Q_EMIT changed();
}

void GridLayoutsModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

void GridLayoutsModel::clearSearch()
{
    if (m_searchText.isEmpty())
        return;
    m_searchText.clear();
    Q_EMIT changed();
}

void GridLayoutsModel::back()
{
    if (m_productCategorySelected) {
        const QJsonValue parent = getIn(*m_productCategorySelected, u"category", QJsonValue());
        const bool fromButton = m_currentParentProductCategory && !m_currentParentProductCategory->isEmpty();
        if (!parent.isNull() && !fromButton) {
            const QJsonValue found = getProductCategory(parent);
            if (found.isObject())
                m_productCategorySelected = found.toObject();
            else
                m_productCategorySelected.reset();
            return;
        }
        if (m_currentDisplay != u"product-categories")
            m_currentDisplay = u"widget"_s;
        m_productCategorySelected.reset();
        m_currentParentProductCategory.reset();
        return;
    }
    if (m_priceCategorySelected) {
        const QJsonValue parent = getIn(*m_priceCategorySelected, u"category", QJsonValue());
        if (!parent.isNull()) {
            const QJsonValue found = getPriceCategory(parent);
            if (found.isObject())
                m_priceCategorySelected = found.toObject();
            else
                m_priceCategorySelected.reset();
            return;
        }
        if (m_currentDisplay != u"price-categories")
            m_currentDisplay = u"widget"_s;
        m_priceCategorySelected.reset();
        return;
    }
    m_currentDisplay = u"widget"_s;
    m_productCategorySelected.reset();
    m_currentParentProductCategory.reset();
}

GridLayoutsModel::TapRequest GridLayoutsModel::activate(const GridTile& tile)
{
    switch (tile.tap) {
    case GridTap::None:
        return {};
    case GridTap::Mode:
        m_currentDisplay = tile.mode;
        break;
    case GridTap::Back:
        back();
        break;
    case GridTap::SelectProductCategory:
        m_productCategorySelected = tile.record;
        break;
    case GridTap::SelectPriceCategory:
        m_priceCategorySelected = tile.record;
        break;
    case GridTap::ButtonProductCategory:
        m_currentDisplay = u"product-category"_s;
        m_currentParentProductCategory = tile.key;
        m_productCategorySelected = tile.record;
        break;
    case GridTap::ButtonPriceCategory:
        m_currentDisplay = u"price-category"_s;
        m_priceCategorySelected = tile.record;
        break;
    case GridTap::Product:
        if (getInString(tile.record, u"type") == u"package")
            clearSearch();
        return {GridTap::Product, tile.record};
    case GridTap::Room:
        if (!canBook())
            return {};
        if (tile.key == u"clear-search")
            clearSearch();
        return {GridTap::Room, tile.record};
    case GridTap::Coupon:
    case GridTap::GlobalDiscount:
    case GridTap::CouponCode:
        if (!canDiscount())
            return {};
        return {tile.tap, tile.record};
    case GridTap::CouponsTile:
        return {};
    }
    Q_EMIT changed();
    return {};
}
