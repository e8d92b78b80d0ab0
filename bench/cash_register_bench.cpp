// The cash register's screens, offscreen:
// - 2,000 movements from the server's answer (bytes) to the drawn movements grid (goal: 50 ms);
// - the close of day's 1,000 payments and 300 orders from the answer to both tabs drawn, with the
//   tiles worked out (goal: 50 ms);
// - one key of the cash counting keyboard to the amount drawn again (goal: one 60 Hz frame, 16 ms);
// - the check opened from the actions page of a location loaded from the demo back-end on loopback:
//   the tap on its button to the dialog with a row per mode drawn over the page (no request in it;
//   goal: one 60 Hz frame, 16.7 ms).
#include "bench_support.h"
#include "loopback.h"

#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/cash_register/cash_rules.h"
#include "ui/cash_register/cash_tables.h"
#include "ui/cash_register/detail_cash_keyboard.h"
#include "ui/cash_register/dialog_amounts.h"
#include "ui/cash_register/dialog_amounts_details.h"
#include "ui/cash_register/payment_location_actions_page.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMainWindow>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

namespace {

using namespace Qt::StringLiterals;

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        configBox().put("MODEL", "E800");
        paymentModesBox().put("list", QJsonArray{QJsonObject{{"reference", "cash"}, {"name", "Espèces"}},
                                                 QJsonObject{{"reference", "credit-card"}, {"name", "Carte"}},
                                                 QJsonObject{{"reference", "check"}, {"name", "Chèque"}}});
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

const char* const kModes[] = {"cash", "credit-card", "check"};

QString instant(int i)
{
    return QDateTime(QDate(2026, 12, 15), QTime(8, 0).addSecs(i * 17), Qt::UTC).toString(Qt::ISODateWithMs);
}

QByteArray movementsAnswer(int count)
{
    QJsonArray movements;
    for (int i = 0; i < count; ++i) {
        QJsonObject m{
            {"_id", QStringLiteral("mv_%1").arg(i)},
            {"created_on", instant(i)},
            {"amount", i % 5 == 0 ? -(300 + i) : 1200 + i},
            {"type", i % 5 == 0 ? "out" : "in"},
            {"payment_mode", kModes[i % 3]},
            {"description", i % 7 == 0 ? "Dépôt au coffre" : ""},
            {"request_account", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Claire Martin"}}}}}}}};
        if (i % 5 == 0)
            m.insert("payment_storage_location_to", QJsonObject{{"_id", "psl_safe"}, {"name", "Coffre"}});
        else
            m.insert("order", QJsonObject{{"_id", QStringLiteral("ord_%1").arg(i)},
                                          {"reference", QStringLiteral("C%1").arg(1000 + i)}});
        if (i % 4 == 1)
            m.insert("payment",
                     QJsonObject{{"amount", 1200 + i}, {"metadata", QJsonObject{{"amount_received", "2000"}}}});
        movements.append(m);
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"movements", movements}}).toJson(QJsonDocument::Compact);
}

QByteArray dayAnswer(int payments, int orders)
{
    QJsonArray p;
    for (int i = 0; i < payments; ++i)
        p.append(
            QJsonObject{{"_id", QStringLiteral("pay_%1").arg(i)},
                        {"mode", kModes[i % 3]},
                        {"amount", 500 + i},
                        {"balance", i % 25 == 0 ? "debit" : "credit"},
                        {"status", "captured"},
                        {"charged_on", instant(i)},
                        {"order", QJsonObject{{"reference", QStringLiteral("C%1").arg(1000 + i % orders)}}},
                        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Client"}}}}}}}});
    QJsonArray o;
    for (int i = 0; i < orders; ++i)
        o.append(QJsonObject{{"_id", QStringLiteral("ord_%1").arg(i)},
                             {"reference", QStringLiteral("C%1").arg(1000 + i)},
                             {"date", instant(i)},
                             {"play_date", instant(i + 40)},
                             {"customer", QJsonObject{{"is_company", i % 3 == 0}}},
                             {"amount_charged", 2500 + i},
                             {"status", "completed"}});
    return QJsonDocument(QJsonObject{{"success", true}, {"payments", p}, {"orders", o}}).toJson(QJsonDocument::Compact);
}

void BM_CashRegister_2000MovementsToDrawnGrid(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    const QByteArray answer = movementsAnswer(2000);
    PaymentStorageMovements model;
    QTableView* grid = cashGrid(u"bench"_s, &model);
    grid->resize(1240, 520); // the grid's share of the large page
    QPixmap canvas(grid->size());
    for (auto _ : state) {
        const QJsonArray movements = QJsonDocument::fromJson(answer).object().value("movements").toArray();
        model.list()->setRecords(movements);
        grid->render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        model.list()->clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = 2000;
    delete grid;
}
BENCHMARK(BM_CashRegister_2000MovementsToDrawnGrid)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_CashRegister_CloseDay1000PaymentsAnd300OrdersToDrawnTabs(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    const QByteArray answer = dayAnswer(1000, 300);
    close_day::Payments payments;
    close_day::Orders orders;
    QStackedWidget tabs; // the page's two tabs
    tabs.addWidget(cashGrid(u"payments"_s, &payments, 48));
    tabs.addWidget(cashGrid(u"orders"_s, &orders, 48));
    tabs.resize(1240, 460);
    QPixmap canvas(tabs.size());
    qint64 tiles = 0;
    for (auto _ : state) {
        const QJsonObject day = QJsonDocument::fromJson(answer).object();
        const QJsonArray p = day.value("payments").toArray();
        payments.list()->setRecords(p);
        orders.list()->setRecords(day.value("orders").toArray());
        tiles += qint64(cash::dayTiles(p).size());
        tabs.setCurrentIndex(0);
        tabs.render(&canvas);
        tabs.setCurrentIndex(1);
        tabs.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        payments.list()->clear();
        orders.list()->clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(tiles);
}
BENCHMARK(BM_CashRegister_CloseDay1000PaymentsAnd300OrdersToDrawnTabs)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_CashRegister_CountingKeyToRedrawnAmount(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    cash::VerificationEntry entry;
    entry.mode = u"cash"_s;
    entry.amount = 18240;
    DialogPaymentStorageLocationAmountsDetails dialog(entry);
    dialog.resize(900, 620);
    QPixmap canvas(dialog.size());
    dialog.render(&canvas);
    QPushButton* plus = dialog.cashKeyboard()->findChild<QPushButton*>(u"cashPlus_200"_s);
    for (auto _ : state) {
        plus->click();
        dialog.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
}
BENCHMARK(BM_CashRegister_CountingKeyToRedrawnAmount)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef POS_BENCH_HAS_BACKEND
// The payment location's actions page of a large till on the loopback back-end, loaded, in a window
// of the app's size: where the cash register's check is opened.
struct CheckPage
{
    Store store;
    BackendProcess backend;
    QMainWindow window;
    QPushButton* verify = nullptr;

    std::optional<std::string> open()
    {
        if (auto why = startLoopbackTill(backend, u"E800"_s))
            return why;
        const QJsonValue data = backend.getJson(u"/__test/state"_s)[u"data"];
        const QJsonArray locations = data[u"storageLocations"].toArray();
        configBox().put("paymentStorageLocations", locations);
        configBox().put("paymentStorageLocation", locations[0]);
        paymentModesBox().put("list", data[u"paymentModes"]);
        auto* page = new SettingsPaymentLocationActionsPage;
        window.setCentralWidget(page);
        window.resize(1280, 800);
        window.show();
        waitUntil([&] { return page->model()->view() == cash::PaymentLocationActions::View::Ready; });
        verify = page->findChild<QPushButton*>(u"verifyStorageLocationButton"_s);
        if (!verify)
            return "the location did not load";
        return std::nullopt;
    }
};

void BM_CashRegister_CheckOpenedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    CheckPage till;
    if (auto why = till.open()) {
        state.SkipWithError(why->c_str());
        return;
    }
    QMainWindow& window = till.window;
    QPixmap canvas(window.size());
    window.render(&canvas);
    size_t rows = 0;
    for (auto _ : state) {
        till.verify->click();
        auto* dialog = window.findChild<DialogPaymentStorageLocationAmounts*>();
        if (!dialog) {
            state.SkipWithError("the check did not open");
            break;
        }
        // The frame, once: the window's own paint of it is left to the untimed part below.
        window.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        rows = dialog->entries().size();
        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    till.backend.stop();
}
BENCHMARK(BM_CashRegister_CheckOpenedAndDrawn)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// At the open check, a mode's row tapped: its counting dialog opens over the check, over the blurred
// page, and the window is drawn.
void BM_CashRegister_CheckRowToDrawnCounting(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    CheckPage till;
    if (auto why = till.open()) {
        state.SkipWithError(why->c_str());
        return;
    }
    QMainWindow& window = till.window;
    till.verify->click();
    auto* check = window.findChild<DialogPaymentStorageLocationAmounts*>();
    QPushButton* row = nullptr;
    if (check)
        for (QPushButton* b : check->findChildren<QPushButton*>())
            if (b->objectName().startsWith(u"amountRow_"_s) && b->isEnabled())
                row = b;
    if (!row) {
        state.SkipWithError("the check has no row to count");
        return;
    }
    // The check as the cashier sees it before the tap.
    QPixmap canvas(window.size());
    window.render(&canvas);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        row->click();
        QCoreApplication::processEvents();
        auto* counting = window.findChild<DialogPaymentStorageLocationAmountsDetails*>();
        if (!counting) {
            state.SkipWithError("the counting dialog did not open");
            break;
        }
        window.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        counting->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    check->reject();
    till.backend.stop();
}
BENCHMARK(BM_CashRegister_CheckRowToDrawnCounting)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
#endif

} // namespace
