#include "domain/floor_plan/floor_plan_document.h"

#include "core/json_path.h"
#include "core/log.h"
#include "core/numbers.h"

#include <cmath>

namespace floor_plan {

namespace {

// A shape value that could not be read; the shape is skipped.
struct NotNumeric
{
    QString key;
};

double numberAt(const QJsonObject& map, QStringView path, double fallback = 0.0)
{
    const auto value = readNumber(getIn(map, path, QJsonValue()), fallback);
    if (!value)
        throw NotNumeric{path.toString()};
    return *value;
}

std::optional<QString> resourceOf(const QJsonObject& map)
{
    const QJsonValue value = map.value(QLatin1String("resource"));
    if (value.isString())
        return value.toString();
    return std::nullopt;
}

QString textOf(const QJsonObject& map)
{
    const QJsonValue value = map.value(QLatin1String("text"));
    return value.isString() ? value.toString() : QString();
}

QJsonObject sizeJson(QSizeF size) { return {{"width", size.width()}, {"height", size.height()}}; }
QJsonObject offsetJson(QPointF point) { return {{"dx", point.x()}, {"dy", point.y()}}; }

} // namespace

std::optional<double> readNumber(const QJsonValue& value, double fallback)
{
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
        return fallback;
    return numberOf(value);
}

std::optional<FloorPlanComponentData> FloorPlanComponentData::fromJson(const QJsonObject& map)
{
    FloorPlanComponentData data;
    data.isHighlightVisible = flagOf(map.value(QLatin1String("highlight")), false);
    const auto border = readNumber(map.value(QLatin1String("borderWidth")));
    if (!border)
        return std::nullopt;
    data.borderWidth = *border;
    data.text = textOf(map);
    data.resource = resourceOf(map);
    return data;
}

QJsonObject FloorPlanComponentData::toJson() const
{
    return {{"highlight", false},
            {"resource", resource ? QJsonValue(*resource) : QJsonValue()},
            {"borderWidth", borderWidth},
            {"text", text}};
}

LiveFloorPlanComponentData LiveFloorPlanComponentData::fromJson(const QJsonObject& map)
{
    LiveFloorPlanComponentData data;
    data.isHighlightVisible = flagOf(map.value(QLatin1String("highlight")), false);
    data.text = textOf(map);
    data.resource = resourceOf(map);
    return data;
}

QJsonObject CanvasComponent::toJson() const
{
    QJsonObject component;
    if (const auto* editor = editorData())
        component = editor->toJson();
    else
        component = FloorPlanComponentData{{shape().resource, shape().text, false}, 0.0}.toJson();
    return {{"type", type.isNull() ? QStringLiteral("null") : type},
            {"size", sizeJson(size)},
            {"minSize", sizeJson(minSize)},
            {"position", offsetJson(position)},
            {"component", component}};
}

bool outlineContains(const QString& type, QSizeF size, QPointF local)
{
    const double w = size.width(), h = size.height();
    if (w <= 0 || h <= 0)
        return false;
    if (type == rectType)
        return local.x() >= 0 && local.y() >= 0 && local.x() <= w && local.y() <= h;
    if (type == ovalType) {
        const double x = (local.x() - w / 2) / (w / 2);
        const double y = (local.y() - h / 2) / (h / 2);
        return x * x + y * y <= 1.0;
    }
    return false;
}

bool hitTest(const CanvasComponent& component, QPointF canvasPoint)
{
    if (!component.hasBody())
        return false;
    const QPointF local = canvasPoint - component.position;
    if (outlineContains(component.type, component.size, local))
        return true;
    if (component.labelSize.isEmpty())
        return false;
    const QSizeF label = component.labelSize;
    const QRectF labelBox(
        QPointF((component.size.width() - label.width()) / 2, (component.size.height() - label.height()) / 2), label);
    return labelBox.contains(local);
}

QJsonObject dataOf(const QJsonObject& record) { return record.value(QLatin1String("data")).toObject(); }

bool hasDrawing(const QJsonObject& record) { return !dataOf(record).isEmpty(); }

CanvasPlacement placementOf(const QJsonObject& recordOrData)
{
    // The first of the two places that holds a usable value wins; an unreadable value counts as absent.
    auto lookUp = [&](QStringView nested, QStringView top, double fallback) {
        for (QStringView path : {nested, top}) {
            const QJsonValue value = getIn(recordOrData, path, QJsonValue());
            if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty()))
                continue;
            if (const auto number = readNumber(value, fallback))
                return *number;
        }
        return fallback;
    };
    CanvasPlacement placement;
    placement.scale = lookUp(u"data.canvas_scale", u"canvas_scale", 1.0);
    placement.position = QPointF(lookUp(u"data.canvas_position.dx", u"canvas_position.dx", 0.0),
                                 lookUp(u"data.canvas_position.dy", u"canvas_position.dy", 0.0));
    return placement;
}

ReadShapes readComponents(const QJsonObject& data, DataKind kind)
{
    ReadShapes result;
    const QJsonArray entries = data.value(QLatin1String("components")).toArray();
    result.shapes.reserve(entries.size());
    int index = 0;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        try {
            CanvasComponent shape;
            const QJsonValue type = entry.value(QLatin1String("type"));
            shape.type = type.isString() ? type.toString() : QString();
            shape.size = QSizeF(numberAt(entry, u"size.width"), numberAt(entry, u"size.height"));
            shape.minSize = QSizeF(numberAt(entry, u"minSize.width"), numberAt(entry, u"minSize.height"));
            shape.position = QPointF(numberAt(entry, u"position.dx"), numberAt(entry, u"position.dy"));
            const QJsonObject component = entry.value(QLatin1String("component")).toObject();
            if (kind == DataKind::Editor) {
                const auto editor = FloorPlanComponentData::fromJson(component);
                if (!editor)
                    throw NotNumeric{QStringLiteral("component.borderWidth")};
                shape.data = *editor;
            } else {
                shape.data = LiveFloorPlanComponentData::fromJson(component);
            }
            result.shapes.append(std::move(shape));
        } catch (const NotNumeric& error) {
            ++result.skipped;
            pushLog(QStringLiteral("floor plan: shape skipped, value not numeric"),
                    QJsonObject{{"index", index}, {"key", error.key}});
        }
        ++index;
    }
    return result;
}

QJsonObject saveBody(const CanvasPlacement& placement, const QList<CanvasComponent>& backToFront)
{
    QJsonArray components;
    for (const CanvasComponent& component : backToFront)
        components.append(component.toJson());
    return {{"data", QJsonObject{{"canvas_scale", placement.scale},
                                 {"canvas_position", offsetJson(placement.position)},
                                 {"components", components}}}};
}

const QStringList& paletteTypes()
{
    static const QStringList types{rectType, ovalType};
    return types;
}

CanvasComponent paletteTemplate(const QString& type)
{
    CanvasComponent component;
    component.type = type;
    component.size = QSizeF(120, 72);
    component.minSize = QSizeF(80, 64);
    FloorPlanComponentData data;
    data.borderWidth = 2.0;
    component.data = data;
    return component;
}

std::optional<QJsonObject> findResource(const QJsonArray& resources, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const QJsonValue& value : resources) {
        const QJsonObject resource = value.toObject();
        if (resource.value(QLatin1String("_id")) == QJsonValue(*id))
            return resource;
    }
    return std::nullopt;
}

QList<QJsonObject> ordersBoundTo(const std::optional<QString>& resource, const QJsonArray& orders)
{
    QList<QJsonObject> bound;
    if (!resource)
        return bound;
    const QJsonValue wanted(*resource);
    for (const QJsonValue& value : orders) {
        const QJsonObject order = value.toObject();
        for (const QJsonValue& used : order.value(QLatin1String("resources_used")).toArray())
            if (used.toObject().value(QLatin1String("resource")) == wanted)
                bound.append(order);
    }
    return bound;
}

std::optional<QJsonObject> initialLivePlan(const QJsonArray& plans, const QJsonValue& favorite)
{
    if (plans.isEmpty())
        return std::nullopt;
    QJsonObject current = plans.first().toObject();
    if (favorite.isObject()) {
        const QJsonValue id = favorite.toObject().value(QLatin1String("_id"));
        for (const QJsonValue& plan : plans)
            if (plan.toObject().value(QLatin1String("_id")) == id)
                current = plan.toObject();
    }
    return current;
}

bool isFavorite(const std::optional<QJsonObject>& plan, const QJsonValue& favorite)
{
    return plan && favorite.isObject()
           && plan->value(QLatin1String("_id")) == favorite.toObject().value(QLatin1String("_id"));
}

} // namespace floor_plan
