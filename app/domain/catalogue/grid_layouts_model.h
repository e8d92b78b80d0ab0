#pragma once
// The state and rules of the grid layouts catalogue: the organisation's button pages offered to the
// user, the page shown, the display mode (a page's buttons, or a list one of its buttons opened), the
// category selections, the search text, and the tiles of the button area for the current mode. One
// model for both layouts; the views only draw its tiles and pass taps back.
//
// Display modes: "widget" (the current page's buttons), "search", "rooms", "products",
// "product-category", "product-categories", "price-category", "price-categories", "coupons".

#include "core/device.h"
#include "domain/catalogue/catalogue_display.h"
#include "domain/catalogue/grid_tile.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace grid_layouts {

// The layouts `user` may use, by weight (smallest first; equal weights keep their order). A layout
// whose "profiles" (null entries dropped) is empty is offered to everyone; otherwise one of its
// profiles must be among the user's "profiles".
QJsonArray offeredLayouts(const QJsonArray& layouts, const QJsonObject& user);
// A layout's "weight" read as a whole number: a number, or a text holding one; anything else is 0.
qint64 layoutWeight(const QJsonValue& weight);
// The device's "defaultGridLayout" among `offered` (the last match), else the first offered; an empty
// object when none is offered.
QJsonObject defaultLayout(const QJsonArray& offered, const QJsonObject& device);

// Where each tile of a staggered grid goes: tile i spans spans[i].first columns and spans[i].second
// rows of any unit; each goes to the highest place its span fits, the leftmost of equal places first.
// Gives {column, top} per tile, in the same unit as the spans' heights.
struct TilePlace
{
    int column = 0;
    double top = 0;
};
std::vector<TilePlace> packStaggered(const std::vector<std::pair<int, double>>& spans, int columns);

// Height of the bar of tabs, in units.
int barHeight(Layout layout, int offeredCount);

} // namespace grid_layouts

class GridLayoutsModel : public QObject
{
    Q_OBJECT
public:
    // Reads the layouts, the user, the device and the stock setting now; the catalogue lists at first use.
    explicit GridLayoutsModel(QObject* parent = nullptr);

    const QJsonArray& gridLayouts() const { return m_gridLayouts; }
    const QJsonObject& currentGridLayout() const { return m_currentGridLayout; }
    QString currentDisplay() const { return m_currentDisplay; }
    const std::optional<QJsonObject>& productCategorySelected() const { return m_productCategorySelected; }
    const std::optional<QString>& currentParentProductCategory() const { return m_currentParentProductCategory; }
    const std::optional<QJsonObject>& priceCategorySelected() const { return m_priceCategorySelected; }
    QString searchText() const { return m_searchText; }
    bool displayProductStock() const { return m_displayProductStock; }
    bool searching() const { return m_currentDisplay == u"search"; }

    // The tabs: one per offered layout, the current one filled, the others outlined.
    std::vector<GridTile> layoutTabs() const;
    // The search control of the bar.
    GridTile searchControl() const;

    // The tiles of the button area for the current mode (empty in search mode).
    std::vector<GridTile> buildGrid(Layout layout);
    // The search results (rooms, then products), for a non-empty search text.
    std::vector<GridTile> searchResults();

    // Bar actions.
    void selectLayout(const QString& layoutId);
    void enterSearch();
    void setSearchText(const QString& text);
    void clearSearch();

    // Applies a tap on a tile of the button area or of the search results. Transitions of the state are
    // made here (and `changed` emitted); what needs the order functions or a dialog is given back, with
    // the rights already checked (a refused tap gives None). A package product comes back as Product
    // with the search text emptied first; a room tap empties it too.
    struct TapRequest
    {
        GridTap what = GridTap::None;
        QJsonObject record;
    };
    TapRequest activate(const GridTile& tile);

    const CatalogueLists& lists();

Q_SIGNALS:
    void changed();

private:
    GridTile productTile(const QJsonObject& product) const;
    GridTile backTile() const;
    void widgetTiles(Layout layout, std::vector<GridTile>& out);
    void back();

    QJsonArray m_gridLayouts;
    QJsonObject m_currentGridLayout;
    QString m_currentDisplay = QStringLiteral("widget");
    std::optional<QJsonObject> m_productCategorySelected;
    std::optional<QString> m_currentParentProductCategory;
    std::optional<QJsonObject> m_priceCategorySelected;
    QString m_searchText;
    QJsonObject m_currentDevice;
    bool m_displayProductStock = true;
    std::optional<CatalogueLists> m_lists;
};
