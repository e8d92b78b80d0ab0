#pragma once
// A floor plan as the server keeps it: a named record whose "data" holds the canvas scale, the canvas
// position and the shapes ("components"). Readers here accept numbers as JSON numbers or numeric texts;
// a missing, null or empty value takes its default. Each shape carries its own data: the editor's
// `FloorPlanComponentData` or the live view's `LiveFloorPlanComponentData`.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace floor_plan {

inline const QString rectType = QStringLiteral("rect");
inline const QString ovalType = QStringLiteral("oval");

// A stored number: a JSON number or its text form. Missing, null and the empty text give `fallback`;
// anything else that is not numeric gives nothing.
std::optional<double> readNumber(const QJsonValue& value, double fallback = 0.0);

// What both shape data classes share: the bound table, the shape's own label, the selection.
struct ShapeData
{
    std::optional<QString> resource;
    QString text;
    bool isHighlightVisible = false;

    void showHighlight() { isHighlightVisible = true; }
    void hideHighlight() { isHighlightVisible = false; }
};

struct FloorPlanComponentData : ShapeData
{
    double borderWidth = 0.0;

    // Nothing when "borderWidth" is not numeric.
    static std::optional<FloorPlanComponentData> fromJson(const QJsonObject& map);
    // "highlight" is written false whatever the selection: a plan opens with nothing selected.
    QJsonObject toJson() const;
};

struct LiveFloorPlanComponentData : ShapeData
{
    // Set each time the live plan is laid out.
    std::optional<QJsonObject> resourceData;
    QList<QJsonObject> orders;

    static LiveFloorPlanComponentData fromJson(const QJsonObject& map);
};

using ComponentData = std::variant<FloorPlanComponentData, LiveFloorPlanComponentData>;

// One shape on a canvas. `id` is given by the canvas model; `z` is its stacking order.
struct CanvasComponent
{
    QString id;
    QString type;
    QPointF position;
    QSizeF size;
    QSizeF minSize;
    int z = 0;
    ComponentData data = FloorPlanComponentData{};
    // The label block drawn centred over the shape, in canvas units (set by the view that draws it):
    // taps on it reach the shape even outside the outline.
    QSizeF labelSize;

    ShapeData& shape()
    {
        return std::visit([](auto& d) -> ShapeData& { return d; }, data);
    }
    const ShapeData& shape() const
    {
        return std::visit([](const auto& d) -> const ShapeData& { return d; }, data);
    }
    FloorPlanComponentData* editorData() { return std::get_if<FloorPlanComponentData>(&data); }
    const FloorPlanComponentData* editorData() const { return std::get_if<FloorPlanComponentData>(&data); }
    LiveFloorPlanComponentData* liveData() { return std::get_if<LiveFloorPlanComponentData>(&data); }
    const LiveFloorPlanComponentData* liveData() const { return std::get_if<LiveFloorPlanComponentData>(&data); }

    bool hasBody() const { return type == rectType || type == ovalType; }
    // One save entry: "type", "size", "minSize", "position", "component".
    QJsonObject toJson() const;
};

// Whether a point of the shape's own box lies inside its outline: "rect" the box, "oval" the inscribed
// ellipse, any other type nothing.
bool outlineContains(const QString& type, QSizeF size, QPointF local);
// Whether a canvas point reaches the shape: inside its outline, or on its label block.
bool hitTest(const CanvasComponent& component, QPointF canvasPoint);

// The record's "data"; an empty map when absent or not a map.
QJsonObject dataOf(const QJsonObject& record);
// Whether the record (or its "data" map) holds a drawing: "data" present and not empty.
bool hasDrawing(const QJsonObject& record);

// The canvas scale and position of a record or of its "data" map: "data.canvas_scale" (then
// "canvas_scale", then 1.0) and "data.canvas_position.dx"/"dy" (then "canvas_position.…", then 0.0).
struct CanvasPlacement
{
    double scale = 1.0;
    QPointF position;
};
CanvasPlacement placementOf(const QJsonObject& recordOrData);

// The shapes of a "data" map, in list order. A shape holding a value that is not numeric is left out
// with a log entry; the rest are read.
struct ReadShapes
{
    QList<CanvasComponent> shapes;
    int skipped = 0;
};
enum class DataKind { Editor, Live };
ReadShapes readComponents(const QJsonObject& data, DataKind kind);

// The body of a save: {"data": {"canvas_scale", "canvas_position", "components"}}, the components in
// the order given (the caller passes them back to front, so a reload keeps which shape is in front).
QJsonObject saveBody(const CanvasPlacement& placement, const QList<CanvasComponent>& backToFront);

// The palette's template of a type: 120 × 72, minimum 80 × 64, outline 2.0, no text, no table.
CanvasComponent paletteTemplate(const QString& type);
const QStringList& paletteTypes();

// The first record of `resources` whose "_id" is `id`; nothing for no id or no match.
std::optional<QJsonObject> findResource(const QJsonArray& resources, const std::optional<QString>& id);

// The orders seated at `resource`: each order once per "resources_used" entry naming it, in order.
QList<QJsonObject> ordersBoundTo(const std::optional<QString>& resource, const QJsonArray& orders);

// The favourite plan resolution of the live view: the last plan whose "_id" equals the favourite's,
// else the first plan; nothing when there is no plan.
std::optional<QJsonObject> initialLivePlan(const QJsonArray& plans, const QJsonValue& favorite);
// Whether `plan` is the favourite: both exist and their "_id" are equal.
bool isFavorite(const std::optional<QJsonObject>& plan, const QJsonValue& favorite);

} // namespace floor_plan
