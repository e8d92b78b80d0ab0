// The payment page's hot paths, offscreen, in the large layout:
// - an order of 500 lines with 200 payments: the page built and drawn (goal: 50 ms);
// - a payment event: the page rebuilt and drawn (goal: one 60 Hz frame, 16 ms);
// - a keypad key of the mode panel until the amount bar is drawn again (goal: 16 ms).
#include "bench_support.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_page_model.h"
#include "ui/payment/order_payment_page.h"
#include "ui/payment/payment_mode_panel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPushButton>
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
        configBox().put("MODEL", "E800");
        paymentModesBox().put("list",
                              QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}, {"pos_allowed", true}},
                                         QJsonObject{{"reference", "check"},
                                                     {"name", "Chèque"},
                                                     {"pos_allowed", true},
                                                     {"modeReferenceEnabled", true}}});
        QJsonArray lines;
        for (int i = 0; i < 500; ++i)
            lines.append(
                QJsonObject{{"_id", QStringLiteral("line_%1").arg(i)}, {"quantity", 1}, {"amount_charged", 250}});
        orderBox().put("order", QJsonObject{{"_id", "ord_bench"}, {"reference", "C-1"}, {"lines", lines}});
        orderBox().put("id", "ord_bench");
        QJsonArray payments;
        for (int i = 0; i < 200; ++i)
            payments.append(QJsonObject{{"_id", QStringLiteral("pay_%1").arg(i)},
                                        {"mode", i % 2 ? "cash" : "check"},
                                        {"status", i % 7 ? "captured" : "failed"},
                                        {"balance", "credit"},
                                        {"amount_formatted", formatCents(500)},
                                        {"date", "2026-12-14T09:30:00.000Z"}});
        paymentBox().put("list", payments);
        paymentBox().put("alreadyPaid", 100000);
        paymentBox().put("leftToPay", 25000);
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

void BM_PaymentPage_BuiltAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=PaymentPage)");
        return;
    }
    Store store;
    QPixmap frame(1280, 800);
    for (auto _ : state) {
        std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
        page->resize(1280, 800);
        page->render(&frame);
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaymentPage_BuiltAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PaymentPage_EventRebuild(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=PaymentPage)");
        return;
    }
    Store store;
    std::unique_ptr<QWidget> page(OrderPaymentPageController::render());
    page->resize(1280, 800);
    page->show();
    QPixmap frame(page->size());
    auto* model = static_cast<OrderPaymentPageBase*>(page.get())->model();
    for (auto _ : state) {
        // What a payment event ends in once the after-payment steps call back.
        model->refetchOrderData();
        // Widgets put into a shown page are shown on the loop's next turn: drawn before it, the page
        // would be drawn without them.
        QCoreApplication::processEvents();
        page->render(&frame);
        state.PauseTiming();
        // The app's event loop deletes the replaced widgets between two events; processEvents() outside
        // a loop does not, and the page would be drawn over hundreds of dead ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaymentPage_EventRebuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PaymentPage_KeyToAmount(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=PaymentPage)");
        return;
    }
    Store store;
    PaymentMode panel({.paymentModeSelected = QJsonObject{{"reference", "check"}, {"name", "Chèque"}}});
    panel.resize(480, 720);
    panel.show();
    QPixmap frame(panel.size());
    auto* key = panel.findChild<QPushButton*>("key_5");
    auto* clear = panel.findChild<QPushButton*>("key_C");
    for (auto _ : state) {
        key->click();
        panel.render(&frame);
        state.PauseTiming();
        clear->click();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PaymentPage_KeyToAmount)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
