// The gift-voucher dialog of an order line with 50 vouchers, offscreen, against the demo back-end on
// loopback:
// - the dialog opened and its vouchers loaded (one read per voucher, one after the other) and listed,
//   drawn at the large layout's size (goal: 300 ms);
// - another voucher selected and the dialog drawn again (goal: one 60 Hz frame, 16 ms).
#ifdef POS_BENCH_HAS_BACKEND
#include "bench_support.h"
#include "loopback.h"

#include "core/json_path.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/gift_vouchers/dialog_voucher_customize_state.h"
#include "domain/order/order_requests.h"
#include "support/backend_process.h"
#include "ui/gift_vouchers/dialog_voucher_customize.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QTemporaryDir>

#include <QCoroSignal>
#include <QCoroTask>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVouchers = 50;

// Runs the event loop until the dialog's own first load (started after its first frame) has listed
// the vouchers; false after 10 s.
bool waitLoaded(DialogVoucherCustomize& dialog)
{
    waitUntil([&] { return dialog.state()->loaded(); });
    QCoreApplication::processEvents();
    return dialog.state()->vouchers().size() == kVouchers;
}

struct Line
{
    QJsonObject order;
    QJsonObject line;
};

// A new order with one gift line of 50 vouchers, as the order screen holds it.
std::optional<Line> voucherLine()
{
    QCoro::waitFor(createOrder());
    const QJsonArray lines{QJsonObject{{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", kVouchers}}};
    QCoro::waitFor(addLines(lines));
    const QJsonObject order = orderBox().get(QStringLiteral("order")).toObject();
    for (const QJsonValue& line : order.value(u"lines").toArray())
        if (getInString(line, u"product._id") == u"prd_gift_50")
            return Line{order, line.toObject()};
    return std::nullopt;
}

void BM_VoucherDialog_Load50AndList(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=VoucherDialog)");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
        state.SkipWithError(why->c_str());
        return;
    }
    const std::optional<Line> made = voucherLine();
    if (!made) {
        state.SkipWithError("the gift line could not be made");
        return;
    }
    for (auto _ : state) {
        DialogVoucherCustomize dialog(made->order, made->line, QStringLiteral("list"));
        dialog.resize(1280, 800);
        dialog.show();
        if (!waitLoaded(dialog)) {
            state.SkipWithError("the vouchers were not all listed");
            break;
        }
        QPixmap frame(dialog.size());
        dialog.render(&frame);
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_VoucherDialog_Load50AndList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_VoucherDialog_SelectionRedrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=VoucherDialog)");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
        state.SkipWithError(why->c_str());
        return;
    }
    const std::optional<Line> made = voucherLine();
    if (!made) {
        state.SkipWithError("the gift line could not be made");
        return;
    }
    DialogVoucherCustomize dialog(made->order, made->line, QStringLiteral("list"));
    dialog.resize(1280, 800);
    dialog.show();
    const bool listed = waitLoaded(dialog);
    const QJsonArray vouchers = dialog.state()->vouchers();
    if (!listed) {
        state.SkipWithError("the vouchers were not all listed");
        return;
    }
    QPixmap frame(dialog.size());
    int next = 1;
    for (auto _ : state) {
        const QString id = getInString(vouchers.at(next), u"_id");
        next = (next + 1) % kVouchers;
        // The selection and the repaint; the display reset it starts has no native side here.
        QCoro::waitFor(dialog.state()->selectVoucher(id));
        dialog.render(&frame);
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_VoucherDialog_SelectionRedrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
#endif
