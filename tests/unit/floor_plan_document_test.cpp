// The floor-plan record as stored on the server: number reading, the canvas placement, the shape data,
// the save entries, the outlines' hit test, the live view's state colours, bound orders and the
// favourite resolution.
#include "core/store/hive_helper.h"
#include "domain/floor_plan/floor_plan_document.h"
#include "domain/floor_plan/floor_plan_policy.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace floor_plan;

namespace {

QJsonObject json(const char* text) { return QJsonDocument::fromJson(text).object(); }

} // namespace

TEST(FloorPlanDocument, NumbersAreReadFromNumbersAndNumericTexts)
{
    struct Case
    {
        QJsonValue value;
        double fallback;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {QJsonValue(QStringLiteral("12.5")), 0.0, 12.5},
        {QJsonValue(12.5), 0.0, 12.5},
        {QJsonValue(QStringLiteral(" -3 ")), 0.0, -3.0},
        {QJsonValue(), 0.0, 0.0},
        {QJsonValue(QStringLiteral("")), 0.0, 0.0},
        {QJsonValue(QJsonValue::Undefined), 1.0, 1.0},
        {QJsonValue(QStringLiteral("")), 1.0, 1.0},
        {QJsonValue(QStringLiteral("wide")), 0.0, std::nullopt},
        {QJsonValue(QStringLiteral("   ")), 0.0, std::nullopt},
        {QJsonValue(true), 0.0, std::nullopt},
        {QJsonValue(QJsonObject{}), 0.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readNumber(c.value, c.fallback), c.expected)
            << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
}

TEST(FloorPlanDocument, PlacementLooksUnderDataThenAtTheTop)
{
    struct Case
    {
        const char* record;
        double scale;
        QPointF position;
    };
    const Case cases[] = {
        {R"({"data":{"canvas_scale":"0.5","canvas_position":{"dx":"-100","dy":40}}})", 0.5, {-100, 40}},
        {R"({"canvas_scale":0.75,"canvas_position":{"dx":10,"dy":"12.5"}})", 0.75, {10, 12.5}},
        {R"({"data":{"canvas_scale":0.6},"canvas_scale":0.9,"canvas_position":{"dx":3,"dy":4}})", 0.6, {3, 4}},
        {R"({"data":{"canvas_scale":null,"canvas_position":{"dx":"","dy":null}}})", 1.0, {0, 0}},
        {R"({"data":{"components":[]}})", 1.0, {0, 0}},
        {R"({})", 1.0, {0, 0}},
    };
    for (const Case& c : cases) {
        const CanvasPlacement placement = placementOf(json(c.record));
        EXPECT_DOUBLE_EQ(placement.scale, c.scale) << c.record;
        EXPECT_EQ(placement.position, c.position) << c.record;
    }
    EXPECT_FALSE(hasDrawing(json(R"({"_id":"a"})")));
    EXPECT_FALSE(hasDrawing(json(R"({"_id":"a","data":{}})")));
    EXPECT_TRUE(hasDrawing(json(R"({"_id":"a","data":{"components":[]}})")));
}

TEST(FloorPlanDocument, ShapesAreReadWithDefaultsAndUnreadableOnesSkipped)
{
    TempStore store;
    const int logged = logBox().size();
    const QJsonObject data = json(R"({"components":[
        {"type":"rect","size":{"width":"120","height":72},"minSize":{"width":80},"position":{"dx":"12.5","dy":null},
         "component":{"highlight":true,"resource":"t3","borderWidth":"2","text":"A"}},
        {"type":"triangle","size":{"width":10,"height":10}},
        {"type":"oval","size":{"width":"wide","height":10},"component":{"text":"lost"}},
        {"type":"rect","component":{"borderWidth":"thick"}},
        {"size":{"width":1,"height":1}}
    ]})");
    const ReadShapes read = readComponents(data, DataKind::Editor);
    ASSERT_EQ(read.shapes.size(), 3);
    EXPECT_EQ(read.skipped, 2);
    EXPECT_EQ(logBox().size(), logged + 2) << "each skipped shape leaves a log entry";
    const CanvasComponent& rect = read.shapes[0];
    EXPECT_EQ(rect.size, QSizeF(120, 72));
    EXPECT_EQ(rect.minSize, QSizeF(80, 0));
    EXPECT_EQ(rect.position, QPointF(12.5, 0));
    ASSERT_TRUE(rect.editorData());
    EXPECT_EQ(rect.editorData()->borderWidth, 2.0);
    EXPECT_EQ(rect.shape().resource, QStringLiteral("t3"));
    EXPECT_EQ(rect.shape().text, "A");
    EXPECT_TRUE(rect.shape().isHighlightVisible);
    // An unknown type is kept (saved back with its type) but has no body.
    EXPECT_EQ(read.shapes[1].type, "triangle");
    EXPECT_FALSE(read.shapes[1].hasBody());
    EXPECT_EQ(read.shapes[1].toJson().value("type"), "triangle");
    // A shape with no type is written with the text "null"; with no component map every field defaults.
    EXPECT_EQ(read.shapes[2].toJson().value("type"), "null");
    EXPECT_EQ(read.shapes[2].toJson().value("component").toObject(),
              json(R"({"highlight":false,"resource":null,"borderWidth":0,"text":""})"));
}

TEST(FloorPlanDocument, ShapeDataWritesHighlightFalseAndKeepsItsValues)
{
    FloorPlanComponentData data;
    data.resource = QStringLiteral("res_gone");
    data.borderWidth = 2.5;
    data.text = QStringLiteral("Ancienne table");
    data.showHighlight();
    EXPECT_EQ(data.toJson(),
              json(R"({"highlight":false,"resource":"res_gone","borderWidth":2.5,"text":"Ancienne table"})"));
    const auto back = FloorPlanComponentData::fromJson(data.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->resource, data.resource);
    EXPECT_FALSE(back->isHighlightVisible);

    CanvasComponent shape = paletteTemplate(rectType);
    shape.position = QPointF(-4, 8);
    EXPECT_EQ(shape.toJson(),
              json(R"({"type":"rect","size":{"width":120,"height":72},"minSize":{"width":80,"height":64},
        "position":{"dx":-4,"dy":8},"component":{"highlight":false,"resource":null,"borderWidth":2,"text":""}})"));
    EXPECT_EQ(saveBody({0.5, {-100, 40}}, {shape}),
              json(R"({"data":{"canvas_scale":0.5,"canvas_position":{"dx":-100,"dy":40},"components":[)"
                   + QJsonDocument(shape.toJson()).toJson(QJsonDocument::Compact) + "]}}"));
}

TEST(FloorPlanDocument, HitTestFollowsTheOutlineAndTheLabel)
{
    CanvasComponent oval;
    oval.type = ovalType;
    oval.position = QPointF(100, 100);
    oval.size = QSizeF(100, 60);
    CanvasComponent rect = oval;
    rect.type = rectType;
    CanvasComponent odd = oval;
    odd.type = QStringLiteral("triangle");
    struct Case
    {
        const CanvasComponent* shape;
        QPointF point;
        bool hit;
    };
    const Case cases[] = {
        {&oval, {150, 130}, true}, {&oval, {102, 102}, false}, {&oval, {198, 158}, false}, {&oval, {101, 130}, true},
        {&rect, {102, 102}, true}, {&rect, {198, 158}, true},  {&rect, {99, 130}, false},  {&odd, {150, 130}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitTest(*c.shape, c.point), c.hit)
            << c.shape->type.toStdString() << " " << c.point.x() << "," << c.point.y();
    // A label wider than a narrow oval still takes the tap.
    oval.labelSize = QSizeF(100, 20);
    EXPECT_TRUE(hitTest(oval, QPointF(102, 130)));
    EXPECT_FALSE(hitTest(oval, QPointF(102, 102)));
}

TEST(FloorPlanDocument, OrdersAreBoundOncePerEntryNamingTheTable)
{
    const QJsonArray orders = json(R"({"o":[
        {"_id":"a","resources_used":[{"resource":"t1"},{"resource":"t2"},{"resource":"t1"}]},
        {"_id":"b","resources_used":[{"resource":"t2"}]},
        {"_id":"c"}
    ]})")["o"]
                                  .toArray();
    auto ids = [](const QList<QJsonObject>& list) {
        QStringList out;
        for (const auto& o : list)
            out << o["_id"].toString();
        return out;
    };
    EXPECT_EQ(ids(ordersBoundTo(QStringLiteral("t1"), orders)), QStringList({"a", "a"}));
    EXPECT_EQ(ids(ordersBoundTo(QStringLiteral("t2"), orders)), QStringList({"a", "b"}));
    EXPECT_TRUE(ordersBoundTo(std::nullopt, orders).isEmpty());
    EXPECT_TRUE(ordersBoundTo(QStringLiteral("t9"), orders).isEmpty());
}

TEST(FloorPlanDocument, FavouriteResolution)
{
    const QJsonArray plans =
        json(R"({"p":[{"_id":"a","name":"A"},{"_id":"b","name":"B"},{"_id":"b","name":"B2"}]})")["p"].toArray();
    struct Case
    {
        QJsonValue favorite;
        QString name;
        bool starOnFirst;
    };
    const Case cases[] = {
        {QJsonValue(), "A", false},
        {json(R"({"_id":"a","name":"old name"})"), "A", true},
        {json(R"({"_id":"b"})"), "B2", false},
        {json(R"({"_id":"removed"})"), "A", false},
    };
    for (const Case& c : cases) {
        const auto plan = initialLivePlan(plans, c.favorite);
        ASSERT_TRUE(plan);
        EXPECT_EQ((*plan)["name"].toString(), c.name);
        EXPECT_EQ(isFavorite(plans.first().toObject(), c.favorite), c.starOnFirst);
    }
    EXPECT_FALSE(initialLivePlan({}, json(R"({"_id":"a"})")));
    EXPECT_FALSE(isFavorite(std::nullopt, json(R"({"_id":"a"})")));
}

TEST(FloorPlanLive, StateColoursLabelsAndActions)
{
    TempStore store;
    CanvasModel model;
    CanvasState state;
    LiveFloorPlanPolicySet live(model, state);
    live.setResources(
        json(R"({"r":[{"_id":"t1","display_name":"T1","maximum_seats":4},{"_id":"t2","display_name":"T2"}]})")["r"]
            .toArray());
    const QJsonObject plan = json(R"({"_id":"p","data":{"canvas_scale":"0.8","components":[
        {"type":"rect","size":{"width":100,"height":60},"component":{"resource":null,"text":"Cuisine"}},
        {"type":"rect","size":{"width":100,"height":60},"component":{"resource":"t1","text":"x"}},
        {"type":"oval","size":{"width":100,"height":60},"component":{"resource":"t2"}},
        {"type":"rect","size":{"width":100,"height":60},"component":{"resource":"gone","text":"Old"}},
        {"type":"star","size":{"width":100,"height":60},"component":{"resource":"t1"}}
    ]}})");
    const QJsonArray orders = json(R"({"o":[
        {"_id":"o1","seats":3,"leftToPay":1250,"leftToPayFormatted":"12,50 €","resources_used":[{"resource":"t2"}]},
        {"_id":"o2","seats":2,"leftToPay":0,"resources_used":[{"resource":"t2"},{"resource":"gone"},{"resource":"t2"}]}
    ]})")["o"]
                                  .toArray();
    live.layOut(plan, orders);
    ASSERT_EQ(model.size(), 5);
    EXPECT_DOUBLE_EQ(state.scale(), 0.8);
    struct Case
    {
        Argb fill;
        QString label;
        std::optional<QString> seats;
        std::optional<QString> leftToPay;
        Argb text;
        TableAction::Kind action;
    };
    const Case cases[] = {
        {0xFF9CA3AF, "Cuisine", std::nullopt, std::nullopt, 0xFF1F2937, TableAction::Kind::None},
        {0xFFE5E7EB, "T1", QStringLiteral("0"), std::nullopt, 0xFF1F2937, TableAction::Kind::FreeTable},
        {0xFF34D399, "T2", QStringLiteral("3"), QStringLiteral("12,50 €"), 0xFFFFFFFF,
         TableAction::Kind::OccupiedTable},
        {0xFF34D399, "Old", std::nullopt, std::nullopt, 0xFFFFFFFF, TableAction::Kind::None},
    };
    for (int i = 0; i < 4; ++i) {
        const CanvasComponent& shape = model.components()[i];
        const auto look = live.body(shape);
        ASSERT_TRUE(look) << i;
        EXPECT_EQ(look->fill, cases[i].fill) << i;
        EXPECT_EQ(look->label, cases[i].label) << i;
        EXPECT_EQ(look->seats, cases[i].seats) << i;
        EXPECT_EQ(look->leftToPay, cases[i].leftToPay) << i;
        EXPECT_EQ(look->textColor, cases[i].text) << i;
        EXPECT_EQ(live.actionFor(shape).kind, cases[i].action) << i;
    }
    EXPECT_FALSE(live.body(model.components()[4]));
    // The occupied table opens its first bound order.
    EXPECT_EQ(live.actionFor(model.components()[2]).order["_id"], "o1");
    // An order naming the table twice is bound twice, after the first order.
    QStringList bound;
    for (const QJsonObject& o : model.components()[2].liveData()->orders)
        bound << o["_id"].toString();
    EXPECT_EQ(bound, QStringList({"o1", "o2", "o2"}));

    // A plan without drawing gives an empty canvas and keeps the placement.
    state.setPlacement(0.6, QPointF(5, 5));
    live.layOut(json(R"({"_id":"e"})"), orders);
    EXPECT_EQ(model.size(), 0);
    EXPECT_DOUBLE_EQ(state.scale(), 0.6);
}
