#include "domain/catalogue/products_browser_model.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/account.h"
#include "domain/catalogue/catalogue_grids.h"
#include "domain/order/order_requests.h"

using namespace Qt::StringLiterals;

ProductsBrowserModel::ProductsBrowserModel(Host host, QObject* parent)
    : QObject(parent), m_host(host), m_displayStock(catalogue_grids::displayProductStockSetting())
{}

const CatalogueLists& ProductsBrowserModel::lists()
{
    if (!m_lists)
        m_lists = CatalogueLists::read();
    return *m_lists;
}

ProductsBrowserModel::View ProductsBrowserModel::view() const
{
    if (!m_searchText.isEmpty())
        return View::Search;
    if (m_isProductCategorySelected)
        return View::Category;
    if (m_isCouponCategorySelected)
        return hasPermission(u"pos"_s, u"addDiscount"_s) ? View::Coupons : View::Nothing;
    return View::Categories;
}

QString ProductsBrowserModel::heading() const
{
    switch (view()) {
    case View::Category:
        return m_productCategorySelected ? getInString(*m_productCategorySelected, u"name") : QString();
    case View::Coupons:
        return i18n(m_host == Host::LargeBrowser ? u"coupon.plural"_s : u"discount.plural"_s);
    default:
        return {};
    }
}

std::vector<GridTile> ProductsBrowserModel::tiles()
{
    switch (view()) {
    case View::Search:
        return catalogue_grids::filteredTiles(lists(), m_searchText, m_displayStock);
    case View::Categories: {
        const bool showCoupons = m_host == Host::LargeBrowser || !currentOrderId().isEmpty();
        return catalogue_grids::categoriesTiles(lists(), showCoupons);
    }
    case View::Category:
        return catalogue_grids::categoryProductsTiles(lists(), m_productCategorySelected.value_or(QJsonObject()),
                                                      m_displayStock);
    case View::Coupons:
        return catalogue_grids::couponsTiles(lists());
    case View::Nothing:
        break;
    }
    return {};
}

void ProductsBrowserModel::setSearchText(const QString& text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The large browser leaves a category or the coupons at every change of the text; the phone sheet
    // finds its category again once the text is cleared.
    if (m_host == Host::LargeBrowser)
        resetAllVariables();
    Q_EMIT changed();
}

void ProductsBrowserModel::clearSearch()
{
    if (m_searchText.isEmpty())
        return;
    setSearchText(QString());
}

void ProductsBrowserModel::resetAllVariables()
{
    m_isProductCategorySelected = false;
    m_productCategorySelected.reset();
    m_isCouponCategorySelected = false;
}

ProductsBrowserModel::TapRequest ProductsBrowserModel::activate(const GridTile& tile)
{
    const View shown = view();
    switch (tile.tap) {
    case GridTap::SelectProductCategory:
        m_productCategorySelected = tile.record;
        m_isProductCategorySelected = true;
        m_isCouponCategorySelected = false;
        break;
    case GridTap::CouponsTile:
        m_isCouponCategorySelected = true;
        m_productCategorySelected.reset();
        m_isProductCategorySelected = false;
        break;
    case GridTap::Back:
        if (shown == View::Coupons) {
            m_isCouponCategorySelected = false;
        } else if (tile.key == u"back_categories") {
            // The last category of that id; none leaves a category view without a category.
            const QJsonValue parent =
                m_productCategorySelected ? m_productCategorySelected->value(u"category"_s) : QJsonValue();
            std::optional<QJsonObject> found;
            for (const QJsonObject& category : lists().productCategories)
                if (category.value(u"_id"_s) == parent)
                    found = category;
            m_productCategorySelected = found;
            m_isProductCategorySelected = true;
            m_isCouponCategorySelected = false;
        } else {
            m_isProductCategorySelected = false;
            m_productCategorySelected.reset();
        }
        break;
    case GridTap::Product: {
        const bool package = getInString(tile.record, u"type") == u"package";
        if (shown == View::Search) {
            if (m_host == Host::LargeBrowser) {
                resetAllVariables();
                if (package)
                    m_searchText.clear();
            } else {
                m_searchText.clear();
            }
            Q_EMIT changed();
        }
        return {GridTap::Product, tile.record};
    }
    case GridTap::Room: {
        if (shown == View::Search) {
            m_searchText.clear();
            Q_EMIT changed();
            return {GridTap::Room, tile.record, m_host == Host::LargeBrowser};
        }
        return {GridTap::Room, tile.record};
    }
    case GridTap::Coupon:
    case GridTap::CouponCode:
    case GridTap::GlobalDiscount:
        if (!hasPermission(u"pos"_s, u"addDiscount"_s))
            return {};
        return {tile.tap, tile.record};
    default:
        return {};
    }
    Q_EMIT changed();
    return {};
}
