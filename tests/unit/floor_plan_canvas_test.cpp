// The editor's canvas: moves and resizes by view deltas at any scale, the minimum size per axis,
// duplicates, drops from the palette, the selection rules, zoom bounds and stacking order through a
// save and a reload.
#include "domain/floor_plan/floor_plan_policy.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace floor_plan;

namespace {

struct Editor
{
    TempStore store;
    CanvasModel model;
    CanvasState state;
    FloorPlanPolicySet policy{model, state};

    QString addRect(QPointF at)
    {
        CanvasComponent shape = paletteTemplate(rectType);
        shape.position = at;
        return model.add(shape);
    }
    QStringList selection() const
    {
        QStringList ids;
        for (const auto& c : model.components())
            if (c.shape().isHighlightVisible)
                ids << c.id;
        return ids;
    }
};

} // namespace

TEST(FloorPlanCanvas, MoveAndResizeDivideByTheScaleAndClampPerAxis)
{
    Editor e;
    const QString id = e.addRect({10, 10});
    e.state.setPlacement(0.5, QPointF(-100, 40));
    e.policy.onComponentDragStart(id, QPointF(5, 5));
    e.policy.onComponentDragUpdate(id, QPointF(15, 25));
    e.policy.onComponentDragUpdate(id, QPointF(20, 25));
    EXPECT_EQ(e.model.component(id)->position, QPointF(40, 50));
    EXPECT_TRUE(e.selection().isEmpty()) << "a drag moves without selecting";

    struct Case
    {
        QPointF delta;
        QSizeF size;
    };
    const Case cases[] = {
        {{10, 10}, {140, 92}},    // grown by delta / 0.5
        {{-100, 0}, {80, 92}},    // width stops at 80
        {{0, -100}, {80, 64}},    // height stops at 64, on its own
        {{1000, 20}, {2080, 104}} // no upper limit
    };
    for (const Case& c : cases) {
        e.policy.resize(id, c.delta);
        EXPECT_EQ(e.model.component(id)->size, c.size) << c.delta.x() << "," << c.delta.y();
    }
}

TEST(FloorPlanCanvas, SelectionRulesAndDuplicate)
{
    Editor e;
    const QString a = e.addRect({0, 0});
    const QString b = e.addRect({200, 0});
    QSignalSpy changed(&e.model, &CanvasModel::componentChanged);
    e.policy.onComponentTap(a);
    EXPECT_EQ(e.selection(), QStringList{a});
    e.policy.onComponentTap(b);
    EXPECT_EQ(e.selection(), QStringList{b});
    e.policy.onCanvasTap();
    EXPECT_TRUE(e.selection().isEmpty());
    changed.clear();
    e.policy.onCanvasTap();
    EXPECT_EQ(changed.count(), 0) << "shapes already hidden are not signalled";

    e.policy.bind(b, QStringLiteral("res_table_3"));
    e.policy.bind(b, QString());
    e.policy.rename(b, QStringLiteral("Fenêtre"));
    e.policy.onComponentTap(b);
    const QString copy = e.policy.duplicateSelected(b);
    const CanvasComponent* dup = e.model.component(copy);
    ASSERT_TRUE(dup);
    EXPECT_EQ(dup->position, QPointF(220, 20));
    EXPECT_EQ(dup->size, QSizeF(120, 72));
    EXPECT_EQ(dup->minSize, QSizeF(80, 64));
    EXPECT_EQ(dup->shape().resource, QStringLiteral("res_table_3")) << "a binding is never cleared";
    EXPECT_EQ(dup->shape().text, "Fenêtre");
    EXPECT_EQ(dup->editorData()->borderWidth, 2.0);
    EXPECT_EQ(e.selection(), QStringList{copy});
    EXPECT_EQ(e.model.idsBackToFront().last(), copy);

    // Bringing the first shape forward, then a drop: the drop is in front, unselected.
    e.model.bringToFront(a);
    e.state.setPlacement(0.5, QPointF(-100, 40));
    const QString dropped = e.policy.drop(paletteTemplate(ovalType), QPointF(100, 140));
    EXPECT_EQ(e.model.component(dropped)->position, QPointF(400, 200));
    EXPECT_EQ(e.model.component(dropped)->size, QSizeF(120, 72));
    EXPECT_EQ(e.model.idsBackToFront(), QStringList({b, copy, a, dropped}));
    EXPECT_EQ(e.selection(), QStringList{copy});

    e.model.remove(copy);
    EXPECT_TRUE(e.selection().isEmpty());
    EXPECT_TRUE(e.policy.selected().isEmpty());
}

TEST(FloorPlanCanvas, ZoomStopsAtTheBoundsAroundThePointer)
{
    Editor e;
    e.state.setPlacement(1.0, QPointF(0, 0));
    const QPointF pointer(200, 100);
    const QPointF anchor = e.state.toCanvas(pointer);
    for (int i = 0; i < 10; ++i)
        e.state.zoomAround(pointer, 0.8);
    EXPECT_DOUBLE_EQ(e.state.scale(), 0.5);
    EXPECT_EQ(e.state.toCanvas(pointer), anchor);
    for (int i = 0; i < 10; ++i)
        e.state.zoomAround(pointer, 1.25);
    EXPECT_DOUBLE_EQ(e.state.scale(), 1.0);
    // A stored placement outside the bounds is applied as it is.
    e.state.setPlacement(0.25, QPointF(3, 4));
    EXPECT_DOUBLE_EQ(e.state.scale(), 0.25);
}

TEST(FloorPlanCanvas, SaveAndReloadKeepTheStackingOrderAndTheUnknownShapes)
{
    Editor e;
    const QJsonObject record = QJsonDocument::fromJson(R"({"_id":"p","data":{"canvas_scale":"0.5",
        "canvas_position":{"dx":-100,"dy":"40"},"components":[
        {"type":"rect","size":{"width":100,"height":60},"position":{"dx":0,"dy":0},"component":{"text":"back","highlight":true}},
        {"type":"triangle","size":{"width":10,"height":10},"component":{"resource":"res_gone","text":"keep"}},
        {"type":"oval","size":{"width":100,"height":60},"position":{"dx":50,"dy":20},"component":{"text":"front"}}
    ]}})")
                                   .object();
    e.policy.load(record);
    ASSERT_EQ(e.model.size(), 3);
    QStringList ids;
    for (const auto& c : e.model.components())
        ids << c.id;
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 3);
    // The back shape is brought forward, then saved: a reload keeps it in front.
    const QString back = e.model.components()[0].id;
    EXPECT_EQ(e.model.hitTest(QPointF(90, 45)), e.model.components()[2].id);
    e.model.bringToFront(back);
    EXPECT_EQ(e.model.hitTest(QPointF(90, 45)), back);
    const QJsonObject body = e.policy.serialize();
    const QJsonObject data = body["data"].toObject();
    EXPECT_EQ(data["canvas_scale"].toDouble(), 0.5);
    EXPECT_EQ(data["canvas_position"].toObject(), QJsonObject({{"dx", -100}, {"dy", 40}}));
    const QJsonArray components = data["components"].toArray();
    ASSERT_EQ(components.size(), 3);
    EXPECT_EQ(components[1]["type"], "oval");
    EXPECT_EQ(components[2]["component"]["text"], "back");
    EXPECT_EQ(components[2]["component"]["highlight"], false);
    EXPECT_EQ(components[0]["type"], "triangle");
    EXPECT_EQ(components[0]["component"]["resource"], "res_gone");

    Editor reopened;
    reopened.policy.load(QJsonObject{{"_id", "p"}, {"data", data}});
    EXPECT_EQ(reopened.model.hitTest(QPointF(90, 45)), reopened.model.components()[2].id);
    EXPECT_EQ(reopened.model.components()[2].shape().text, "back");
    EXPECT_DOUBLE_EQ(reopened.state.scale(), 0.5);
    EXPECT_EQ(reopened.state.position(), QPointF(-100, 40));
}

TEST(FloorPlanCanvas, EditorLabelsComeFromTheBoundTableOrTheShapesOwnText)
{
    Editor e;
    e.policy.setResources(QJsonDocument::fromJson(R"([{"_id":"t3","type":"table","display_name":"T3","maximum_seats":6},
        {"_id":"t9","type":"table","display_name":"T9"}])")
                              .array());
    struct Case
    {
        std::optional<QString> resource;
        QString text;
        QString label;
        std::optional<QString> seats;
    };
    const Case cases[] = {
        {QStringLiteral("t3"), "renamed", "T3", QStringLiteral("6")}, // the table's name wins over the text
        {QStringLiteral("t9"), "", "T9", QStringLiteral("0")},        // no "maximum_seats": 0
        {QStringLiteral("gone"), "Ancienne table", "Ancienne table", std::nullopt},
        {std::nullopt, "Cuisine", "Cuisine", std::nullopt},
    };
    for (const Case& c : cases) {
        CanvasComponent shape = paletteTemplate(ovalType);
        shape.shape().resource = c.resource;
        shape.shape().text = c.text;
        const auto look = e.policy.body(shape);
        ASSERT_TRUE(look);
        EXPECT_EQ(look->label, c.label);
        EXPECT_EQ(look->seats, c.seats) << c.label.toStdString();
        EXPECT_EQ(look->fill, 0xFF9E9E9E);
        EXPECT_EQ(look->borderWidth, 2.0);
    }
    CanvasComponent odd = paletteTemplate(QStringLiteral("hexagon"));
    EXPECT_FALSE(e.policy.body(odd)) << "a type without body is not drawn";
}
