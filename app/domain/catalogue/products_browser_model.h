#pragma once
// The category browser's state and rules: a search field over four views (search results, the
// categories grid, one category's content, the coupons). The large order screens show it when the
// organisation has no button page; the phone catalogue sheet shows it with three columns, where the
// coupons tile needs a current order and a search pick empties the field.

#include "domain/catalogue/catalogue_display.h"
#include "domain/catalogue/grid_tile.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

class ProductsBrowserModel : public QObject
{
    Q_OBJECT
public:
    enum class Host { LargeBrowser, PhoneSheet };
    enum class View { Search, Categories, Category, Coupons, Nothing };

    explicit ProductsBrowserModel(Host host, QObject* parent = nullptr);

    QString searchText() const { return m_searchText; }
    bool isProductCategorySelected() const { return m_isProductCategorySelected; }
    const std::optional<QJsonObject>& productCategorySelected() const { return m_productCategorySelected; }
    bool isCouponCategorySelected() const { return m_isCouponCategorySelected; }

    View view() const;
    // The heading above a category's content or the coupons; empty otherwise.
    QString heading() const;
    std::vector<GridTile> tiles();

    void setSearchText(const QString& text);
    void clearSearch();
    void resetAllVariables();

    // Applies a tap: the browser's own transitions here; what needs the order functions or a dialog
    // comes back (Room from the search results of the large browser comes back as `addSlotOnly`).
    struct TapRequest
    {
        GridTap what = GridTap::None;
        QJsonObject record;
        bool addSlotOnly = false;
    };
    TapRequest activate(const GridTile& tile);

    const CatalogueLists& lists();

Q_SIGNALS:
    void changed();

private:
    Host m_host;
    QString m_searchText;
    bool m_isProductCategorySelected = false;
    std::optional<QJsonObject> m_productCategorySelected;
    bool m_isCouponCategorySelected = false;
    bool m_displayStock = true;
    std::optional<CatalogueLists> m_lists;
};
