// Pay by lines on a big order: 500 lines of 4 units (2,000 unit rows), a third of them with a line
// discount and a few units paid. Goals: the tool opened (split, paid lines parsed, unit rows priced)
// and drawn under 50 ms; a tick to the redrawn row and total under 16 ms. The model's part and the
// whole view are measured apart, so a slow run says which side grew.
#include "bench_support.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/split/lines_model.h"
#include "ui/split/free_amount.h"
#include "ui/split/lines_tool.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

namespace {

struct BigOrder
{
    QJsonObject order;
    QJsonArray payments;

    BigOrder()
    {
        QJsonArray lines;
        QJsonArray discounts;
        QJsonArray discountLines;
        for (int i = 0; i < 500; ++i) {
            const QString id = QStringLiteral("line_%1").arg(i);
            QJsonObject line{
                {"_id", id},
                {"group_uuid", QStringLiteral("grp_%1").arg(i)},
                {"quantity", 4},
                {"amount_charged", 4 * (300 + i)},
                {"price", QJsonObject{{"_id", QStringLiteral("prc_%1").arg(i)}, {"amount_charged", 300 + i}}},
                {"product", QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)}}}};
            if (i % 10 == 9) {
                // A room slot: two sub-lines of two players each.
                QJsonArray subs;
                for (int s = 0; s < 2; ++s)
                    subs.append(QJsonObject{{"_id", id + QStringLiteral("_%1").arg(s)},
                                            {"quantity", 2},
                                            {"price", QJsonObject{{"amount_charged", 1500}}},
                                            {"booking", QJsonObject{{"_id", QStringLiteral("bk_%1").arg(i)}}}});
                line.insert("sub_lines", subs);
            }
            lines.append(line);
            if (i % 3 == 0) {
                discounts.append(QJsonObject{{"discount_line", id}, {"amount_charged", -100}});
                discountLines.append(
                    QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", id}, {"unit_amount_charged", 25}}}}});
            }
        }
        order = QJsonObject{{"lines", lines}, {"lines_discount", discounts}, {"discount_lines", discountLines}};
        for (int i = 0; i < 50; ++i)
            payments.append(QJsonObject{
                {"status", i % 5 == 0 ? "failed" : "captured"},
                {"origin_paid_lines",
                 QJsonArray{QJsonObject{{"line", QStringLiteral("line_%1").arg(i * 7)}, {"quantity", 2}}}}});
    }
};

const BigOrder& bigOrder()
{
    static const BigOrder order;
    return order;
}

// Split, paid quantities, unit rows and each row's price: what the tool does when it opens.
void BM_PayByLinesBuild(benchmark::State& state)
{
    ensureApplication();
    const BigOrder& big = bigOrder();
    const QJsonArray linesDiscount = big.order["lines_discount"].toArray();
    const QJsonArray discountLines = big.order["discount_lines"].toArray();
    qint64 rows = 0;
    for (auto _ : state) {
        const QJsonArray split = pay_lines::splitOrderLines(big.order);
        const pay_lines::PaidLines paid = pay_lines::parsePaidLines(big.payments);
        const QJsonArray unitRows = pay_lines::parseOrderLines(split, paid);
        const pay_lines::DiscountIndex discounts(linesDiscount, discountLines);
        qint64 sum = 0;
        for (const QJsonValue& row : unitRows)
            sum += discounts.priceCharged(row.toObject());
        benchmark::DoNotOptimize(sum);
        rows = unitRows.size();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PayByLinesBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One tick on the open tool to its new total and button text.
void BM_PayByLinesTick(benchmark::State& state)
{
    ensureApplication();
    QTemporaryDir dir;
    openStoreIn(dir.path());
    orderBox().put("order", bigOrder().order);
    paymentBox().put("list", bigOrder().payments);
    {
        LinesModel model;
        int row = 0;
        for (auto _ : state) {
            model.toggle(row);
            benchmark::DoNotOptimize(model.buttonText());
            row = (row + 1) % model.rowCount();
        }
        state.counters["rows"] = double(model.rowCount());
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_PayByLinesTick)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The boxes of the big order in a store of the benchmark's own.
struct BigOrderStore
{
    QTemporaryDir dir;
    BigOrderStore()
    {
        openStoreIn(dir.path());
        orderBox().put("order", bigOrder().order);
        paymentBox().put("list", bigOrder().payments);
    }
    ~BigOrderStore() { BoxStore::instance().shutdown(); }
};

// The tool opened on the big order and drawn in full: what staff wait for after choosing it.
void BM_PayByLinesView_OpenedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=PayByLinesView)");
        return;
    }
    BigOrderStore store;
    QPixmap frame(640, 900);
    for (auto _ : state) {
        auto tool = std::make_unique<Lines>();
        tool->resize(frame.size());
        tool->render(&frame);
        state.PauseTiming();
        tool.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PayByLinesView_OpenedAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A tap on a unit row to the list and the validate button drawn again with the new total.
void BM_PayByLinesView_TickRedrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=PayByLinesView)");
        return;
    }
    BigOrderStore store;
    Lines tool;
    tool.resize(640, 900);
    tool.show();
    QCoreApplication::processEvents();
    auto* list = tool.findChild<QListView*>("lineUnits");
    auto* button = tool.findChild<ButtonValidateAmount*>("buttonValidateAmount");
    QPixmap listFrame(list->viewport()->size());
    QPixmap buttonFrame(button->size());
    const QPoint tap = list->visualRect(list->model()->index(0, 0)).center();
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, tap, list->viewport()->mapToGlobal(tap), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, tap, list->viewport()->mapToGlobal(tap), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &release);
        list->viewport()->render(&listFrame);
        button->render(&buttonFrame);
    }
    state.counters["total"] = double(tool.model()->totalAmount());
}
BENCHMARK(BM_PayByLinesView_TickRedrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
