// The list model's in-place update: a 500-row list refreshed from the server where one row changed
// (goal: well under 1 ms), and the date texts the rows show.
#include "core/date_format.h"
#include "ui/common/json_list_model.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 500;
constexpr int kChangedRow = 250;

// An order as the lists show it: a dozen fields, a nested amount and customer.
QJsonObject orderRecord(int i, const QString& status)
{
    return QJsonObject{
        {"_id", QStringLiteral("64b7f0c2e1d4a5%1").arg(i, 10, 10, QLatin1Char('0'))},
        {"reference", QStringLiteral("C-%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"status", status},
        {"created_at", "2026-07-14T18:05:00.000Z"},
        {"amount", QJsonObject{{"total", 25.5 + i}, {"left_to_pay", 0}, {"currency", "EUR"}}},
        {"customer", QJsonObject{{"_id", QStringLiteral("cus_%1").arg(i)},
                                 {"first_name", "Ada"},
                                 {"last_name", QStringLiteral("Lovelace %1").arg(i)}}},
        {"lines_count", 3},
        {"source", "pos"},
        {"room", "Escape 60"},
        {"paid", true},
    };
}

QJsonArray orders(const QString& statusOfChangedRow)
{
    QJsonArray rows;
    for (int i = 0; i < kRows; ++i)
        rows.append(orderRecord(i, i == kChangedRow ? statusOfChangedRow : QStringLiteral("paid")));
    return rows;
}

void setUpRoles(JsonListModel& model)
{
    model.setRoles({{Qt::DisplayRole, "reference"},
                    {JsonListModel::FirstUserRole, "amount.total"},
                    {JsonListModel::FirstUserRole + 1, "customer.last_name"}});
}

// The usual case: the next list is the current one with one record replaced (records shared).
void BM_ListModel_Update500OneChangedShared(benchmark::State& state)
{
    JsonListModel model;
    setUpRoles(model);
    const QJsonArray a = orders("paid");
    QJsonArray b = a;
    b[kChangedRow] = orderRecord(kChangedRow, QStringLiteral("refunded"));
    model.setRecords(a);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    bool flip = false;
    for (auto _ : state) {
        model.setRecords(flip ? a : b);
        flip = !flip;
    }
    if (changed != int(state.iterations()))
        state.SkipWithError("expected one dataChanged per update");
}
BENCHMARK(BM_ListModel_Update500OneChangedShared)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The worst case: each answer parsed afresh, so every record is compared field by field.
void BM_ListModel_Update500OneChangedParsed(benchmark::State& state)
{
    JsonListModel model;
    setUpRoles(model);
    const QByteArray textA = QJsonDocument(orders("paid")).toJson(QJsonDocument::Compact);
    const QByteArray textB = QJsonDocument(orders("refunded")).toJson(QJsonDocument::Compact);
    const QJsonArray a = QJsonDocument::fromJson(textA).array();
    const QJsonArray b = QJsonDocument::fromJson(textB).array();
    const QJsonArray a2 = QJsonDocument::fromJson(textA).array();
    const QJsonArray b2 = QJsonDocument::fromJson(textB).array();
    model.setRecords(a);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&changed] { ++changed; });
    // a -> b -> a2 -> b2 -> a ...: never the same parse twice in a row.
    const QJsonArray* cycle[] = {&b, &a2, &b2, &a};
    size_t next = 0;
    for (auto _ : state) {
        model.setRecords(*cycle[next]);
        next = (next + 1) % 4;
    }
    if (changed != int(state.iterations()))
        state.SkipWithError("expected one dataChanged per update");
}
BENCHMARK(BM_ListModel_Update500OneChangedParsed)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// A row moved and one inserted: the structural path.
void BM_ListModel_Update500MovedAndInserted(benchmark::State& state)
{
    JsonListModel model;
    setUpRoles(model);
    const QJsonArray a = orders("paid");
    QJsonArray b = a;
    const QJsonValue moved = b.takeAt(10);
    b.insert(400, moved);
    b.insert(0, orderRecord(kRows, QStringLiteral("new")));
    model.setRecords(a);
    bool flip = false;
    for (auto _ : state) {
        model.setRecords(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_ListModel_Update500MovedAndInserted)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// Reading the visible rows' texts, as a repaint does.
void BM_ListModel_Read30Rows(benchmark::State& state)
{
    JsonListModel model;
    setUpRoles(model);
    model.setRecords(orders("paid"));
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            const QModelIndex index = model.index(i);
            benchmark::DoNotOptimize(index.data(Qt::DisplayRole));
            benchmark::DoNotOptimize(index.data(JsonListModel::FirstUserRole));
            benchmark::DoNotOptimize(index.data(JsonListModel::FirstUserRole + 1));
        }
    }
}
BENCHMARK(BM_ListModel_Read30Rows)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// One date text from a kept format, as each visible row asks.
void BM_DateFormat_Skeleton(benchmark::State& state)
{
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1784052300000);
    for (auto _ : state)
        benchmark::DoNotOptimize(formatSkeleton(when, u"MMMEd", u"fr"));
}
BENCHMARK(BM_DateFormat_Skeleton)->MeasureProcessCPUTime();

} // namespace
