#include "ui/orders/order_list.h"

#include "core/routing/routes.h"
#include "domain/orders/order_list_state.h"
#include "ui/common/by_layout.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/touch_scroll.h"
#include "ui/common/wrapping_header.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/orders/order_list_delegate.h"
#include "ui/orders/order_list_filter_drawer.h"
#include "ui/orders/order_list_model.h"
#include "ui/shell/pages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
using namespace Qt::StringLiterals;
} // namespace

void setUpOrderGrid(QTableView& grid, bool large)
{
    grid.setObjectName(u"orderListGrid"_s);
    grid.setItemDelegate(new OrderListDelegate(large, &grid));
    grid.setSelectionMode(QAbstractItemView::NoSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setShowGrid(false);
    grid.setWordWrap(false);
    grid.setFocusPolicy(Qt::StrongFocus);
    grid.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(large ? 52 : 56);
    grid.setHorizontalHeader(new WrappingHeader(large ? 14 : 12, 6, &grid));
    QHeaderView* header = grid.horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    ui::setRole(&grid, "listTable");
    ui::touchScroll(&grid);
}

OrderListView::OrderListView(bool large, QWidget* parent)
    : QWidget(parent), m_state(new OrderListState(large ? Layout::Large : Layout::Phone, this)),
      m_model(new OrderListModel(this)), m_proxy(new OrderListSortProxy(this))
{
    setObjectName(u"orderList"_s);
    // Made from the outside in, each widget in its final parent (the twin puts its bar above the body):
    // under the app's style sheet a widget moved into another is styled again with all it holds, and
    // the grid, its header and bars were moved two levels down.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* body = new QWidget(this);
    column->addWidget(body, 1);
    m_bodyBox = ui::vbox({});
    body->setLayout(m_bodyBox);
    m_body = new QStackedWidget(body);
    m_bodyBox->addWidget(m_body);
    auto* loader = new Loader(38, m_body);
    loader->setObjectName(u"orderListLoader"_s);
    m_body->addWidget(loader);
    m_grid = new QTableView(m_body);
    m_proxy->setSourceModel(m_model);

    m_grid->setModel(m_proxy);
    setUpOrderGrid(*m_grid, large);
    m_grid->installEventFilter(this);
    m_body->addWidget(m_grid);

    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        m_proxy->cycle(column);
        m_grid->horizontalHeader()->setSortIndicator(m_proxy->sortedColumn(), m_proxy->order());
    });
    connect(m_grid, &QAbstractItemView::clicked, this, &OrderListView::openAt);
    connect(m_state, &OrderListState::changed, this, &OrderListView::showRows);
    m_state->loadOrders();
}

void OrderListView::arrange(QWidget* bar, int inset)
{
    static_cast<QBoxLayout*>(layout())->insertWidget(0, bar);
    m_bodyBox->setContentsMargins(inset, inset, inset, inset);
}

void OrderListView::showRows()
{
    m_model->setSource(m_state->dataSource());
    // A new listing keeps the column the user sorted by.
    m_proxy->sort(m_proxy->sortedColumn(), m_proxy->order());
    m_body->setCurrentWidget(m_grid);
}

void OrderListView::openAt(const QModelIndex& index)
{
    if (!index.isValid() || index.data(OrderListModel::ColumnNameRole).toString() != u"reference")
        return;
    m_state->openOrder(m_proxy->mapToSource(index).row());
}

bool OrderListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            openAt(m_grid->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace phone {

OrderList::OrderList(QWidget* parent) : OrderListView(false, parent) { arrange(new DashboardAppNav({}, this), 10); }

} // namespace phone

namespace large {

OrderList::OrderList(QWidget* parent) : OrderListView(true, parent)
{
    m_drawer = new OrderListFilterDrawer(state(), this);
    makeBar();
    arrange(m_bar, 0);
    // The bar stays: only its filter button tells whether a filter is at work.
    connect(state(), &OrderListState::filtersChanged, this,
            [this] { static_cast<DashboardAppNav*>(m_bar)->setFilterActive(state()->filters().active()); });
}

void OrderList::makeBar()
{
    m_bar = new DashboardAppNav({.filterAction = [this] { m_drawer->open(); },
                                 .pageName = u"orders"_s,
                                 .filterActive = state()->filters().active()},
                                this);
}

} // namespace large

QWidget* buildOrderListPage() { return orEmptyPage(byLayout<phone::OrderList, large::OrderList>()); }
