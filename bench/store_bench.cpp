// The local store and the path reader, the two things every screen leans on.
#include "bench_support.h"
#include "core/json_path.h"

#include "core/platform.h"
#include "core/store/hive_helper.h"
#include <QJsonArray>
#include <QJsonObject>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct StoreFixture
{
    QTemporaryDir dir;
    StoreFixture() { useDocumentsFolder(dir.path()); }
    ~StoreFixture() { BoxStore::instance().shutdown(); }
};

// 10,000 puts, each readable at once, then on disk after one flush.
void BM_Store_10kPutsAndFlush(benchmark::State& state)
{
    StoreFixture fx;
    HiveHelper().init();
    const QJsonObject value{{"_id", "product"}, {"name", "Escape room 60 min"}, {"price", 2500}};
    const QStringList keys = [] {
        QStringList k;
        for (int i = 0; i < 10000; ++i)
            k << QStringLiteral("key-%1").arg(i);
        return k;
    }();
    for (auto _ : state) {
        Box& box = productsBox();
        for (const QString& key : keys)
            box.put(key, value);
        benchmark::DoNotOptimize(box.get(keys.last()));
        BoxStore::instance().flush();
    }
}
BENCHMARK(BM_Store_10kPutsAndFlush)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Opening the 23 boxes over a store that already holds a catalogue.
void BM_Store_Open23Boxes(benchmark::State& state)
{
    StoreFixture fx;
    {
        HiveHelper().init();
        QJsonArray list;
        for (int i = 0; i < 500; ++i)
            list.append(QJsonObject{{"_id", QString::number(i)}, {"name", "Product"}, {"price", i}});
        productsBox().put("list", list);
        BoxStore::instance().shutdown();
    }
    for (auto _ : state) {
        HiveHelper().init();
        state.PauseTiming();
        BoxStore::instance().shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Store_Open23Boxes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_GetIn_FourKeyPath(benchmark::State& state)
{
    const QJsonObject data{
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Ada Lovelace"}}}}}}}};
    const QJsonValue value(data);
    for (auto _ : state)
        benchmark::DoNotOptimize(getIn(value, u"customer.user.name.full"));
}
BENCHMARK(BM_GetIn_FourKeyPath)->MeasureProcessCPUTime();

} // namespace
