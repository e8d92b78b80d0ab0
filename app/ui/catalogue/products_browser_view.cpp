#include "ui/catalogue/products_browser_view.h"

#include "core/i18n.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/search_field.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

ProductsBrowserView::ProductsBrowserView(ProductsBrowserModel::Host host, CatalogueTapHandlers handlers,
                                         QWidget* parent)
    : QWidget(parent), m_model(new ProductsBrowserModel(host, this)), m_handlers(std::move(handlers)),
      m_search(new CatalogueSearchField(i18n(host == ProductsBrowserModel::Host::LargeBrowser
                                                 ? u"order.search_product"_s
                                                 : u"order.search_product_short"_s),
                                        this)),
      m_searchRow(new QWidget(this)),
      m_heading(ui::label(QString(), ui::TextRole::Title,
                          {.objectName = u"catalogueHeading"_s, .alignment = Qt::AlignCenter})),
      m_grid(new CatalogueGridView({.columns = host == ProductsBrowserModel::Host::LargeBrowser ? 5 : 3,
                                    .spacing = 10,
                                    .margin = 10,
                                    .staggered = false},
                                   this))
{
    setObjectName(u"productsBrowser"_s);
    m_grid->setObjectName(u"catalogueGrid"_s);
    // The field waits for a tap: the on-screen keyboard must not cover the catalogue on arrival.
    m_search->field()->setFocusPolicy(Qt::ClickFocus);
    m_searchRow->setLayout(ui::hbox({{m_search, 1}}, {.margins = {10, 10, 10, 0}, .spacing = 6}));
    setLayout(ui::vbox({m_searchRow, m_heading, {m_grid, 1}}, {.spacing = 4}));

    connect(m_search, &CatalogueSearchField::textEdited, m_model, &ProductsBrowserModel::setSearchText);
    connect(m_search, &CatalogueSearchField::cleared, m_model, &ProductsBrowserModel::clearSearch);
    connect(m_grid, &CatalogueGridView::tileTapped, this, &ProductsBrowserView::activate);
    connect(m_model, &ProductsBrowserModel::changed, this, &ProductsBrowserView::rebuild);
    rebuild();
}

void ProductsBrowserView::addLeadingControl(QWidget* control)
{
    static_cast<QHBoxLayout*>(m_searchRow->layout())->insertWidget(0, control);
}

void ProductsBrowserView::rebuild()
{
    m_search->setTextQuietly(m_model->searchText());
    const QString heading = m_model->heading();
    const ProductsBrowserModel::View view = m_model->view();
    m_heading->setText(heading);
    m_heading->setVisible(view == ProductsBrowserModel::View::Category || view == ProductsBrowserModel::View::Coupons);
    m_grid->setTiles(m_model->tiles());
}

void ProductsBrowserView::activate(const GridTile& tile)
{
    const ProductsBrowserModel::TapRequest request = m_model->activate(tile);
    if (request.what == GridTap::None)
        return;
    if (request.what == GridTap::Room && request.addSlotOnly) {
        runAddSlotTap(this, request.record, m_handlers);
        return;
    }
    runCatalogueTap(this, request.what, request.record, m_handlers);
}

OrderProductsContainerPage::OrderProductsContainerPage(std::function<void()> onAdded, QWidget* parent)
    : ProductsBrowserView(ProductsBrowserModel::Host::LargeBrowser, {.onAdded = std::move(onAdded)}, parent)
{
    setObjectName(u"orderProductsContainerPage"_s);
}
