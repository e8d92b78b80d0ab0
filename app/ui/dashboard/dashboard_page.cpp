#include "ui/dashboard/dashboard_page.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "domain/dashboard/dashboard_state.h"
#include "domain/orders/order_listing.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"
#include "ui/common/by_layout.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/dashboard/dashboard_filter_panel.h"
#include "ui/dashboard/dashboard_stats_card.h"
#include "ui/dashboard/order_card.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_booking_card.h"
#include "ui/live/resource_tiles.h"
#include "ui/nav/large/dashboard_app_nav.h"
#include "ui/nav/phone/dashboard_app_nav.h"
#include "ui/planning/booking_card_painter.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

void openOrder(const QString& id) { fireAndForget(openListedOrder(id), "dashboard: open the order"); }

// A list of the day's orders drawn as order cards, kept in step with its store list.
QListView* orderList(const QString& name, OrderCardOptions options, std::function<QJsonArray()> read)
{
    auto* model = new JsonListModel;
    model->setRecords(read());
    auto* view = new QListView;
    view->setObjectName(name);
    model->setParent(view);
    view->setModel(model);
    ui::setRole(view, "bare");
    view->setItemDelegate(new OrderCardDelegate(options, view));
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    ui::touchScroll(view);
    QObject::connect(&ordersModel(), &OrdersModel::changed, model, [model, read] { model->setRecords(read()); });
    QObject::connect(view, &QListView::clicked, view,
                     [model](const QModelIndex& index) { openOrder(getInString(model->record(index.row()), u"_id")); });
    return view;
}

QWidget* heading(const QString& key, Argb colour = app_colors::white)
{
    QLabel* label = ui::label(i18n(key), ui::TextRole::Title, {.pixelSize = 18, .weight = QFont::DemiBold});
    ui::setTextColor(label, colour);
    return label;
}

// A tab's count in a round badge at the right of its label, made on the first count.
void setTabCount(QTabBar* bar, int index, qsizetype count)
{
    constexpr int kSize = 22;
    auto* badge = qobject_cast<QLabel*>(bar->tabButton(index, QTabBar::RightSide));
    if (!badge) {
        badge = ui::label(QString(), ui::TextRole::Body,
                          {.objectName = u"dashboardTabCount"_s,
                           .alignment = Qt::AlignCenter,
                           .pixelSize = 12,
                           .weight = QFont::DemiBold,
                           .wordWrap = false});
        badge->setFixedHeight(kSize);
        ui::setBox(badge, {.background = app_colors::primary,
                           .radius = kSize / 2,
                           .padding = u"0px 6px"_s,
                           .text = app_colors::white});
        bar->setTabButton(index, QTabBar::RightSide, badge);
    }
    // Round for one digit, a pill for more. The bar places its buttons only when a tab changes, so the
    // tab's text is set again for it to take the new width.
    const QString text = QString::number(count);
    badge->setText(text);
    badge->ensurePolished();
    const int width = std::max(kSize, badge->fontMetrics().horizontalAdvance(text) + 14);
    if (badge->width() != width || badge->minimumWidth() != width) {
        badge->setFixedWidth(width);
        bar->setTabText(index, bar->tabText(index));
    }
}

} // namespace

DashboardPageBase::DashboardPageBase(bool large, QWidget* parent)
    : QWidget(parent), m_state(new DashboardState(large ? Layout::Large : Layout::Phone))
{
    m_filters = new DashboardFilterPanel(m_state, large, this);
}

DashboardPageBase::~DashboardPageBase() { delete m_state; }

void DashboardPageBase::openFilters() { m_filters->open(); }

void DashboardPageBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize only places the panel again: it never reloads.
    m_filters->place();
}

QWidget* DashboardPageBase::filterIcon(bool inUse)
{
    auto* icon = new QPushButton(app_icons::glyph(icons::filter));
    icon->setObjectName(u"dashboardFilterIcon"_s);
    icon->setFont(theme::iconFont(18));
    ui::setButtonColors(icon, tw_colors::grey800, inUse ? app_colors::primary : app_colors::white, {.padding = 6});
    connect(icon, &QPushButton::clicked, this, &DashboardPageBase::openFilters);
    return icon;
}

QWidget* DashboardPageBase::bookingsPanel(QWidget* header)
{
    auto* panel = new QWidget;
    panel->setObjectName(u"dashboardBookings"_s);
    auto* bar = new QTabBar;
    bar->setObjectName(u"dashboardBookingTabs"_s);
    bar->setExpanding(true);
    auto* pages = new QStackedWidget;
    const std::pair<QString, QJsonArray (BookingsModel::*)() const> parts[] = {
        {u"dashboard.current_booking"_s, &BookingsModel::getCurrentBookings},
        {u"dashboard.future_booking"_s, &BookingsModel::getFutureBookings},
        {u"dashboard.past_booking"_s, &BookingsModel::getPastBookings}};
    QList<JsonListModel*> models;
    for (const auto& [key, read] : parts) {
        const QJsonArray list = (bookingsModel().*read)();
        bar->addTab(i18n(key));
        setTabCount(bar, bar->count() - 1, list.size());
        auto* model = new JsonListModel;
        model->setRecords(list);
        models.append(model);
        auto* view =
            new CardGridView(model,
                             [](const QJsonObject& booking) -> QWidget* {
                                 QAbstractButton* card = makeLiveBookingCard(booking, false);
                                 const QString id = getInString(booking, u"order._id");
                                 QObject::connect(card, &QAbstractButton::clicked, card, [id] { openOrder(id); });
                                 return card;
                             },
                             {.columns = 1, .cellHeight = booking_card::kHeight});
        view->setObjectName(u"dashboardBookingList"_s);
        pages->addWidget(view);
    }
    connect(bar, &QTabBar::currentChanged, pages, &QStackedWidget::setCurrentIndex);
    connect(&bookingsModel(), &BookingsModel::changed, bar, [bar, models, parts] {
        for (int i = 0; i < 3; ++i) {
            const QJsonArray list = (bookingsModel().*(parts[i].second))();
            models[i]->setRecords(list);
            setTabCount(bar, i, list.size());
        }
    });
    panel->setLayout(ui::vbox({header, bar, {pages, 1}}, {.spacing = 6}));
    return panel;
}

// ---- large ----

namespace large {

DashboardPage::DashboardPage(QWidget* parent) : DashboardPageBase(true, parent)
{
    setObjectName(u"dashboardPage"_s);
    auto* bar = new DashboardAppNav({.refreshAction = [this] { m_state->reload(); }, .pageName = u"dashboard"_s});
    auto* body = new QVBoxLayout;
    m_body = body;
    setLayout(ui::vbox({bar, {body, 1}}));
    connect(m_state, &DashboardState::changed, this, &DashboardPage::redraw);
    redraw();
    m_filters->raise();
    m_state->reload();
}

void DashboardPage::redraw()
{
    ui::clearLayout(m_body);
    if (!m_state->loadedOnce()) {
        auto* loader = new Loader(38);
        loader->setObjectName(u"dashboardLoader"_s);
        ui::addItems(m_body, {ui::stretch(), {loader, 0, Qt::AlignCenter}, ui::stretch()});
        return;
    }
    // Statistics: two tiles a row, each following its store value.
    auto* tiles = new QWidget;
    tiles->setObjectName(u"dashboardStatistics"_s);
    auto* grid = new QGridLayout(tiles);
    grid->setSpacing(10);
    int index = 0;
    for (const auto& [value, label] : m_state->statisticsTiles()) {
        const QByteArray property = value.toLatin1();
        auto* card = new DashboardStatsCard(statisticsModel().property(property).toString(), i18n(label));
        card->setObjectName(u"stats_"_s + value);
        card->setMinimumHeight(110);
        connect(&statisticsModel(), &StatisticsModel::changed, card,
                [card, property] { card->setValue(statisticsModel().property(property).toString()); });
        grid->addWidget(card, index / 2, index % 2);
        ++index;
    }
    auto* statistics = new QWidget;
    statistics->setLayout(ui::vbox({heading(u"general.today"_s), tiles, ui::stretch()}, {.spacing = 10}));

    // Orders: the unpaid ones first when the alert is on, then the latest.
    std::vector<ui::Item> orderItems;
    if (m_state->onHoldAlert()) {
        orderItems.emplace_back(heading(u"dashboard.orders_on_hold"_s, theme::kErrorRed));
        orderItems.push_back({orderList(u"dashboardOrdersOnHold"_s, {.showPaymentState = true},
                                        [] { return ordersModel().getCurrentOrdersMissingPayments(); }),
                              1});
        auto* line = new QFrame;
        ui::setRole(line, "divider");
        line->setFixedHeight(1);
        orderItems.emplace_back(line);
    }
    auto* lastHeader = new QWidget;
    lastHeader->setLayout(ui::hbox({{heading(u"dashboard.last_orders"_s), 1}, filterIcon(m_state->filterOwn())}));
    orderItems.emplace_back(lastHeader);
    orderItems.push_back({orderList(u"dashboardLastOrders"_s, {}, [] { return ordersModel().getCurrentOrders(); }), 2});
    auto* orders = new QWidget;
    orders->setLayout(ui::vbox(orderItems, {.spacing = 8}));

    auto* bookingsHeader = new QWidget;
    bookingsHeader->setLayout(ui::hbox({{heading(u"booking.sessions"_s), 1}, filterIcon(m_state->filterInUse())}));
    QWidget* bookings = bookingsPanel(bookingsHeader);

    const auto divider = [] {
        auto* line = new QFrame;
        ui::setRole(line, "divider");
        line->setFixedWidth(1);
        return line;
    };
    auto* columns = new QWidget;
    columns->setObjectName(u"dashboardColumns"_s);
    columns->setLayout(ui::hbox({{statistics, 1}, divider(), {orders, 1}, divider(), {bookings, 1}},
                                {.margins = {12, 12, 12, 12}, .spacing = 12}));
    m_body->addWidget(columns, 1);
}

} // namespace large

// ---- phone ----

namespace phone {

DashboardPage::DashboardPage(QWidget* parent) : DashboardPageBase(false, parent)
{
    setObjectName(u"dashboardPage"_s);
    auto* bar = new DashboardAppNav([this] { m_state->reload(); });
    auto* body = new QVBoxLayout;
    m_body = body;
    setLayout(ui::vbox({bar, {body, 1}}));
    connect(m_state, &DashboardState::changed, this, &DashboardPage::redraw);
    redraw();
    m_filters->raise();
    m_state->reload();
}

void DashboardPage::redraw()
{
    ui::clearLayout(m_body);
    const QString& view = m_state->activeDashboard();
    if (view == dashboard_views::bookings) {
        if (!m_state->loadedOnce()) {
            auto* loader = new Loader(38);
            loader->setObjectName(u"dashboardLoader"_s);
            ui::addItems(m_body, {ui::stretch(), {loader, 0, Qt::AlignCenter}, ui::stretch()});
        } else {
            auto* header = new QWidget;
            header->setLayout(
                ui::hbox({ui::stretch(), m_state->hasDevicePremises() ? filterIcon(m_state->filterInUse()) : nullptr}));
            m_body->addWidget(bookingsPanel(header), 1);
        }
    } else {
        if (view == dashboard_views::tables) {
            auto* history = new QPushButton(i18n(u"live.table_histories"_s));
            history->setObjectName(u"dashboardTableHistory"_s);
            ui::setRole(history, "grey700");
            connect(history, &QPushButton::clicked, m_state,
                    [state = m_state] { state->setActiveDashboard(dashboard_views::history); });
            ui::addItems(m_body, {{history, 0, Qt::AlignRight}});
        }
        if (m_state->tablesLoading()) {
            auto* loader = new Loader(38);
            loader->setObjectName(u"dashboardTablesLoader"_s);
            ui::addItems(m_body, {ui::stretch(), {loader, 0, Qt::AlignCenter}, ui::stretch()});
        } else {
            QWidget* content =
                view == dashboard_views::tables
                    ? makeTableResourceContent(m_state->currentResources(), m_state->currentOrders(), 2)
                    : makeTableResourceHistoryContent(m_state->currentResources(), m_state->currentAllOrders(), 2);
            m_body->addWidget(content, 1);
        }
    }
    if (m_state->tablesEnabled()) {
        const auto barButton = [this, &view](const QString& key, const QString& target) {
            auto* button = new QPushButton(i18n(key));
            button->setObjectName(u"dashboardView_"_s + target);
            button->setMinimumHeight(48);
            ui::setButtonColors(button, view == target ? app_colors::primary : tw_colors::grey700, app_colors::white);
            connect(button, &QPushButton::clicked, m_state,
                    [state = m_state, target] { state->setActiveDashboard(target); });
            return button;
        };
        auto* bottom = new QWidget;
        bottom->setObjectName(u"dashboardBottomBar"_s);
        bottom->setLayout(ui::hbox({{barButton(u"booking.sessions"_s, dashboard_views::bookings), 1},
                                    {barButton(u"table.plural"_s, dashboard_views::tables), 1}},
                                   {.margins = {6, 6, 6, 6}, .spacing = 6}));
        m_body->addWidget(bottom);
    }
}

} // namespace phone

QWidget* DashboardPageController::render()
{
    return orEmptyPage(byLayout<phone::DashboardPage, large::DashboardPage>());
}
