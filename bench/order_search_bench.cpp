// The order search and the order dialogs' view switches, offscreen:
// - 1,000 search results made into the grid's rows (dates, amounts, badges) and the grid drawn at the
//   large dialog's size (goal: 50 ms);
// - the customer dialog going from its action menu to its form, and the comments dialog changing tab,
//   each until the dialog is drawn again (goal: one 60 Hz frame, 16 ms).
#include "bench_support.h"

#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "ui/order_dialogs/dialog_order_comment.h"
#include "ui/order_dialogs/dialog_order_comment_state.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/order_dialogs/order_dialog_customer_state.h"
#include "ui/order_dialogs/search_dialog.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kResults = 1000;

QJsonObject searchResult(int i)
{
    static const char* statuses[] = {"pending", "on-hold", "completed", "failed", "refunded", "cancelled"};
    const QString at = QDateTime(QDate(2026, 7, 14), QTime(9, 0).addSecs(i * 60), Qt::UTC).toString(Qt::ISODateWithMs);
    QJsonObject customer{{"user", QJsonObject{{"name", QJsonObject{{"full", QStringLiteral("Client %1").arg(i)}}}}}};
    if (i % 4 == 0)
        customer.insert("is_company", true);
    if (i % 8 == 0)
        customer.insert("is_public_administration", true);
    return QJsonObject{
        {"_id", QStringLiteral("ord_%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"reference", QStringLiteral("C%1").arg(1000 + i)},
        {"status", statuses[i % 6]},
        {"locked", i % 9 == 0},
        {"date", at},
        {"play_date", at},
        {"lines", QJsonArray{QJsonObject{{"_id", "l"}, {"slot", i % 2 == 0 ? QJsonValue("slot") : QJsonValue()}}}},
        {"customer", customer},
        {"amount_charged", 2500 + i * 35},
    };
}

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        configBox().put("timezone", "Europe/Paris");
        configBox().put("MODEL", "E800");
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

void BM_OrderSearch_Draw1000Results(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=OrderSearch)");
        return;
    }
    Store store;
    QJsonArray results;
    for (int i = 0; i < kResults; ++i)
        results.append(searchResult(i));

    Orders model;
    QTableView grid;
    grid.setModel(&model);
    grid.setItemDelegate(new OrderSearchDelegate(&grid));
    grid.setShowGrid(false);
    grid.verticalHeader()->hide();
    grid.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid.verticalHeader()->setDefaultSectionSize(52);
    grid.horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The grid's share of the large dialog (1280 x 800, less the search row and the actions).
    grid.resize(1220, 620);
    QPixmap canvas(grid.size());

    for (auto _ : state) {
        model.setResults(results);
        grid.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
    state.counters["rows"] = double(model.rowCount());
}
BENCHMARK(BM_OrderSearch_Draw1000Results)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Only the cells: where the time of the benchmark above goes.
void BM_OrderSearch_Cells1000(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    QJsonArray results;
    for (int i = 0; i < kResults; ++i)
        results.append(searchResult(i));
    for (auto _ : state) {
        for (const QJsonValue& result : std::as_const(results))
            benchmark::DoNotOptimize(orderSearchCells(result));
    }
}
BENCHMARK(BM_OrderSearch_Cells1000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OrderSearch_CustomerMenuToForm(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    OrderCustomerDialogInputs inputs;
    inputs.order = QJsonObject{{"_id", "ord_1"}, {"reference", "C1001"}};
    inputs.customer = QJsonObject{
        {"_id", "cus_1"},
        {"user", QJsonObject{{"name", QJsonObject{{"full", "Émile Perrin"}}}, {"email", "emile@example.invalid"}}}};
    large::OrderDialogCustomer dialog(inputs);
    dialog.resize(1000, 700);
    QPixmap canvas(dialog.size());
    dialog.render(&canvas);
    for (auto _ : state) {
        dialog.state()->setActiveAction(QStringLiteral("search"));
        dialog.render(&canvas);
        state.PauseTiming();
        dialog.state()->setActiveAction(QString());
        dialog.render(&canvas);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrderSearch_CustomerMenuToForm)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OrderSearch_CommentsTabSwitch(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    const QJsonObject order{{"_id", "ord_1"},
                            {"public_observations", "Anniversaire &amp; surprise"},
                            {"observations", "Allergie aux noix"},
                            {"lines", QJsonArray()}};
    large::DialogOrderComment dialog(order);
    dialog.resize(1000, 700);
    QPixmap canvas(dialog.size());
    dialog.render(&canvas);
    bool booking = false;
    for (auto _ : state) {
        booking = !booking;
        dialog.state()->setActiveTab(booking ? QStringLiteral("booking_comment") : QStringLiteral("comment"));
        dialog.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
}
BENCHMARK(BM_OrderSearch_CommentsTabSwitch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
