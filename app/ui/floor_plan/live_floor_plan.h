#pragma once
// The live screen's floor plan: on the left the organisation's plans (the shown one in the primary
// colour, the favourite with a star), on the right the shown plan with every table coloured and
// labelled by the orders seated at it. A tap on a free table starts an order there; a tap on an
// occupied one opens `DialogActions`. The live screen hands it its orders after each reload
// (`setOrders`); the shown plan survives those.

#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

class QListView;
class JsonListModel;

namespace floor_plan {
class LiveFloorPlanState;
struct TableAction;
} // namespace floor_plan

namespace floor_plan_ui {
class FloorPlanCanvas;
}

class LiveFloorPlan : public QWidget
{
    Q_OBJECT
public:
    explicit LiveFloorPlan(const QJsonArray& orders = {}, QWidget* parent = nullptr);
    ~LiveFloorPlan() override;

    void setOrders(const QJsonArray& orders);
    floor_plan::LiveFloorPlanState& state() { return *m_state; }
    floor_plan_ui::FloorPlanCanvas* canvas() const { return m_canvas; }
    QListView* plansView() const { return m_plansView; }

private:
    void onTableAction(const floor_plan::TableAction& action);

    floor_plan::LiveFloorPlanState* m_state = nullptr;
    JsonListModel* m_plans = nullptr;
    QListView* m_plansView = nullptr;
    floor_plan_ui::FloorPlanCanvas* m_canvas = nullptr;
};
