#pragma once
// The category browser with its search field: `OrderProductsContainerPage` on the large order
// screens (5 columns), and the same browser in the phone catalogue sheet (3 columns). The model
// (ProductsBrowserModel) holds the state and the rules; this view draws its tiles and hands the
// picks to the order functions.

#include "domain/catalogue/products_browser_model.h"
#include "ui/catalogue/catalogue_taps.h"

#include <QWidget>

class CatalogueGridView;
class CatalogueSearchField;
class QLabel;

class ProductsBrowserView : public QWidget
{
    Q_OBJECT
public:
    ProductsBrowserView(ProductsBrowserModel::Host host, CatalogueTapHandlers handlers, QWidget* parent = nullptr);

    ProductsBrowserModel& model() const { return *m_model; }
    CatalogueGridView* grid() const { return m_grid; }
    CatalogueSearchField* search() const { return m_search; }
    // Extra controls placed before the search field (the phone sheet's expand control).
    void addLeadingControl(QWidget* control);

private:
    void rebuild();
    void activate(const struct GridTile& tile);

    ProductsBrowserModel* m_model;
    CatalogueTapHandlers m_handlers;
    CatalogueSearchField* m_search;
    QWidget* m_searchRow;
    QLabel* m_heading;
    CatalogueGridView* m_grid;
};

// The large order screens' browser.
class OrderProductsContainerPage : public ProductsBrowserView
{
    Q_OBJECT
public:
    explicit OrderProductsContainerPage(std::function<void()> onAdded, QWidget* parent = nullptr);
};
