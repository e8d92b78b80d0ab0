#include "domain/floor_plan/live_floor_plan_state.h"

#include "core/store/hive_helper.h"

namespace floor_plan {

LiveFloorPlanState::LiveFloorPlanState(QObject* parent) : QObject(parent)
{
    m_plans = floorPlansBox().get(QStringLiteral("list")).toArray();
    m_favorite = configBox().get(QStringLiteral("floorPlan"));
    m_current = initialLivePlan(m_plans, m_favorite);
}

QString LiveFloorPlanState::currentId() const
{
    return m_current ? m_current->value(QLatin1String("_id")).toString() : QString();
}

bool LiveFloorPlanState::isFavorite(const QJsonObject& plan) const { return floor_plan::isFavorite(plan, m_favorite); }

void LiveFloorPlanState::setOrders(const QJsonArray& orders)
{
    m_orders = orders;
    layOut();
}

void LiveFloorPlanState::choosePlan(const QString& id)
{
    for (const QJsonValue& plan : m_plans)
        if (plan.toObject().value(QLatin1String("_id")) == QJsonValue(id))
            m_current = plan.toObject();
    layOut();
}

void LiveFloorPlanState::layOut()
{
    m_policy.setResources(configBox().get(QStringLiteral("resources")).toArray());
    m_policy.layOut(m_current, m_orders);
    Q_EMIT changed();
}

} // namespace floor_plan
