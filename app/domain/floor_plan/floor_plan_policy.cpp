#include "domain/floor_plan/floor_plan_policy.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"

#include <unordered_map>

namespace floor_plan {

namespace {

QString labelOf(const std::optional<QJsonObject>& resource, const ShapeData& shape)
{
    return resource ? resource->value(QLatin1String("display_name")).toString() : shape.text;
}

QString numberText(const QJsonValue& value)
{
    const auto number = readNumber(value, 0.0);
    return QString::number(number ? *number : 0.0);
}

} // namespace

void FloorPlanPolicy::hideAllHighlights()
{
    QStringList hidden;
    for (const auto& c : m_model.components())
        if (c.shape().isHighlightVisible)
            hidden.append(c.id);
    for (const QString& id : hidden) {
        m_model.component(id)->shape().hideHighlight();
        m_model.notifyChanged(id);
    }
}

FloorPlanPolicySet::FloorPlanPolicySet(CanvasModel& model, CanvasState& state) : FloorPlanPolicy(model, state)
{
    m_state.setBackground(floor_plan_colors::editorPage);
    m_state.setScaleBounds(0.5, 1.0);
    m_resources = configBox().get(QStringLiteral("resources")).toArray();
}

void FloorPlanPolicySet::onComponentTap(const QString& id)
{
    hideAllHighlights();
    highlightComponent(id);
}

void FloorPlanPolicySet::onComponentDragStart(const QString& id, QPointF localFocal)
{
    Q_UNUSED(id)
    m_lastFocalPoint = localFocal;
}

void FloorPlanPolicySet::onComponentDragUpdate(const QString& id, QPointF localFocal)
{
    m_model.moveBy(id, localFocal - m_lastFocalPoint, m_state.scale());
    m_lastFocalPoint = localFocal;
}

std::optional<ShapeLook> FloorPlanPolicySet::body(const CanvasComponent& component) const
{
    if (!component.hasBody())
        return std::nullopt;
    ShapeLook look;
    look.fill = floor_plan_colors::editorShape;
    if (const auto* data = component.editorData())
        look.borderWidth = data->borderWidth;
    const auto resource = findResource(m_resources, component.shape().resource);
    look.label = labelOf(resource, component.shape());
    if (resource)
        look.seats = numberText(resource->value(QLatin1String("maximum_seats")));
    return look;
}

void FloorPlanPolicySet::highlightComponent(const QString& id)
{
    if (auto* c = m_model.component(id)) {
        c->shape().showHighlight();
        m_model.notifyChanged(id);
    }
}

void FloorPlanPolicySet::hideComponentHighlight(const QString& id)
{
    if (auto* c = m_model.component(id)) {
        c->shape().hideHighlight();
        m_model.notifyChanged(id);
    }
}

QString FloorPlanPolicySet::duplicate(const QString& id)
{
    const auto* source = m_model.component(id);
    if (!source)
        return {};
    CanvasComponent copy;
    copy.type = source->type;
    copy.size = source->size;
    copy.minSize = source->minSize;
    copy.position = source->position + QPointF(20, 20);
    FloorPlanComponentData data;
    data.resource = source->shape().resource;
    data.text = source->shape().text;
    if (const auto* editor = source->editorData())
        data.borderWidth = editor->borderWidth;
    copy.data = data;
    return m_model.add(std::move(copy));
}

QString FloorPlanPolicySet::duplicateSelected(const QString& id)
{
    const QString copy = duplicate(id);
    if (copy.isEmpty())
        return copy;
    m_model.bringToFront(copy);
    hideComponentHighlight(id);
    highlightComponent(copy);
    return copy;
}

QString FloorPlanPolicySet::drop(const CanvasComponent& paletteTemplate, QPointF viewPoint)
{
    CanvasComponent shape;
    shape.type = paletteTemplate.type;
    shape.size = paletteTemplate.size;
    shape.minSize = paletteTemplate.minSize;
    shape.position = m_state.toCanvas(viewPoint);
    FloorPlanComponentData data;
    data.resource = paletteTemplate.shape().resource;
    data.text = paletteTemplate.shape().text;
    if (const auto* editor = paletteTemplate.editorData())
        data.borderWidth = editor->borderWidth;
    shape.data = data;
    const QString id = m_model.add(std::move(shape));
    m_model.bringToFront(id);
    return id;
}

void FloorPlanPolicySet::bind(const QString& id, const QString& resourceId)
{
    if (auto* c = m_model.component(id); c && !resourceId.isEmpty()) {
        c->shape().resource = resourceId;
        m_model.notifyChanged(id);
    }
}

void FloorPlanPolicySet::rename(const QString& id, const QString& text)
{
    if (auto* c = m_model.component(id)) {
        c->shape().text = text;
        m_model.notifyChanged(id);
    }
}

QString FloorPlanPolicySet::selected() const
{
    const CanvasComponent* best = nullptr;
    for (const auto& c : m_model.components())
        if (c.shape().isHighlightVisible && (!best || c.z >= best->z))
            best = &c;
    return best ? best->id : QString();
}

void FloorPlanPolicySet::load(const QJsonObject& record)
{
    m_resources = configBox().get(QStringLiteral("resources")).toArray();
    m_model.removeAll();
    if (!hasDrawing(record))
        return;
    for (CanvasComponent& shape : readComponents(dataOf(record), DataKind::Editor).shapes)
        m_model.add(std::move(shape));
    setCanvasPositionData(record);
}

QJsonArray FloorPlanPolicySet::tableResources() const
{
    QJsonArray tables;
    for (const QJsonValue& resource : configBox().get(QStringLiteral("resources")).toArray())
        if (resource.toObject().value(QLatin1String("type")) == QLatin1String("table"))
            tables.append(resource);
    return tables;
}

LiveFloorPlanPolicySet::LiveFloorPlanPolicySet(CanvasModel& model, CanvasState& state) : FloorPlanPolicy(model, state)
{
    m_state.setBackground(floor_plan_colors::livePage);
    m_state.setScaleBounds(0.5, 1.0);
}

Argb stateColor(const LiveFloorPlanComponentData& data)
{
    Argb color = floor_plan_colors::freeTable;
    if (data.resource)
        color = floor_plan_colors::resourceTable;
    if (!data.orders.isEmpty())
        color = floor_plan_colors::takenTable;
    return color;
}

std::optional<ShapeLook> LiveFloorPlanPolicySet::body(const CanvasComponent& component) const
{
    const auto* data = component.liveData();
    if (!component.hasBody() || !data)
        return std::nullopt;
    ShapeLook look;
    look.fill = stateColor(*data);
    look.cornerRadius = 5;
    look.seatPoints = 16;
    const QJsonObject first = data->orders.isEmpty() ? QJsonObject() : data->orders.first();
    look.label = labelOf(data->resourceData, *data);
    look.textColor = data->orders.isEmpty() ? floor_plan_colors::shapeText : floor_plan_colors::takenText;
    if (data->resourceData)
        look.seats = numberText(first.value(QLatin1String("seats")));
    if (centsOf(first.value(QLatin1String("leftToPay")), 0) > 0) {
        const QJsonValue formatted = first.value(QLatin1String("leftToPayFormatted"));
        look.leftToPay = formatted.isUndefined() || formatted.isNull() ? QStringLiteral("0") : jsonToText(formatted);
    }
    return look;
}

TableAction LiveFloorPlanPolicySet::actionFor(const CanvasComponent& component) const
{
    TableAction action;
    const auto* data = component.liveData();
    if (!data || !data->resource || !data->resourceData)
        return action;
    action.resource = *data->resourceData;
    if (data->orders.isEmpty()) {
        action.kind = TableAction::Kind::FreeTable;
    } else {
        action.kind = TableAction::Kind::OccupiedTable;
        action.order = data->orders.first();
    }
    return action;
}

void LiveFloorPlanPolicySet::onComponentTap(const QString& id)
{
    const auto* c = m_model.component(id);
    if (!c)
        return;
    const TableAction action = actionFor(*c);
    if (action.kind != TableAction::Kind::None && m_onAction)
        m_onAction(action);
}

void LiveFloorPlanPolicySet::layOut(const std::optional<QJsonObject>& plan, const QJsonArray& orders)
{
    m_model.removeAll();
    if (!plan || !hasDrawing(*plan))
        return;
    const QJsonObject data = dataOf(*plan);
    // The orders by table, read once: each order once per entry naming the table, in order.
    std::unordered_map<QString, QList<QJsonObject>> byTable;
    for (const QJsonValue& value : orders) {
        const QJsonObject order = value.toObject();
        for (const QJsonValue& used : order.value(QLatin1String("resources_used")).toArray()) {
            const QJsonValue table = used.toObject().value(QLatin1String("resource"));
            if (table.isString())
                byTable[table.toString()].append(order);
        }
    }
    for (CanvasComponent& shape : readComponents(data, DataKind::Live).shapes) {
        auto* live = shape.liveData();
        if (live->resource)
            if (const auto it = byTable.find(*live->resource); it != byTable.end())
                live->orders = it->second;
        live->resourceData = findResource(m_resources, live->resource);
        m_model.add(std::move(shape));
    }
    setCanvasPositionData(data);
}

} // namespace floor_plan
