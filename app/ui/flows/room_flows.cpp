#include "ui/flows/room_flows.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/flows/cart_to_new_order.h"
#include "domain/flows/flow.h"
#include "domain/flows/flows_day.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/common/look.h"
#include "ui/common/theme.h"
#include "ui/common/touch_scroll.h"
#include "ui/flows/flow_views.h"
#include "ui/offers/dialog_order_add_offers.h"
#include "ui/order_dialogs/resource_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QSize kTileSize(150, 96);

QColor argb(Argb c) { return QColor::fromRgba(c); }

QLabel* emptyText(const QString& name)
{
    return ui::label(i18n(u"general.no_availability_short"_s), ui::TextRole::Muted,
                     {.objectName = name, .alignment = Qt::AlignCenter, .pixelSize = 14});
}

// The wizard may end after the view went (a new day rebuilt the dialog's body): then nothing follows.
QCoro::Task<void> endWizard(QPointer<PlanningFlowsView> view, bool added)
{
    if (view)
        co_await view->onWizardDone(added);
}

PlanningFlowsView::WizardOpener& wizardOpener()
{
    static PlanningFlowsView::WizardOpener opener;
    return opener;
}

} // namespace

// ---- RoomFlow ----

RoomFlow::RoomFlow(QJsonObject flowRecord, bool selected, QString entryMode, QWidget* parent)
    : QAbstractButton(parent), m_flow(std::move(flowRecord)), m_selected(selected), m_entryMode(std::move(entryMode))
{
    setObjectName(u"roomFlow"_s);
    setFixedSize(kTileSize);
    setCursor(flow::flowIsAvailable(m_flow) ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    auto* time = ui::label(flow::startsOnText(m_flow), ui::TextRole::Body,
                           {.objectName = u"flowStartsOn"_s,
                            .alignment = Qt::AlignCenter,
                            .pixelSize = 18,
                            .weight = QFont::DemiBold,
                            .wordWrap = false});
    ui::setTextColor(time, flow::getTextColor());
    std::vector<ui::Item> items{time};
    if (flow::flowIsAvailable(m_flow)) {
        items.emplace_back(flow::getRemainingPlayers(m_flow));
        items.emplace_back(ui::Item(flow::getTotalWaitingPlayers(m_flow), 0, Qt::AlignHCenter));
    } else {
        items.emplace_back(flow::getUnavailableTitle(m_flow));
    }
    items.emplace_back(ui::stretch());
    setLayout(ui::vbox(items, {.margins = {6, 8, 6, 6}, .spacing = 2}));
    for (QWidget* child : findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

double RoomFlow::drawnOpacity() const { return m_entryMode == u"cart" && !m_selected ? 0.7 : 1.0; }

QSize RoomFlow::sizeHint() const { return kTileSize; }

void RoomFlow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background = argb(flow::getBackgroundColor(m_flow));
    background.setAlphaF(drawnOpacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 8, 8);
    if (m_selected) {
        painter.setPen(argb(flow::getTextColor()));
        painter.setFont(theme::iconFont(12));
        painter.drawText(QRect(width() - 22, 4, 18, 18), Qt::AlignCenter, app_icons::glyph(icons::check));
    }
}

// ---- RoomFlowsGrid ----

RoomFlowsGrid::RoomFlowsGrid(QJsonArray flows, std::function<void(QJsonObject)> onSelect, QString entryMode,
                             QJsonObject slotSelected, QWidget* parent)
    : QWidget(parent), m_flows(std::move(flows)), m_onSelect(std::move(onSelect)), m_entryMode(std::move(entryMode)),
      m_selected(std::move(slotSelected))
{
    setObjectName(u"roomFlowsGrid"_s);
    if (m_flows.isEmpty()) {
        setLayout(ui::vbox({emptyText(u"flowsEmpty"_s)}, {.margins = {0, 8, 0, 8}}));
        return;
    }
    auto* strip = new QWidget;
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    auto* scroll =
        ui::scrollArea(strip, {.objectName = u"flowsScroll"_s, .vertical = Qt::ScrollBarAlwaysOff, .touch = false});
    scroll->setFixedHeight(kTileSize.height() + 18);
    ui::touchScroll(scroll);
    setLayout(ui::vbox({scroll}));
    rebuild();
}

void RoomFlowsGrid::setSlotSelected(const QJsonObject& slot)
{
    if (slot.value(u"_id") == m_selected.value(u"_id") && slot.isEmpty() == m_selected.isEmpty())
        return;
    m_selected = slot;
    rebuild();
}

QList<RoomFlow*> RoomFlowsGrid::tiles() const { return findChildren<RoomFlow*>(); }

void RoomFlowsGrid::rebuild()
{
    if (!m_row)
        return;
    ui::clearLayout(m_row, {.dispose = ui::Dispose::Now});
    const QJsonValue selectedId = m_selected.value(u"_id");
    for (const QJsonValue& value : std::as_const(m_flows)) {
        const QJsonObject record = value.toObject();
        const bool selected = !m_selected.isEmpty() && record.value(u"_id") == selectedId;
        auto* tile = new RoomFlow(record, selected, m_entryMode);
        connect(tile, &QAbstractButton::clicked, this, [this, record] {
            // An unavailable flow cannot be sold: its tap is ignored.
            if (!flow::flowIsAvailable(record))
                return;
            if (m_onSelect)
                m_onSelect(record);
        });
        m_row->addWidget(tile);
    }
    m_row->addStretch(1);
}

// ---- RoomFlows ----

RoomFlows::RoomFlows(QDate date, std::function<void(QJsonObject)> onSelect, QJsonObject room, QJsonObject slotSelected,
                     QWidget* parent)
    : QWidget(parent), m_room(std::move(room)), m_slot(std::move(slotSelected)), m_onSelect(std::move(onSelect))
{
    setObjectName(u"roomFlows"_s);
    m_loader = new flow::FlowsDayLoader(this);
    m_pages = new QStackedWidget;
    m_pages->addWidget(emptyText(u"roomFlowsEmpty"_s));
    setLayout(ui::vbox({m_pages}));
    connect(m_loader, &flow::FlowsDayLoader::changed, this, &RoomFlows::sync);
    setDate(date);
}

void RoomFlows::setDate(QDate date)
{
    fireAndForget(m_loader->load(date, jsonToText(m_room.value(u"_id"))), "room flows");
}

void RoomFlows::setSlotSelected(const QJsonObject& slot)
{
    m_slot = slot;
    if (m_grid)
        m_grid->setSlotSelected(slot);
}

void RoomFlows::sync()
{
    if (m_grid) {
        m_pages->removeWidget(m_grid);
        m_grid->deleteLater();
        m_grid = nullptr;
    }
    // While loading, after a failure and on a day without flows the picker says there is nothing.
    if (m_loader->flows().isEmpty()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    m_grid = new RoomFlowsGrid(m_loader->flows(), m_onSelect, u"cart"_s, m_slot);
    m_pages->addWidget(m_grid);
    m_pages->setCurrentWidget(m_grid);
}

// ---- PlanningFlowsView ----

void PlanningFlowsView::setWizardOpenerForTests(WizardOpener opener) { wizardOpener() = std::move(opener); }

PlanningFlowsView::PlanningFlowsView(QDate date, QString entryMode, QWidget* parent, bool onlyAvailableFlow)
    : QWidget(parent), m_rooms(flow::offerRooms()), m_entryMode(std::move(entryMode)), m_date(date)
{
    setObjectName(u"planningFlowsView"_s);
    m_loader = new flow::FlowsDayLoader(this);
    m_loader->setOnlyAvailableFlow(onlyAvailableFlow);
    m_pages = new QStackedWidget;

    auto* loading = new QWidget;
    loading->setObjectName(u"flowsLoading"_s);
    loading->setLayout(ui::vbox({ui::stretch(), ui::Item(new Loader(38), 0, Qt::AlignHCenter), ui::stretch()}));

    auto* failed = new QWidget;
    failed->setObjectName(u"flowsFailed"_s);
    auto* retry = new QPushButton(i18n(u"general.retry"_s));
    retry->setObjectName(u"flowsRetry"_s);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setMinimumHeight(44);
    failed->setLayout(ui::vbox({ui::stretch(),
                                ui::label(i18n(u"general.error_occurred"_s), ui::TextRole::Muted,
                                          {.alignment = Qt::AlignCenter, .pixelSize = 16}),
                                ui::Item(retry, 0, Qt::AlignHCenter), ui::stretch()},
                               {.spacing = 12}));

    auto* nothing = ui::label(i18n(u"general.no_availability_short"_s), ui::TextRole::Muted,
                              {.objectName = u"flowsNothing"_s, .alignment = Qt::AlignCenter, .pixelSize = 16});

    m_blocks = new QWidget;
    m_blocksLayout = new QVBoxLayout(m_blocks);
    m_blocksLayout->setContentsMargins(12, 12, 12, 12);
    m_blocksLayout->setSpacing(16);
    auto* scroll = ui::scrollArea(m_blocks, {.objectName = u"flowsBlocks"_s});

    m_pages->addWidget(loading); // 0
    m_pages->addWidget(failed);  // 1
    m_pages->addWidget(nothing); // 2
    m_pages->addWidget(scroll);  // 3
    setLayout(ui::vbox({m_pages}));

    connect(m_loader, &flow::FlowsDayLoader::changed, this, &PlanningFlowsView::sync);
    connect(retry, &QPushButton::clicked, this, &PlanningFlowsView::reload);
    reload();
}

void PlanningFlowsView::setDate(QDate date)
{
    m_date = date;
    reload();
}

void PlanningFlowsView::reload() { fireAndForget(m_loader->load(m_date, flow::offerRoomIds(m_rooms)), "flows"); }

void PlanningFlowsView::sync()
{
    switch (m_loader->state()) {
    case flow::FlowsDayLoader::State::Idle:
    case flow::FlowsDayLoader::State::Loading:
        m_pages->setCurrentIndex(0);
        return;
    case flow::FlowsDayLoader::State::Failed:
        m_pages->setCurrentIndex(1);
        return;
    case flow::FlowsDayLoader::State::Loaded:
        break;
    }
    ui::clearLayout(m_blocksLayout, {.dispose = ui::Dispose::Now});
    if (m_rooms.isEmpty() || m_loader->flows().isEmpty()) {
        m_pages->setCurrentIndex(2);
        return;
    }
    const QMap<QString, QJsonArray> byRoom = flow::groupFlowsByRoom(m_loader->flows());
    for (const QJsonValue& value : std::as_const(m_rooms)) {
        const QJsonObject room = value.toObject();
        const QString id = jsonToText(room.value(u"_id"));
        auto* block = new QWidget;
        block->setObjectName(u"flowsRoom_"_s + id);
        auto* name = ui::label(getInString(room, u"name"), ui::TextRole::Title,
                               {.objectName = u"flowsRoomName"_s, .pixelSize = 18, .weight = QFont::DemiBold});
        auto* grid = new RoomFlowsGrid(
            byRoom.value(id), [this, room](QJsonObject f) { openFlow(room, f); }, m_entryMode);
        block->setLayout(ui::vbox({name, grid}, {.spacing = 6}));
        m_blocksLayout->addWidget(block);
    }
    m_blocksLayout->addStretch(1);
    m_pages->setCurrentIndex(3);
}

void PlanningFlowsView::openFlow(QJsonObject room, QJsonObject flowRecord)
{
    if (m_busy)
        return;
    m_busy = true;
    QCoro::Task<bool> wizard =
        wizardOpener()
            ? wizardOpener()(room, flowRecord)
            : openOffersWizard(room, flowRecord, QJsonObject(), [self = QPointer<PlanningFlowsView>(this)](bool added) {
                  return endWizard(self, added);
              });
    runFor(
        this, std::move(wizard),
        [this](bool added) {
            m_busy = false;
            Q_EMIT wizardFinished(added);
            // The wizard has closed; outside the planning the dialog holding the view goes too.
            const bool soldAtOnce = added && m_entryMode != u"cart";
            if (!soldAtOnce && !uiServices().currentRoute().contains(u"planning"_s))
                Q_EMIT closeRequested();
        },
        "offers wizard", [this] { m_busy = false; });
}

QCoro::Task<void> PlanningFlowsView::onWizardDone(bool added)
{
    if (added && m_entryMode != u"cart") {
        // The planning sells at once: the cart becomes a new order and the screen moves on. A step that
        // fails keeps the cart and the planning, with the banner.
        // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression
        // twice (harmless without captures, but the rule holds everywhere).
        std::function<QCoro::Task<std::optional<QString>>()> assign = []() -> QCoro::Task<std::optional<QString>> {
            co_return co_await OrderDialogAssignResourcesController::render();
        };
        co_await cartToNewOrder(std::move(assign));
    }
}
