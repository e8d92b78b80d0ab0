#pragma once
// The live floor plan without its widgets: the plans and the favourite read once, the plan shown (kept
// across the live screen's reloads), and the canvas rebuilt from the live orders at each of them.

#include "domain/floor_plan/floor_plan_policy.h"

#include <QJsonArray>
#include <QObject>

namespace floor_plan {

class LiveFloorPlanState : public QObject
{
    Q_OBJECT
public:
    explicit LiveFloorPlanState(QObject* parent = nullptr);

    const QJsonArray& floorPlans() const { return m_plans; }
    const std::optional<QJsonObject>& currentFloorPlan() const { return m_current; }
    QString currentId() const;
    bool isFavorite(const QJsonObject& plan) const;
    LiveFloorPlanPolicySet& policy() { return m_policy; }
    CanvasModel& model() { return m_model; }
    CanvasState& canvas() { return m_canvas; }

    // New live orders: the shapes are laid out again.
    void setOrders(const QJsonArray& orders);
    // Shows the plan of that "_id" and lays it out.
    void choosePlan(const QString& id);

Q_SIGNALS:
    void changed();

private:
    void layOut();

    CanvasModel m_model;
    CanvasState m_canvas;
    LiveFloorPlanPolicySet m_policy{m_model, m_canvas};
    QJsonArray m_plans;
    QJsonValue m_favorite;
    std::optional<QJsonObject> m_current;
    QJsonArray m_orders;
};

} // namespace floor_plan
