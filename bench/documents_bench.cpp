// The order documents. Goals: the proof's "lines" step of a 500-line order (every unit made, priced
// and the list drawn) within 50 ms; a tick to its row redrawn within 16 ms; a ten-page PDF from the
// loopback back-end to its first page painted within 150 ms.
#include "bench_support.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/documents/order_proof.h"
#include "ui/documents/server_pdf_pane.h"
#include "ui/split/lines_tool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPixmap>
#include <QTemporaryDir>

#include <memory>

#include <benchmark/benchmark.h>

#ifdef POS_BENCH_HAS_BACKEND
#include "loopback.h"
#endif

namespace {

// 500 lines of 1 to 3 units, a tenth of them booking groups of two sub-lines, a third discounted.
QJsonObject bigOrder()
{
    QJsonArray lines;
    QJsonArray discountLines;
    for (int i = 0; i < 500; ++i) {
        const QString id = QStringLiteral("line_%1").arg(i);
        QJsonObject line{
            {"_id", id},
            {"quantity", 1 + i % 3},
            {"unit_amount_charged", 300 + i},
            {"amount_charged", (1 + i % 3) * (300 + i)},
            {"price", QJsonObject{{"amount_charged", 300 + i}}},
            {"product",
             QJsonObject{{"_id", QStringLiteral("prd_%1").arg(i)}, {"name", QStringLiteral("Produit %1").arg(i)}}},
            {"unit_taxes", QJsonArray{QJsonObject{{"amount", 300 + i}, {"amount_tax", 27}, {"tax_percent", 10}}}}};
        if (i % 10 == 9) {
            QJsonArray subs;
            for (int s = 0; s < 2; ++s)
                subs.append(QJsonObject{{"_id", id + QStringLiteral("_%1").arg(s)},
                                        {"quantity", 2},
                                        {"price", QJsonObject{{"amount_charged", 1500}}}});
            line.insert("sub_lines", subs);
        }
        if (i % 3 == 0)
            discountLines.append(
                QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", id}, {"unit_amount_charged", 25}}}}});
        lines.append(line);
    }
    return QJsonObject{{"_id", "ord_big"}, {"lines", lines}, {"discount_lines", discountLines}};
}

// The "lines" step: the state built over the order (units, prices) and its unit list drawn.
void BM_Documents_ProofLinesStep500(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=Documents)");
        return;
    }
    const QJsonObject order = bigOrder();
    QPixmap frame(640, 640);
    qint64 units = 0;
    for (auto _ : state) {
        auto proofState = std::make_unique<OrderProofState>(order);
        proofState->chooseLines();
        auto list = std::make_unique<LineUnitList>(proofState.get());
        list->resize(frame.size());
        list->render(&frame);
        units = proofState->rowCount();
        state.PauseTiming();
        list.reset();
        proofState.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["units"] = double(units);
}
BENCHMARK(BM_Documents_ProofLinesStep500)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A tap on a unit row to the row drawn again.
void BM_Documents_ProofTickRedrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=Documents)");
        return;
    }
    OrderProofState proofState(bigOrder());
    proofState.chooseLines();
    LineUnitList list(&proofState);
    list.resize(640, 640);
    list.show();
    QCoreApplication::processEvents();
    QPixmap frame(list.viewport()->size());
    const QPoint tap = list.visualRect(list.model()->index(0, 0)).center();
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, tap, list.viewport()->mapToGlobal(tap), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, tap, list.viewport()->mapToGlobal(tap), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.viewport(), &release);
        list.viewport()->render(&frame);
    }
    state.counters["ticked"] = double(proofState.tickedCount());
}
BENCHMARK(BM_Documents_ProofTickRedrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef POS_BENCH_HAS_BACKEND
// An invoice of a long order (ten pages) from the loopback back-end into the pane, its first page
// drawn at the pane's width.
void BM_Documents_TenPagePdfToFirstPage(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application (run with --benchmark_filter=Documents)");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());
    BackendProcess backend;
    if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
        state.SkipWithError(why->c_str());
        return;
    }
    const QString orderId = makeMixedOrder(backend, 520);
    const std::optional<QJsonValue> made = waitForTask(
        baseApi().post(apiPath({QStringLiteral("orders"), orderId, QStringLiteral("invoice")}), QJsonObject()));
    const QString invoiceId = made ? (*made)[u"invoice"][u"_id"].toString() : QString();
    if (invoiceId.isEmpty()) {
        state.SkipWithError("no invoice was made");
        return;
    }
    ServerPdfPane pane;
    pane.resize(800, 1000);
    pane.show();
    QPixmap frame(800, 1000);
    int pages = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&pane, &ServerPdfPane::loaded, &loop, &QEventLoop::quit);
        pane.setDocument(QStringLiteral("invoices"), invoiceId);
        if (pane.state() == ServerPdfPane::State::Loading)
            loop.exec();
        if (pane.state() != ServerPdfPane::State::Shown) {
            state.SkipWithError("the document did not show");
            break;
        }
        const QSizeF pageSize = pane.document()->pagePointSize(0);
        const QSize size(frame.width(), int(frame.width() * pageSize.height() / pageSize.width()));
        const QImage first = pane.document()->render(0, size);
        QPainter painter(&frame);
        painter.drawImage(0, 0, first);
        pages = pane.document()->pageCount();
    }
    state.counters["pages"] = double(pages);
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_Documents_TenPagePdfToFirstPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

} // namespace
