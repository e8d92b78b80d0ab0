#pragma once
// The canvas under both floor-plan views: the model holds the shapes (each with a fresh identifier,
// its box, its minimum size, its stacking order and its data) and the state holds the view's scale
// and position. A canvas point p shows at p × scale + position; a view point v is the canvas point
// (v − position) ÷ scale.

#include "domain/floor_plan/floor_plan_document.h"

#include "core/colors.h"
#include <QObject>

#include <vector>

namespace floor_plan {

class CanvasModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Adds the shape with a new version-4 UUID and in front of every other; gives its identifier.
    QString add(CanvasComponent component);
    void remove(const QString& id);
    void removeAll();
    CanvasComponent* component(const QString& id);
    const CanvasComponent* component(const QString& id) const;
    // In the order they were added.
    const std::vector<CanvasComponent>& components() const { return m_components; }
    // Back to front (stacking order, then order of addition).
    QList<CanvasComponent> backToFront() const;
    // The identifiers back to front, without copying the shapes.
    QStringList idsBackToFront() const;
    int size() const { return int(m_components.size()); }

    // Moves by a view-space delta divided by the scale; no bounds.
    void moveBy(const QString& id, QPointF viewDelta, double scale);
    // Grows by a view-space delta divided by the scale, then each side at least the minimum size.
    void resizeBy(const QString& id, QPointF viewDelta, double scale);
    void bringToFront(const QString& id);
    // The front shape the canvas point reaches; empty when none.
    QString hitTest(QPointF canvasPoint) const;
    // Tells the views that the shape's data changed.
    void notifyChanged(const QString& id) { Q_EMIT componentChanged(id); }

Q_SIGNALS:
    void componentChanged(const QString& id);
    // Shapes added, removed or restacked.
    void structureChanged();

private:
    int topZ() const;
    std::vector<CanvasComponent> m_components;
};

class CanvasState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    double scale() const { return m_scale; }
    QPointF position() const { return m_position; }
    // Sets both without the zoom bounds (a stored plan opens as it was saved).
    void setPlacement(double scale, QPointF position);
    void setPlacement(const CanvasPlacement& placement) { setPlacement(placement.scale, placement.position); }
    CanvasPlacement placement() const { return {m_scale, m_position}; }

    double minScale() const { return m_minScale; }
    double maxScale() const { return m_maxScale; }
    void setScaleBounds(double minimum, double maximum);
    Argb background() const { return m_background; }
    void setBackground(Argb color) { m_background = color; }

    QPointF toView(QPointF canvasPoint) const { return canvasPoint * m_scale + m_position; }
    QPointF toCanvas(QPointF viewPoint) const { return (viewPoint - m_position) / m_scale; }

    void panBy(QPointF viewDelta);
    // Multiplies the scale by `factor` within the bounds, keeping the canvas point under `viewPoint`.
    void zoomAround(QPointF viewPoint, double factor);

Q_SIGNALS:
    void changed();

private:
    double m_scale = 1.0;
    QPointF m_position;
    double m_minScale = 0.5;
    double m_maxScale = 1.0;
    Argb m_background = floor_plan_colors::editorPage;
};

} // namespace floor_plan
