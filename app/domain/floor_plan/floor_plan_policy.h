#pragma once
// What the floor-plan canvas view asks of its owner: one interface the view calls on taps, drags and
// drops and when it draws a shape, with two implementations: the editor's `FloorPlanPolicySet` (grid,
// palette drops, selection, moving, resizing, options) and the live view's `LiveFloorPlanPolicySet`
// (state colours, table taps, nothing editable).

#include "core/colors.h"
#include "domain/floor_plan/canvas_model.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace floor_plan {

// How one shape is drawn: its fill and outline, then a centred label block.
struct ShapeLook
{
    Argb fill = floor_plan_colors::editorShape;
    double borderWidth = 0.0; // canvas units; no outline at 0
    QString label;
    std::optional<QString> seats;     // the seat row, with its cutlery icon
    std::optional<QString> leftToPay; // the red box
    Argb textColor = floor_plan_colors::shapeText;
    double cornerRadius = 0.0;
    int labelPoints = 16;
    int seatPoints = 14;
};

class FloorPlanPolicy
{
public:
    explicit FloorPlanPolicy(CanvasModel& model, CanvasState& state) : m_model(model), m_state(state) {}
    virtual ~FloorPlanPolicy() = default;
    FloorPlanPolicy(const FloorPlanPolicy&) = delete;
    FloorPlanPolicy& operator=(const FloorPlanPolicy&) = delete;

    CanvasModel& model() { return m_model; }
    CanvasState& state() { return m_state; }
    const CanvasModel& model() const { return m_model; }
    const CanvasState& state() const { return m_state; }

    // The configured resources the shapes look up their table in.
    const QJsonArray& resources() const { return m_resources; }
    void setResources(QJsonArray resources) { m_resources = std::move(resources); }

    virtual void onCanvasTap() = 0;
    virtual void onComponentTap(const QString& id) = 0;
    // Drags on shapes: the focal point in the shape's local view coordinates.
    virtual bool movesComponents() const { return false; }
    virtual void onComponentDragStart(const QString& id, QPointF localFocal)
    {
        Q_UNUSED(id)
        Q_UNUSED(localFocal)
    }
    virtual void onComponentDragUpdate(const QString& id, QPointF localFocal)
    {
        Q_UNUSED(id)
        Q_UNUSED(localFocal)
    }
    // The look of a shape; nothing for a shape without body (not drawn).
    virtual std::optional<ShapeLook> body(const CanvasComponent& component) const = 0;
    // The editor's decorations: grid, drop target, options and resize handle of selected shapes.
    virtual bool editable() const { return false; }

    // Removes every shape; hides every shown highlight (each one hidden is signalled).
    void removeAll() { m_model.removeAll(); }
    void hideAllHighlights();
    // Sets the canvas scale and position from a plan or its "data" map.
    void setCanvasPositionData(const QJsonObject& recordOrData) { m_state.setPlacement(placementOf(recordOrData)); }

protected:
    CanvasModel& m_model;
    CanvasState& m_state;
    QJsonArray m_resources;
};

class FloorPlanPolicySet final : public FloorPlanPolicy
{
public:
    // White background, zoom 0.5 to 1.0.
    FloorPlanPolicySet(CanvasModel& model, CanvasState& state);

    void onCanvasTap() override { hideAllHighlights(); }
    void onComponentTap(const QString& id) override;
    bool movesComponents() const override { return true; }
    void onComponentDragStart(const QString& id, QPointF localFocal) override;
    void onComponentDragUpdate(const QString& id, QPointF localFocal) override;
    std::optional<ShapeLook> body(const CanvasComponent& component) const override;
    bool editable() const override { return true; }

    void highlightComponent(const QString& id);
    void hideComponentHighlight(const QString& id);
    // A copy at +20/+20 with the same table, text and outline, unselected; gives its identifier.
    QString duplicate(const QString& id);
    // The option "duplicate": the copy in front and selected, the source unselected.
    QString duplicateSelected(const QString& id);
    // A palette template dropped with its top-left at `viewPoint` (canvas view coordinates): a fresh
    // shape in front, not selected.
    QString drop(const CanvasComponent& paletteTemplate, QPointF viewPoint);
    // The resize handle dragged by a view-space delta.
    void resize(const QString& id, QPointF viewDelta) { m_model.resizeBy(id, viewDelta, m_state.scale()); }
    // Binds to a table (never cleared) or renames; each signals the change.
    void bind(const QString& id, const QString& resourceId);
    void rename(const QString& id, const QString& text);
    // The selected shape in front, or empty.
    QString selected() const;

    // Fills the canvas from a plan record: shapes of its "data" (when not empty), then its scale and
    // position. The canvas is emptied first.
    void load(const QJsonObject& record);
    // The save body of the canvas as it is now, shapes back to front.
    QJsonObject serialize() const { return saveBody(m_state.placement(), m_model.backToFront()); }

    // The table resources a shape can be bound to, in stored order.
    QJsonArray tableResources() const;

private:
    QPointF m_lastFocalPoint;
};

// What a tap on a live shape asks for.
struct TableAction
{
    enum class Kind { None, FreeTable, OccupiedTable };
    Kind kind = Kind::None;
    QJsonObject resource;
    QJsonObject order; // the first order seated there (occupied tables)
};

class LiveFloorPlanPolicySet final : public FloorPlanPolicy
{
public:
    // Background #374151, zoom 0.5 to 1.0.
    LiveFloorPlanPolicySet(CanvasModel& model, CanvasState& state);

    void onCanvasTap() override { hideAllHighlights(); }
    void onComponentTap(const QString& id) override;
    std::optional<ShapeLook> body(const CanvasComponent& component) const override;

    // What a tap on the shape does; no action for a shape without table or with a table no longer
    // among the resources.
    TableAction actionFor(const CanvasComponent& component) const;
    void setOnTableAction(std::function<void(const TableAction&)> handler) { m_onAction = std::move(handler); }

    // Rebuilds the canvas from a plan and the live orders: each shape's orders and table, then the
    // plan's scale and position. The canvas is emptied first.
    void layOut(const std::optional<QJsonObject>& plan, const QJsonArray& orders);

private:
    std::function<void(const TableAction&)> m_onAction;
};

// The fill of a live shape: grey for a shape bound to nothing, light for a free table, green for a
// table with an order.
Argb stateColor(const LiveFloorPlanComponentData& data);

} // namespace floor_plan
