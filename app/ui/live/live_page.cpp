#include "ui/live/live_page.h"

#include "core/device.h"
#include "core/i18n.h"
#include "domain/live/live_page_state.h"
#include "ui/common/by_layout.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/floor_plan/live_floor_plan.h"
#include "ui/live/live_booking_card.h"
#include "ui/live/orders_content.h"
#include "ui/live/resource_tiles.h"
#include "ui/nav/large/dashboard_app_nav.h"

#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A view button with its badge at the upper right corner, shown also at 0.
class NavBadgeButton final : public QPushButton
{
public:
    NavBadgeButton(const QString& text, int badge, bool highlighted) : QPushButton(text), m_badge(badge)
    {
        setMinimumHeight(44);
        setContentsMargins(0, 8, 14, 0);
        ui::setButtonColors(this, highlighted ? app_colors::primary : tw_colors::grey700, app_colors::white,
                            {.pixelSize = 16, .fontWeight = 600});
    }
    int badge() const { return m_badge; }
    QSize sizeHint() const override { return QPushButton::sizeHint() + QSize(24, 10); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString text = QString::number(m_badge);
        const QFont font = theme::font(12, QFont::DemiBold);
        const int diameter = qMax(20, QFontMetrics(font).horizontalAdvance(text) + 8);
        const QRectF circle(width() - diameter - 1, 1, diameter, 20);
        QPainterPath path;
        path.addRoundedRect(circle, 10, 10);
        painter.fillPath(path, theme::color(app_colors::primary));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPath(path);
        painter.setFont(font);
        painter.drawText(circle, Qt::AlignCenter, text);
    }

private:
    int m_badge;
};

} // namespace

LivePage::LivePage(QWidget* parent) : QWidget(parent), m_state(new LivePageState)
{
    setObjectName(u"livePage"_s);
    auto* bar =
        new large::DashboardAppNav({.refreshAction = [this] { m_state->reload(); }, .pageName = u"dashboard"_s});
    bar->setFixedHeight(70);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    m_body = body;
    setLayout(ui::vbox({bar, {body, 1}}));
    connect(m_state, &LivePageState::changed, this, &LivePage::redraw);
    connect(m_state, &LivePageState::preparationFilterChanged, this, &LivePage::redrawView);
    redraw();
    m_state->reload();
}

LivePage::~LivePage() { delete m_state; }

QWidget* LivePage::topRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"liveTopRow"_s);
    std::vector<ui::Item> items;
    for (const LivePageState::NavButton& nav : m_state->navButtons()) {
        auto* button = new NavBadgeButton(i18n(nav.label), nav.badge, nav.highlighted);
        button->setObjectName(u"liveNav_"_s + nav.entry);
        const QString context = nav.context;
        connect(button, &QPushButton::clicked, m_state, [state = m_state, context] {
            if (context == live_views::orders)
                state->showCurrentOrders();
            else if (context == live_views::spaces)
                state->showPhysicalSpaces();
            else
                state->showTables();
        });
        items.emplace_back(button);
    }
    items.push_back(ui::stretch());
    if (m_state->showsHistoryButton()) {
        auto* history = new QPushButton(i18n(u"live.table_histories"_s));
        history->setObjectName(u"liveHistory"_s);
        history->setMinimumHeight(44);
        ui::setButtonColors(history,
                            m_state->currentContext() == live_views::history ? app_colors::primary : tw_colors::grey700,
                            app_colors::white, {.pixelSize = 16, .fontWeight = 600});
        connect(history, &QPushButton::clicked, m_state, &LivePageState::showHistory);
        items.emplace_back(history);
    }
    if (m_state->showsPreparationSwitch()) {
        auto* toggle = new QCheckBox(i18n(u"settings.waiting_preparation"_s));
        toggle->setObjectName(u"liveWaitingPreparation"_s);
        toggle->setChecked(m_state->onlyWaitingPreparation());
        connect(toggle, &QCheckBox::toggled, m_state, &LivePageState::setOnlyWaitingPreparation);
        items.emplace_back(toggle);
    }
    row->setLayout(ui::hbox(items, {.margins = {10, 10, 10, 0}, .spacing = 12}));
    return row;
}

void LivePage::redraw()
{
    // The content only leaves the body: while a load runs it is hidden, and the next load keeps the
    // cards of the orders that did not change.
    ui::clearLayout(m_body, {.keep = {m_content}});
    if (m_state->loading() || !m_state->loadedOnce()) {
        // While a load runs only the loader shows; the buttons too are hidden.
        if (m_content)
            m_content->hide();
        auto* loader = new Loader(38);
        loader->setObjectName(u"liveLoader"_s);
        ui::addItems(m_body, {ui::stretch(), {loader, 0, Qt::AlignCenter}, ui::stretch()});
        return;
    }
    if (!m_content) {
        m_content = new QWidget(this);
        m_content->setObjectName(u"liveContent"_s);
        m_topRow = topRow(m_content);
        auto* slot = new QVBoxLayout;
        slot->setContentsMargins(0, 0, 0, 0);
        m_viewSlot = slot;
        m_contentLayout = ui::vbox({m_topRow, {slot, 1}}, {.spacing = 10});
        m_content->setLayout(m_contentLayout);
    } else {
        // The badges and the highlighted button follow the load; the old row may hold the button
        // whose click started it.
        QWidget* row = topRow(m_content);
        m_contentLayout->replaceWidget(m_topRow, row);
        m_topRow->hide();
        m_topRow->deleteLater();
        m_topRow = row;
    }
    m_body->addWidget(m_content, 1);
    m_content->show();
    redrawView();
}

void LivePage::redrawView()
{
    // Nothing to redraw while a load runs: its end draws the view.
    if (!m_viewSlot || m_content->isHidden())
        return;
    const LiveData& data = m_state->data();
    const QString& context = m_state->currentContext();
    QWidget* view = nullptr;
    if (m_state->offers(context)) {
        if (context == live_views::orders)
            view = m_orders.show(data.orders, m_state->onlyWaitingPreparation());
        else if (context == live_views::spaces)
            view = makePhysicalSpaceResourceContent(data.spaces, data.bookings);
        else if (context == live_views::tables && m_state->settings().floorPlan)
            view = floorPlan(data.orders);
        else if (context == live_views::tables)
            view = makeTableResourceContent(data.tables, data.orders, 7);
        else if (context == live_views::history)
            view = makeTableResourceHistoryContent(data.tables, data.allOrders, 4);
    }
    if (!view)
        view = new QWidget;
    if (view != m_floorPlan)
        parkFloorPlan();
    ui::replaceIn(m_viewSlot, view, 1, {.keep = {m_floorPlan.data(), view}});
    view->show();
}

QWidget* LivePage::floorPlan(const QJsonArray& orders)
{
    // One plan for the page's life: a reload recolours it and keeps the plan the user chose.
    if (m_floorPlan)
        m_floorPlan->setOrders(orders);
    else
        m_floorPlan = new LiveFloorPlan(orders, this);
    return m_floorPlan;
}

void LivePage::parkFloorPlan()
{
    // Out of the view that is about to go, so that it is not deleted with it.
    if (!m_floorPlan)
        return;
    m_floorPlan->hide();
    m_floorPlan->setParent(this);
}

QWidget* LivePageController::render()
{
    // One layout for every model that has one.
    if (currentLayout() == Layout::None)
        return orEmptyPage(nullptr);
    return new LivePage;
}
