// The floor plans with 200 shapes: one pan step and one zoom step of the editor's canvas with the
// paint of what is in view (goal: one 60 Hz frame, 16 ms), and one live reload laying the 200 shapes
// out against 100 orders, with the paint (goal: 30 ms).
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/floor_plan/floor_plan_policy.h"
#include "ui/floor_plan/floor_plan_canvas.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kShapes = 200;
constexpr int kTables = 100;
constexpr int kOrders = 100;

QJsonArray tables()
{
    QJsonArray list;
    for (int i = 0; i < kTables; ++i)
        list.append(QJsonObject{{"_id", QStringLiteral("t%1").arg(i)},
                                {"type", "table"},
                                {"name", QStringLiteral("Table %1").arg(i)},
                                {"display_name", QStringLiteral("T%1").arg(i)},
                                {"maximum_seats", 2 + i % 6}});
    return list;
}

// 200 shapes on a 20 × 10 grid, every other one an oval, the first 100 bound to a table.
QJsonObject plan()
{
    QJsonArray components;
    for (int i = 0; i < kShapes; ++i)
        components.append(QJsonObject{
            {"type", i % 2 ? "oval" : "rect"},
            {"size", QJsonObject{{"width", 120}, {"height", 72}}},
            {"minSize", QJsonObject{{"width", 80}, {"height", 64}}},
            {"position", QJsonObject{{"dx", QString::number((i % 20) * 160)}, {"dy", (i / 20) * 120}}},
            {"component",
             QJsonObject{{"highlight", false},
                         {"resource", i < kTables ? QJsonValue(QStringLiteral("t%1").arg(i)) : QJsonValue()},
                         {"borderWidth", 2},
                         {"text", QStringLiteral("Forme %1").arg(i)}}}});
    return {{"_id", "fp"},
            {"name", "Grande salle"},
            {"data", QJsonObject{{"canvas_scale", 0.75},
                                 {"canvas_position", QJsonObject{{"dx", 0}, {"dy", 0}}},
                                 {"components", components}}}};
}

// 100 orders, each at one table (some tables twice), half with money left to pay.
QJsonArray orders()
{
    QJsonArray list;
    for (int i = 0; i < kOrders; ++i)
        list.append(QJsonObject{
            {"_id", QStringLiteral("o%1").arg(i)},
            {"seats", 1 + i % 5},
            {"leftToPay", i % 2 ? 1250 : 0},
            {"leftToPayFormatted", "12,50 €"},
            {"resources_used", QJsonArray{QJsonObject{{"resource", QStringLiteral("t%1").arg((i * 7) % kTables)}}}}});
    return list;
}

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        configBox().put("resources", tables());
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

void BM_FloorPlanPanAndZoomStep(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=FloorPlan");
        return;
    }
    Store store;
    floor_plan::CanvasModel model;
    floor_plan::CanvasState canvasState;
    floor_plan::FloorPlanPolicySet policy(model, canvasState);
    policy.load(plan());
    floor_plan_ui::FloorPlanCanvas canvas(policy);
    canvas.resize(1030, 740);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&frame);
    bool in = true;
    for (auto _ : state) {
        canvasState.panBy(QPointF(in ? 6 : -6, in ? 4 : -4));
        canvasState.zoomAround(QPointF(500, 360), in ? 1.1 : 1 / 1.1);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
        in = !in;
    }
    state.counters["painted"] = canvas.paintedCount();
}
BENCHMARK(BM_FloorPlanPanAndZoomStep)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_FloorPlanLiveReload(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=FloorPlan");
        return;
    }
    Store store;
    floor_plan::CanvasModel model;
    floor_plan::CanvasState canvasState;
    floor_plan::LiveFloorPlanPolicySet policy(model, canvasState);
    policy.setResources(tables());
    floor_plan_ui::FloorPlanCanvas canvas(policy);
    canvas.resize(1080, 740);
    QImage frame(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    const std::optional<QJsonObject> shown = plan();
    const QJsonArray live = orders();
    for (auto _ : state) {
        policy.layOut(shown, live);
        canvas.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["shapes"] = model.size();
}
BENCHMARK(BM_FloorPlanLiveReload)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
