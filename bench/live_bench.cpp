// The live screen and the home screen (goals: a load applied and drawn within 50 ms, the preparation
// switch within 16 ms, the large dashboard redrawn after its stores change within 50 ms):
// - 100 orders of 10 lines put lines first and parsed once (not for the spaces, which only count
//   them), then the view shown built for what is in sight and painted: the row of order cards, or
//   the 40 tables, or the 10 spaces with 30 bookings;
//   as the screen's first load, and as a reload with one order changed since the last load (the open
//   screen keeps its parses and its orders view, whose cards of unchanged orders stay);
// - the switch: the same parsed orders shown as preparation cards, built and painted;
// - the large dashboard's three stores changed (100 orders, 30 bookings, the statistics), then the
//   page painted;
// - the table drawer: a tap on an occupied table of a freshly loaded grid, its drawer's actions made
//   and the tile drawn with the drawer in its open place (goal: one 60 Hz frame, 16.7 ms).
#include "bench_support.h"

#include "core/clock.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/live/live_page_state.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/orders_content.h"
#include "ui/live/resource_tiles.h"
#include "ui/live/slide_drawer.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString iso(const QDateTime& when) { return when.toUTC().toString(Qt::ISODateWithMs); }

QJsonObject rawOrder(int i, const QDateTime& now)
{
    QJsonArray lines;
    for (int l = 0; l < 10; ++l)
        lines.append(QJsonObject{{"_id", QStringLiteral("line_%1_%2").arg(i).arg(l)},
                                 {"type", "product"},
                                 {"quantity", 1 + l % 3},
                                 {"amount_charged", 350 + l * 10},
                                 {"pos_is_printed", l % 2 == 0},
                                 {"pos_waiting_preparation", l % 4 == 1},
                                 {"product", QJsonObject{{"_id", QStringLiteral("prd_%1").arg(l)},
                                                         {"name", QStringLiteral("Produit %1").arg(l)},
                                                         {"pos_is_printable", true}}}});
    return QJsonObject{
        {"_id", QStringLiteral("ord_%1").arg(i, 4, 10, QLatin1Char('0'))},
        {"reference", QStringLiteral("C%1").arg(1000 + i)},
        {"status", "pending"},
        {"created_on", iso(now.addSecs(-60 * i))},
        {"play_date", iso(now.addSecs(-60 * i))},
        {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Client"}}}}}}},
        {"amount_charged", 4200},
        {"missingPayment", i % 3 == 0 ? 1200 : 0},
        {"leftToPay", i % 3 == 0 ? 1200 : 0},
        {"leftToPayFormatted", "12,00 €"},
        {"seats", 2 + i % 4},
        {"room_players", i % 2 == 0 ? 4 : 0},
        {"totalLines", 10},
        {"resources_used", QJsonArray{QJsonObject{{"resource", QStringLiteral("table_%1").arg(i % 40)}}}},
        {"lines", lines}};
}

struct Day
{
    QJsonArray rawOrders;
    QJsonArray tables;
    QJsonArray spaces;
    QJsonArray bookings;
};

Day makeDay(const QDateTime& now)
{
    Day day;
    for (int i = 0; i < 100; ++i)
        day.rawOrders.append(rawOrder(i, now));
    for (int t = 0; t < 40; ++t)
        day.tables.append(QJsonObject{{"_id", QStringLiteral("table_%1").arg(t)},
                                      {"type", "table"},
                                      {"name", QStringLiteral("Table %1").arg(t + 1)},
                                      {"color", "#22C55E"},
                                      {"maximum_seats", 6}});
    for (int s = 0; s < 10; ++s)
        day.spaces.append(QJsonObject{{"_id", QStringLiteral("space_%1").arg(s)},
                                      {"type", "physical-space"},
                                      {"name", QStringLiteral("Espace %1").arg(s + 1)},
                                      {"color", "#6366F1"}});
    for (int b = 0; b < 30; ++b)
        day.bookings.append(QJsonObject{
            {"_id", QStringLiteral("bk_%1").arg(b)},
            {"start", iso(now.addSecs(3600 * (b % 3 - 1)))},
            {"end", iso(now.addSecs(3600 * (b % 3 - 1) + 3000))},
            {"room", QJsonObject{{"name", "Salle"},
                                 {"resources_needed",
                                  QJsonArray{QJsonObject{{"resource", QStringLiteral("space_%1").arg(b % 10)}}}}}},
            {"order",
             QJsonObject{{"_id", QStringLiteral("ord_%1").arg(b, 4, 10, QLatin1Char('0'))}, {"status", "pending"}}}});
    return day;
}

// Builds the cards in sight of a view made by one of the live views' makers, and paints it.
void drawView(QWidget* view, QPixmap& canvas)
{
    view->resize(canvas.size());
    if (auto* grid = qobject_cast<CardGridView*>(view)) {
        view->show();
        grid->updateCards();
    }
    view->render(&canvas);
    delete view;
}

// The widget work of one load: cards made (each polished once when first shown), polishes, style
// changes and paints, counted by an application-wide filter while it lives.
class LoadWork final : public QObject
{
public:
    LoadWork() { qApp->installEventFilter(this); }
    ~LoadWork() override { qApp->removeEventFilter(this); }
    int cards = 0;
    int polishes = 0;
    int styleChanges = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Polish) {
            ++polishes;
            if (watched->inherits("LiveCard") || watched->inherits("TableResourceCard")
                || watched->inherits("PhysicalSpaceResourceCard"))
                ++cards;
        } else if (event->type() == QEvent::StyleChange) {
            ++styleChanges;
        } else if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

void BM_Live_LoadAppliedAndDrawn(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    const QDateTime now = appclock::now();
    const Day day = makeDay(now);
    QPixmap canvas(1280, 700);
    // A load applies everything and draws the one view shown: 0 the orders, 1 the tables, 2 the spaces.
    const int view = int(state.range(0));
    const QString context = view == 0 ? live_views::orders : view == 1 ? live_views::tables : live_views::spaces;
    // 0: the screen's first load, every order parsed. 1: a reload after an order event, as the open
    // screen does it: its parses of the last load kept, and one order in sight changed since then
    // (what is left to pay), so one order is parsed again.
    const bool reload = state.range(1) == 1;
    LiveOrderParses parses;
    KeptOrdersContent kept;
    QJsonArray raw = day.rawOrders;
    // The screen the kept view lives in, shown once: the view is hidden while a load runs and shown
    // again when it ends, as the screen does.
    QWidget screen;
    screen.resize(canvas.size());
    const auto drawKept = [&](const QJsonArray& orders) {
        QWidget* content = kept.show(orders, false);
        if (content->parentWidget() != &screen) {
            content->setParent(&screen);
            content->resize(canvas.size());
            screen.show();
        }
        content->show();
        kept.view()->updateCards();
        content->render(&canvas);
        // The app's loop deletes the cards let go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return content;
    };
    if (reload && LivePageState::showsOrders(context)) {
        const QJsonArray orders = parses.parse(LivePageState::withLinesFirst(raw));
        if (view == 0)
            drawKept(orders);
    }
    int round = 0;
    // An order event: one order in sight changes what is left to pay.
    const auto changeOne = [&] {
        const int changed = round % 5;
        QJsonObject order = raw.at(changed).toObject();
        const bool paid = order.value("leftToPay").toInt() == 0;
        order.insert("leftToPay", paid ? 1200 : 0);
        order.insert("missingPayment", paid ? 1200 : 0);
        raw.replace(changed, order);
        ++round;
    };
    // One load applied and drawn; the orders parsed, or an error.
    const auto loadAndDraw = [&](int& parsed) -> const char* {
        // As the load does: the display lines only for a view that shows the orders.
        const QJsonArray lined = LivePageState::withLinesFirst(raw);
        const bool parse = LivePageState::showsOrders(context);
        const QJsonArray orders = !parse ? lined : reload ? parses.parse(lined) : LivePageState::parsedOrders(lined);
        parsed = !parse ? 0 : reload ? parses.parsedLast() : int(lined.size());
        if (reload && parse && parsed != 1)
            return "a reload parsed other than the changed order";
        if (view == 0 && reload) {
            // The open screen's orders view, kept from the last load: hidden while the load ran, brought
            // to the new orders in place and shown again.
            CardGridView* shown = kept.view();
            const QWidget* before = shown->cardAt((round - 1) % 5);
            shown->hide();
            if (drawKept(orders) != shown || shown->cardAt((round - 1) % 5) == before)
                return "the reload did not keep the orders view, or kept the changed order's card";
        } else if (view == 0)
            drawView(makeOrdersContent(orders, false), canvas);
        else if (view == 1)
            drawView(makeTableResourceContent(day.tables, orders, 7), canvas);
        else
            drawView(makePhysicalSpaceResourceContent(day.spaces, day.bookings), canvas);
        return nullptr;
    };
    {
        // One load untimed, its work counted.
        if (reload)
            changeOne();
        LoadWork work;
        int parsed = 0;
        if (const char* error = loadAndDraw(parsed)) {
            state.SkipWithError(error);
            return;
        }
        state.counters["parsed"] = parsed;
        state.counters["cards_made"] = work.cards;
        state.counters["polishes"] = work.polishes;
        state.counters["style_changes"] = work.styleChanges;
        state.counters["paints"] = work.paints;
    }
    for (auto _ : state) {
        if (reload) {
            state.PauseTiming();
            changeOne();
            state.ResumeTiming();
        }
        int parsed = 0;
        if (const char* error = loadAndDraw(parsed)) {
            state.SkipWithError(error);
            break;
        }
        benchmark::DoNotOptimize(canvas);
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_Live_LoadAppliedAndDrawn)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_Live_PreparationSwitch(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    const QJsonArray orders =
        LivePageState::parsedOrders(LivePageState::withLinesFirst(makeDay(appclock::now()).rawOrders));
    QPixmap canvas(1280, 700);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        drawView(makeOrdersContent(orders, on), canvas);
        benchmark::DoNotOptimize(canvas);
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_Live_PreparationSwitch)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Dashboard_LargeRedrawAfterStores(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    configBox().put("MODEL", "E800");
    const QDateTime now = appclock::now();
    const Day day = makeDay(now);
    large::DashboardPage page;
    page.resize(1280, 800);
    page.show();
    // The page's own first load has nowhere to go; its end puts the columns up.
    for (int i = 0; i < 50 && !QCoreApplication::closingDown(); ++i)
        QCoreApplication::processEvents();
    QPixmap canvas(page.size());
    const QJsonObject orders{{"orders", day.rawOrders}};
    const QJsonObject bookings{{"bookings", day.bookings}};
    int round = 0;
    for (auto _ : state) {
        ++round;
        ordersModel().apply(orders);
        bookingsModel().apply(bookings, now.addSecs(round % 2));
        statisticsModel().apply(QJsonObject{{"nbPeriodBookings", 30 + round % 2},
                                            {"nbPeriodPlayers", 120},
                                            {"periodFillRate", 37.5},
                                            {"amountPeriodOrders", 4200.5}});
        page.render(&canvas);
        benchmark::DoNotOptimize(canvas);
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_Dashboard_LargeRedrawAfterStores)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Live_TableDrawerOpened(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    const Day day = makeDay(appclock::now());
    const QJsonArray orders = LivePageState::parsedOrders(LivePageState::withLinesFirst(day.rawOrders));
    QPixmap canvas(1280, 700);
    int table = 0;
    for (auto _ : state) {
        // A grid as a load leaves it (its drawers not made yet), outside the timing.
        state.PauseTiming();
        auto* view = qobject_cast<CardGridView*>(makeTableResourceContent(day.tables, orders, 7));
        view->resize(canvas.size());
        view->show();
        view->updateCards();
        view->render(&canvas);
        auto* tile = view->findChild<TableResourceCard*>(QStringLiteral("tableTile_table_%1").arg(table));
        table = (table + 1) % 14; // the two rows in sight
        if (!tile || tile->isFree()) {
            state.SkipWithError("no occupied table in sight");
            delete view;
            break;
        }
        state.ResumeTiming();
        tile->click();
        // The slide's last frame: the drawer in its open place, drawn over the tile.
        if (auto* slide = tile->drawer()->findChild<QPropertyAnimation*>())
            slide->setCurrentTime(slide->duration());
        tile->render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        const bool open = tile->drawer()->isOpen();
        delete view;
        state.ResumeTiming();
        if (!open) {
            state.SkipWithError("the drawer did not open");
            break;
        }
    }
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_Live_TableDrawerOpened)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace
