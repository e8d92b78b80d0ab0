// The card-terminal road's reconciliation: a terminal result stored in the nepting box until the
// large payment page of a 500-line order is drawn again with the payment updated (goal: 50 ms above
// the back-end's own time). The counters split the time: `settle_ms` is the stored result read and
// reconciled plus its two requests (the payment's update and the order's fetch over loopback HTTP to
// the demo back-end, the answer parsed and stored), `redraw_ms` the update event reaching the page, its
// rebuild and paint, and `fetch_ms` one fetch of the same order on its own (transport, back-end and
// parse), for reading how much of `settle_ms` is the server's.
#ifdef POS_BENCH_HAS_BACKEND

#include "bench_support.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/payment/payment_entry.h"
#include "loopback.h"
#include "support/backend_process.h"
#include "ui/payment/order_payment_page.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_TerminalRoad_StoredResultToRedrawnPage(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=TerminalRoad)");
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
    const std::optional<QJsonObject> order = QCoro::waitFor(fetchOrder(orderId));
    if (!order || order->value(u"lines").toArray().size() != 500) {
        state.SkipWithError("the 500-line order could not be made");
        return;
    }

    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    page->resize(1280, 800);
    page->show();
    QPixmap frame(page->size());
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    double settleMs = 0;
    double redrawMs = 0;
    double fetchMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QJsonObject pending{{"mode", "credit-card"}, {"amount", "1.0"},       {"on_site", true},
                            {"status", "pending"},   {"provider", "nepting"}, {"balance", "credit"}};
        const std::optional<QJsonValue> added = QCoro::waitFor(addPaymentToOrder(pending, false));
        const QString paymentId = added ? getInString(*added, u"payment._id") : QString();
        if (paymentId.isEmpty()) {
            state.SkipWithError("the pending payment was not recorded");
            break;
        }
        QJsonObject data = pending;
        data.insert(QStringLiteral("_id"), paymentId);
        neptingBox().put(QStringLiteral("last_transaction_data"), data);
        neptingBox().put(QStringLiteral("last_transaction"), QJsonObject{{"MERCHANT_TRANS_ID", paymentId},
                                                                         {"MERCHANT_PRIVATE_DATA", paymentId},
                                                                         {"GLOBAL_STATUS", "1"},
                                                                         {"POS_FINAL_AMOUNT", "100"}});
        QCoreApplication::processEvents();
        state.ResumeTiming();

        clock.start();
        const std::optional<QJsonValue> answer = QCoro::waitFor(applyStoredTerminalResult());
        const qint64 settled = clock.nsecsElapsed();
        QCoreApplication::processEvents(); // the update event reaches the page, which rebuilds
        page->render(&frame);
        const qint64 total = clock.nsecsElapsed();
        if (!answer || !answer->toObject().value(u"success").toBool()) {
            state.SkipWithError("the payment was not updated");
            break;
        }
        // One fetch on its own, outside the timed region: the server's share of the settle step.
        state.PauseTiming();
        clock.start();
        QCoro::waitFor(fetchOrder(orderId));
        fetchMs += double(clock.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        settleMs += double(settled) / 1e6;
        redrawMs += double(total - settled) / 1e6;
        ++runs;
    }
    if (runs > 0) {
        state.counters["settle_ms"] = settleMs / runs;
        state.counters["redraw_ms"] = redrawMs / runs;
        state.counters["fetch_ms"] = fetchMs / runs;
    }
    page.reset();
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_TerminalRoad_StoredResultToRedrawnPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

} // namespace

#endif
