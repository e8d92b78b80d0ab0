#include "ui/floor_plan/live_floor_plan.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "domain/floor_plan/live_floor_plan_state.h"
#include "ui/common/app_icons.h"
#include "ui/common/icons.h"
#include "ui/common/json_list_model.h"
#include "ui/common/label.h"
#include "ui/common/look.h"
#include "ui/common/painted_rows.h"
#include "ui/common/theme.h"
#include "ui/floor_plan/dialog_actions.h"
#include "ui/floor_plan/floor_plan_canvas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A plan's row: its name (primary for the shown plan), the favourite's star at the right end, and a
// thin line under it inset 15 on both sides.
class PlanRowDelegate final : public PaintedRowDelegate
{
public:
    PlanRowDelegate(floor_plan::LiveFloorPlanState& state, QObject* parent)
        : PaintedRowDelegate(parent, {120, 56}), m_state(state)
    {}

protected:
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QJsonObject plan = record(index);
        // The row spans the column, whatever width the list gave the item.
        const QRect r(0, option.rect.top(), option.widget ? option.widget->width() : option.rect.width(),
                      option.rect.height());
        const bool current = plan.value(QLatin1String("_id")).toString() == m_state.currentId();
        painter.setFont(theme::font(18, current ? QFont::DemiBold : QFont::Normal));
        painter.setPen(theme::color(current ? app_colors::primary : app_colors::white));
        const bool favorite = m_state.isFavorite(plan);
        const QRect text = r.adjusted(15, 0, favorite ? -36 : -15, 0);
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(plan.value(QLatin1String("name")).toString(), Qt::ElideRight,
                                                          text.width()));
        if (favorite) {
            painter.setFont(theme::iconFont(14));
            painter.setPen(theme::color(floor_plan_colors::favorite));
            painter.drawText(r.adjusted(0, 0, -15, 0), Qt::AlignVCenter | Qt::AlignRight,
                             app_icons::glyph(app_icons::solid(u"star").value_or(icons::circle)));
        }
        painter.setPen(QPen(theme::color(floor_plan_colors::listDivider), 1));
        painter.drawLine(r.left() + 15, r.bottom(), r.right() - 15, r.bottom());
    }

private:
    floor_plan::LiveFloorPlanState& m_state;
};

} // namespace

LiveFloorPlan::LiveFloorPlan(const QJsonArray& orders, QWidget* parent)
    : QWidget(parent), m_state(new floor_plan::LiveFloorPlanState(this))
{
    setObjectName(QStringLiteral("live_floor_plan"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("live_floor_plan_list"));
    column->setFixedWidth(200);
    column->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(column, {.background = tw_colors::grey800});
    auto* list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto* header = ui::label(i18n(QStringLiteral("live.floor_plan_list")), ui::TextRole::OnColor,
                             {.objectName = QStringLiteral("live_floor_plan_header"), .alignment = Qt::AlignCenter});
    header->setFont(theme::font(18, QFont::DemiBold));
    header->setAttribute(Qt::WA_StyledBackground);
    ui::setBox(header,
               {.background = tw_colors::grey700, .padding = QStringLiteral("14px 8px"), .text = app_colors::white});
    list->addWidget(header);
    m_plans = new JsonListModel(this);
    m_plans->setKeyPath(QStringLiteral("_id"));
    m_plans->setRecords(m_state->floorPlans());
    m_plansView = new QListView;
    m_plansView->setObjectName(QStringLiteral("live_floor_plan_plans"));
    m_plansView->setModel(m_plans);
    m_plansView->setItemDelegate(new PlanRowDelegate(*m_state, m_plansView));
    m_plansView->setSelectionMode(QAbstractItemView::NoSelection);
    m_plansView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui::setRole(m_plansView, "bare");
    connect(m_plansView, &QListView::clicked, this, [this](const QModelIndex& index) {
        m_state->choosePlan(m_plans->record(index.row()).value(QLatin1String("_id")).toString());
        m_plansView->viewport()->update();
    });
    list->addWidget(m_plansView, 1);
    row->addWidget(column);

    m_canvas = new floor_plan_ui::FloorPlanCanvas(m_state->policy());
    row->addWidget(m_canvas, 1);

    m_state->policy().setOnTableAction([this](const floor_plan::TableAction& action) { onTableAction(action); });
    m_state->setOrders(orders);
}

LiveFloorPlan::~LiveFloorPlan() { m_state->policy().setOnTableAction({}); }

void LiveFloorPlan::setOrders(const QJsonArray& orders) { m_state->setOrders(orders); }

void LiveFloorPlan::onTableAction(const floor_plan::TableAction& action)
{
    // The tap's own event is still on the stack: the order screens it may open come on the next turn.
    if (action.kind == floor_plan::TableAction::Kind::FreeTable)
        fireAndForget(floor_plan_ui::openFreeTable(action.resource), "floor plan free table");
    else if (action.kind == floor_plan::TableAction::Kind::OccupiedTable)
        fireAndForget(DialogActions::present(action.order, action.resource), "floor plan table actions");
}
