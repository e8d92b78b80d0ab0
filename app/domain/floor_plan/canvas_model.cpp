#include "domain/floor_plan/canvas_model.h"

#include <QUuid>

#include <algorithm>

namespace floor_plan {

QString CanvasModel::add(CanvasComponent component)
{
    component.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    component.z = topZ() + 1;
    m_components.push_back(std::move(component));
    Q_EMIT structureChanged();
    return m_components.back().id;
}

void CanvasModel::remove(const QString& id)
{
    const auto it = std::find_if(m_components.begin(), m_components.end(), [&](const auto& c) { return c.id == id; });
    if (it == m_components.end())
        return;
    m_components.erase(it);
    Q_EMIT structureChanged();
}

void CanvasModel::removeAll()
{
    if (m_components.empty())
        return;
    m_components.clear();
    Q_EMIT structureChanged();
}

CanvasComponent* CanvasModel::component(const QString& id)
{
    for (auto& c : m_components)
        if (c.id == id)
            return &c;
    return nullptr;
}

const CanvasComponent* CanvasModel::component(const QString& id) const
{
    return const_cast<CanvasModel*>(this)->component(id);
}

QList<CanvasComponent> CanvasModel::backToFront() const
{
    QList<CanvasComponent> list(m_components.begin(), m_components.end());
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.z < b.z; });
    return list;
}

QStringList CanvasModel::idsBackToFront() const
{
    std::vector<const CanvasComponent*> order;
    order.reserve(m_components.size());
    for (const auto& c : m_components)
        order.push_back(&c);
    std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->z < b->z; });
    QStringList ids;
    ids.reserve(int(order.size()));
    for (const auto* c : order)
        ids.append(c->id);
    return ids;
}

void CanvasModel::moveBy(const QString& id, QPointF viewDelta, double scale)
{
    if (auto* c = component(id); c && scale > 0) {
        c->position += viewDelta / scale;
        Q_EMIT componentChanged(id);
    }
}

void CanvasModel::resizeBy(const QString& id, QPointF viewDelta, double scale)
{
    auto* c = component(id);
    if (!c || scale <= 0)
        return;
    const QPointF delta = viewDelta / scale;
    c->size = QSizeF(std::max(c->size.width() + delta.x(), c->minSize.width()),
                     std::max(c->size.height() + delta.y(), c->minSize.height()));
    Q_EMIT componentChanged(id);
}

void CanvasModel::bringToFront(const QString& id)
{
    if (auto* c = component(id)) {
        c->z = topZ() + 1;
        Q_EMIT structureChanged();
    }
}

QString CanvasModel::hitTest(QPointF canvasPoint) const
{
    const CanvasComponent* best = nullptr;
    for (const auto& c : m_components)
        if ((!best || c.z >= best->z) && floor_plan::hitTest(c, canvasPoint))
            best = &c;
    return best ? best->id : QString();
}

int CanvasModel::topZ() const
{
    int top = 0;
    for (const auto& c : m_components)
        top = std::max(top, c.z);
    return top;
}

void CanvasState::setPlacement(double scale, QPointF position)
{
    m_scale = scale > 0 ? scale : 1.0;
    m_position = position;
    Q_EMIT changed();
}

void CanvasState::setScaleBounds(double minimum, double maximum)
{
    m_minScale = minimum;
    m_maxScale = maximum;
}

void CanvasState::panBy(QPointF viewDelta)
{
    m_position += viewDelta;
    Q_EMIT changed();
}

void CanvasState::zoomAround(QPointF viewPoint, double factor)
{
    const double scale = std::clamp(m_scale * factor, m_minScale, m_maxScale);
    if (scale == m_scale)
        return;
    const QPointF anchor = toCanvas(viewPoint);
    m_scale = scale;
    m_position = viewPoint - anchor * scale;
    Q_EMIT changed();
}

} // namespace floor_plan
