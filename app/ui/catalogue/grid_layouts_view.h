#pragma once
// The catalogue of the organisation's button pages: a bar of page tabs with the search control, then
// either the current page's buttons (or the list one of them opened) in a staggered grid, or the
// search field and its results. The model (GridLayoutsModel) holds the state and the rules; this view
// draws its tiles for the device's layout (10 columns on the large layout, 6 on a phone) and hands
// the picks to the order functions.

#include "core/device.h"
#include "ui/catalogue/catalogue_taps.h"

#include <QWidget>

class CatalogueGridView;
class CatalogueSearchField;
class GridLayoutsModel;
class QGridLayout;
class QHBoxLayout;
class QScrollArea;

class BuildGridLayouts : public QWidget
{
    Q_OBJECT
public:
    // `handlers.onAdded` runs after a pick went through a wizard or a request (never after a plain
    // product went straight into the cart); `onPackageTap` is for phone hosts (see CatalogueTapHandlers).
    explicit BuildGridLayouts(CatalogueTapHandlers handlers, QWidget* parent = nullptr);

    GridLayoutsModel& model() const { return *m_model; }
    CatalogueGridView* buttonArea() const { return m_buttons; }
    CatalogueGridView* searchResults() const { return m_results; }
    QWidget* bar() const { return m_bar; }

private:
    void rebuild();
    void rebuildTabs();
    void activate(const struct GridTile& tile);

    Layout m_layout;
    CatalogueTapHandlers m_handlers;
    GridLayoutsModel* m_model;
    QWidget* m_bar;
    QScrollArea* m_tabsArea;
    QWidget* m_tabs;
    class GridCard* m_searchControl;
    CatalogueSearchField* m_search;
    CatalogueGridView* m_buttons;
    CatalogueGridView* m_results;
    QString m_tabsKey;
};
