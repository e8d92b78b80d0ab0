// The large order list drawing the day's 100 listed orders (goal: within 50 ms): the rows made from the
// listing answer (dates, amounts, relative times), the grid model reset, and one full paint of the
// grid at the large screens' size.
#include "bench_support.h"

#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/orders/order_data_source.h"
#include "domain/orders/order_listing.h"
#include "ui/orders/order_list.h"
#include "ui/orders/order_list_model.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kOrders = 100;

QJsonObject listedOrder(int i)
{
    static const char* statuses[] = {"pending", "on-hold", "completed", "failed"};
    const QString at = QDateTime(QDate(2026, 7, 14), QTime(9, 0).addSecs(i * 300), Qt::UTC).toString(Qt::ISODateWithMs);
    return QJsonObject{
        {"_id", QStringLiteral("ord_%1").arg(i, 6, 10, QLatin1Char('0'))},
        {"reference", QStringLiteral("C%1").arg(1000 + i)},
        {"status", statuses[i % 4]},
        {"locked", i % 9 == 0},
        {"customer",
         QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", QStringLiteral("Client %1").arg(i)}}}}}}},
        {"amount_charged", 2500 + i * 35},
        {"missingPayment", i % 3 == 0 ? 1250 : 0},
        {"updated_on", at},
        {"date", at},
        {"play_date", at},
        {"room_players", i % 2 == 0 ? 4 : 0},
        {"observations", i % 5 == 0 ? QStringLiteral("Anniversaire") : QString()},
        {"last_observations", QString()},
        {"pos_observations", i % 7 == 0 ? QStringLiteral("Table 4") : QString()},
    };
}

void BM_OrderList_Draw100Large(benchmark::State& state)
{
    // The organisation's settings (its time zone) are read from the store.
    QTemporaryDir dir;
    openStoreIn(dir.path());
    QJsonArray orders;
    for (int i = 0; i < kOrders; ++i)
        orders.append(listedOrder(i));
    const QJsonObject answer{{"orders", orders}};

    OrderListModel model;
    OrderListSortProxy proxy;
    proxy.setSourceModel(&model);
    // The grid as the list page sets it up: without it the table drew grid lines and filled its base
    // colour over the window's, which the page does not.
    QTableView grid;
    grid.setModel(&proxy);
    setUpOrderGrid(grid, true);
    // Every row drawn at once: the whole list's height.
    grid.resize(1280, 52 * kOrders + 40);
    QPixmap canvas(grid.size());
    const QDateTime now = QDateTime(QDate(2026, 7, 14), QTime(18, 0), Qt::UTC);

    for (auto _ : state) {
        const QJsonArray kept = keptOrderEntries(answer, Layout::Large);
        model.setSource(OrderDataSource(kept, Layout::Large, now));
        grid.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
    state.counters["rows"] = double(model.rowCount());
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_OrderList_Draw100Large)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
