// The large order screen's two hot paths, offscreen:
// - a product tap until the new cart line is painted, with 30 lines in the cart and a catalogue of
//   2,000 products (goal: one 60 Hz frame, 16.7 ms);
// - a 500-line order fetched from the demo back-end on loopback, parsed, stored as the current order
//   and the large order screen drawn (goal: 50 ms); without the back-end, the same from a fetch
//   answer held in memory (parse and draw alone);
// - the phone order screen showing a 500-line order fetched from the demo back-end on loopback:
//   the fetch, the parse, the screen's refresh and one full paint at 720×1280 (goal: 50 ms).
#include "bench_support.h"
#include "core/platform.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/order/order_fetch.h"
#include "ui/cart/cart_line.h"
#include "ui/cart/cart_view.h"
#include "ui/order/large/order_page.h"
#include "ui/order/order_resume_details.h"
#include "ui/order/phone/order_page.h"

#ifdef POS_BENCH_HAS_BACKEND
#include "core/net/api_helper.h"
#include "core/task.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "loopback.h"
#include "support/backend_process.h"

#include <QCoroTask>
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        QJsonArray products;
        for (int i = 0; i < 2000; ++i)
            products.append(QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)},
                                        {"name", QStringLiteral("Produit %1").arg(i)},
                                        {"type", "product"},
                                        {"prices", QJsonArray{QJsonObject{{"_id", QStringLiteral("prc_%1").arg(i)},
                                                                          {"amount_charged", 250}}}}});
        productsBox().put("list", products);
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

QJsonObject tapLine(int i)
{
    return {{"line_type", "product"},
            {"product", QStringLiteral("prd_%1").arg(i)},
            {"price", QStringLiteral("prc_%1").arg(i)},
            {"quantity", 1},
            {"amount_charged", 250}};
}

void BM_OrderScreen_TapToPaintedCartLine(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=OrderScreen)");
        return;
    }
    Store store;
    for (int i = 0; i < 30; ++i)
        cartAddLine(tapLine(i * 11), true);
    const QJsonArray start = cartLines();
    Cart cart({});
    cart.resize(460, 700);
    cart.show();
    QPixmap frame(cart.size());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        cartAddLine(tapLine(1999), true);
        cart.render(&frame); // the frame the new line appears in
        state.PauseTiming();
        cartBox().put("lines", start);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OrderScreen_TapToPaintedCartLine)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

QJsonArray serverLines()
{
    QJsonArray lines;
    for (int i = 0; i < 500; ++i)
        lines.append(QJsonObject{{"_id", QStringLiteral("line_%1").arg(i)},
                                 {"uuid", QStringLiteral("uuid_%1").arg(i)},
                                 {"group_uuid", QStringLiteral("group_%1").arg(i)},
                                 {"origin", "main"},
                                 {"product", QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)},
                                                         {"name", QStringLiteral("Produit %1").arg(i)},
                                                         {"pos_is_printable", i % 3 == 0}}},
                                 {"product_type", "product"},
                                 {"quantity", 1 + i % 4},
                                 {"amount_charged", 250 * (1 + i % 4)},
                                 {"unit_amount_charged", 250},
                                 {"pos_is_printed", i % 2 == 0}});
    return lines;
}

void BM_OrderScreen_Order500ParsedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=OrderScreen)");
        return;
    }
    Store store;
    const QJsonObject answer{
        {"success", true},
        {"order", QJsonObject{{"_id", "ord_large"}, {"status", "pending"}, {"lines", serverLines()}}},
        {"payments", QJsonArray()},
        {"leftToPay", 125000}};
    OrderResumeDetails list({});
    list.resize(460, 700);
    list.show();
    QPixmap frame(list.size());
    for (auto _ : state) {
        const std::optional<QJsonObject> order = orderFromFetchAnswer(answer, false);
        storeCurrentOrder(QStringLiteral("ord_large"), *order, answer);
        list.setOrder(*order);
        list.render(&frame);
    }
}
BENCHMARK(BM_OrderScreen_Order500ParsedAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef POS_BENCH_HAS_BACKEND
// The whole road of an opened order: the fetch over loopback HTTP, the parse, the boxes written and the
// large screen (card, 500-line list, catalogue, bar) rebuilt and painted. The counters split the time
// between the fetch (transport, back-end and parse) and the screen's rebuild and paint. The back-end
// runs its usual seed: with the large one its fetch answer scans thousands of seeded orders and
// tickets, a cost of the demo server that is not the app's.
void BM_OrderScreen_Order500FetchedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=OrderScreen)");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
        state.SkipWithError(why->c_str());
        return;
    }
    const QString orderId = makeMixedOrder(backend, 500);

    auto page = std::make_unique<large::OrderPage>();
    page->resize(1280, 800);
    page->show();
    QPixmap frame(page->size());
    QElapsedTimer clock;
    double fetchMs = 0;
    double drawMs = 0;
    int runs = 0;
    for (auto _ : state) {
        clock.start();
        const std::optional<QJsonObject> order = QCoro::waitFor(fetchOrder(orderId));
        const qint64 fetched = clock.nsecsElapsed();
        if (!order || order->value(u"lines").toArray().isEmpty()) {
            state.SkipWithError("the order was not fetched");
            break;
        }
        // The screen takes the fetched order as the app's taps make it: from the box, when told.
        QCoro::waitFor(page->model()->refetchOrderData(true));
        QCoreApplication::processEvents();
        page->render(&frame);
        fetchMs += double(fetched) / 1e6;
        drawMs += double(clock.nsecsElapsed() - fetched) / 1e6;
        ++runs;
    }
    if (runs > 0) {
        state.counters["fetch_parse_ms"] = fetchMs / runs;
        state.counters["rebuild_draw_ms"] = drawMs / runs;
    }
    page.reset(); // it leaves the cart box as it closes
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_OrderScreen_Order500FetchedAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_OrderScreen_Phone500FetchedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=OrderScreen)");
        return;
    }
    Store store;
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, QStringLiteral("A920"))) {
        state.SkipWithError(why->c_str());
        return;
    }

    waitForTask(createOrder());
    const QString id = currentOrderId();
    QJsonArray lines;
    for (int i = 0; i < 500; ++i)
        lines.append(QJsonObject{{"product", i % 2 ? "prd_soda" : "prd_juice"},
                                 {"price", i % 2 ? "prc_soda" : "prc_juice"},
                                 {"quantity", 1 + i % 3}});
    waitForTask(addLines(lines));
    if (id.isEmpty() || orderBox().get(QStringLiteral("order"))[u"lines"].toArray().size() != 500) {
        state.SkipWithError("the 500-line order could not be made");
        return;
    }

    phone::OrderPage page;
    page.resize(720, 1280);
    page.show();
    QPixmap frame(page.size());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        waitForTask(fetchOrder(id));
        waitForTask(page.model()->refetchOrderData(true));
        page.render(&frame);
    }
}
BENCHMARK(BM_OrderScreen_Phone500FetchedAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

} // namespace
