#include "ui/catalogue/grid_layouts_view.h"

#include "core/i18n.h"
#include "domain/catalogue/grid_layouts_model.h"
#include "ui/catalogue/catalogue_grid_view.h"
#include "ui/catalogue/grid_card.h"
#include "ui/catalogue/search_field.h"
#include "ui/common/layout.h"
#include "ui/common/touch_scroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
constexpr int kGap = 5;
constexpr int kPhoneTabWidth = 125;
constexpr int kLargeTabColumns = 7;
constexpr int kLargeTabHeight = 50;
} // namespace

BuildGridLayouts::BuildGridLayouts(CatalogueTapHandlers handlers, QWidget* parent)
    : QWidget(parent), m_layout(currentLayout() == Layout::Large ? Layout::Large : Layout::Phone),
      m_handlers(std::move(handlers)), m_model(new GridLayoutsModel(this)), m_bar(new QWidget(this)),
      m_tabsArea(new QScrollArea(m_bar)), m_tabs(new QWidget), m_searchControl(new GridCard(GridCardSpec(), m_bar)),
      m_search(new CatalogueSearchField(i18n(u"order.search_product"_s), this)),
      m_buttons(new CatalogueGridView(
          {.columns = m_layout == Layout::Large ? 10 : 6, .spacing = kGap, .margin = kGap, .staggered = true}, this)),
      m_results(new CatalogueGridView({.columns = 5, .spacing = 10, .margin = 0, .staggered = false}, this))
{
    setObjectName(u"buildGridLayouts"_s);
    m_bar->setObjectName(u"gridLayoutsBar"_s);
    m_tabsArea->setObjectName(u"gridLayoutsTabs"_s);
    m_searchControl->setObjectName(u"gridLayoutsSearchControl"_s);
    m_buttons->setObjectName(u"gridLayoutsButtons"_s);
    m_results->setObjectName(u"gridLayoutsResults"_s);

    m_tabsArea->setWidget(m_tabs);
    m_tabsArea->setWidgetResizable(true);
    m_tabsArea->setFrameShape(QFrame::NoFrame);
    // The tabs scroll under the finger; a bar would take the height the tabs need.
    m_tabsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (m_layout == Layout::Phone)
        m_tabsArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::touchScroll(m_tabsArea);
    m_searchControl->setFixedSize(50, 45);
    m_bar->setLayout(ui::hbox({{m_tabsArea, 1}, ui::space(15), {m_searchControl, 0, Qt::AlignVCenter}},
                              {.margins = {kGap, kGap, kGap, kGap}}));

    setLayout(ui::vbox({m_bar, m_search, {m_buttons, 1}, {m_results, 1}}, {.spacing = kGap}));

    connect(m_searchControl, &QAbstractButton::clicked, m_model, &GridLayoutsModel::enterSearch);
    m_searchControl->setOnTap([] {});
    connect(m_search, &CatalogueSearchField::textEdited, m_model, &GridLayoutsModel::setSearchText);
    connect(m_search, &CatalogueSearchField::cleared, m_model, &GridLayoutsModel::clearSearch);
    connect(m_buttons, &CatalogueGridView::tileTapped, this, &BuildGridLayouts::activate);
    connect(m_results, &CatalogueGridView::tileTapped, this, &BuildGridLayouts::activate);
    connect(m_model, &GridLayoutsModel::changed, this, &BuildGridLayouts::rebuild);
    rebuild();
}

void BuildGridLayouts::rebuildTabs()
{
    // Only when the current page changed: typing in the search field leaves the tabs alone.
    const QString key =
        m_model->searching() ? QStringLiteral("search") : m_model->currentGridLayout().value(u"_id"_s).toString();
    if (m_tabs->layout() && key == m_tabsKey)
        return;
    m_tabsKey = key;
    delete m_tabs->layout();
    // A tab's own click leads here: the old tabs go once that click has returned.
    for (GridCard* old : m_tabs->findChildren<GridCard*>(Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    const std::vector<GridTile> tabs = m_model->layoutTabs();
    std::vector<GridCard*> cards;
    for (const GridTile& tab : tabs) {
        auto* card = new GridCard(tab.card, m_tabs);
        card->setObjectName(u"gridLayoutTab_"_s + tab.id);
        card->setOnTap([model = m_model, id = tab.id] { model->selectLayout(id); });
        cards.push_back(card);
    }
    if (m_layout == Layout::Phone) {
        auto* row = new QHBoxLayout(m_tabs);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(kGap);
        for (GridCard* card : cards) {
            card->setFixedSize(kPhoneTabWidth, kLargeTabHeight);
            row->addWidget(card);
        }
        row->addStretch(1);
    } else {
        auto* grid = new QGridLayout(m_tabs);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kGap);
        for (int column = 0; column < kLargeTabColumns; ++column)
            grid->setColumnStretch(column, 1);
        for (size_t i = 0; i < cards.size(); ++i) {
            cards[i]->setFixedHeight(kLargeTabHeight);
            grid->addWidget(cards[i], int(i) / kLargeTabColumns, int(i) % kLargeTabColumns);
        }
        grid->setRowStretch(int(cards.size() + kLargeTabColumns - 1) / kLargeTabColumns, 1);
    }
}

void BuildGridLayouts::rebuild()
{
    m_bar->setFixedHeight(grid_layouts::barHeight(m_layout, int(m_model->gridLayouts().size())));
    rebuildTabs();
    m_searchControl->setCard(m_model->searchControl().card);

    const bool searching = m_model->searching();
    m_search->setVisible(searching);
    m_search->setTextQuietly(m_model->searchText());
    if (searching) {
        m_buttons->hide();
        m_buttons->setTiles({});
        const bool any = !m_model->searchText().isEmpty();
        m_results->setVisible(any);
        m_results->setTiles(m_model->searchResults());
        if (!m_search->field()->hasFocus())
            QTimer::singleShot(0, m_search->field(), [field = m_search->field()] { field->setFocus(); });
    } else {
        m_results->hide();
        m_results->setTiles({});
        m_buttons->show();
        m_buttons->setTiles(m_model->buildGrid(m_layout));
    }
}

void BuildGridLayouts::activate(const GridTile& tile)
{
    const GridLayoutsModel::TapRequest request = m_model->activate(tile);
    if (request.what == GridTap::None)
        return;
    runCatalogueTap(this, request.what, request.record, m_handlers);
}
