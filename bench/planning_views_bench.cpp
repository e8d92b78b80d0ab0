// The planning's departures and timeline: the departures of 40 rooms over 64 quarter-hour steps with
// 400 bookings and a planning event a room and step, built from the two answers (goal 20 ms); the
// visible part of the departures painted at scroll positions down the day (goal one frame, 16.7 ms);
// 300 bookings grouped into the timeline (and drawn, goal one frame); and the large planning page
// switched from one view to another (calendar, timeline, departures, attendance) against the demo
// back-end's large organisation (100 rooms) on loopback: the new view made, its answers waited for
// and read, and the page painted (goal: the app's part, the CPU column, within one 60 Hz frame;
// the rest is the requests' wait).
#include "bench_support.h"
#include "loopback.h"

#include "core/dates.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/planning/booking_listing.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/planning_page_model.h"
#include "domain/planning/planning_views_model.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_calendar_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_page.h"
#include "ui/planning/planning_timeline_view.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRooms = 40;
constexpr int kBookings = 400;
const QDate kDay(2026, 12, 15);

QString wall(int minutes)
{
    return QStringLiteral("2026-12-15T%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString roomId(int r) { return QStringLiteral("room_%1").arg(r); }

QJsonArray rooms()
{
    QJsonArray out;
    for (int r = 0; r < kRooms; ++r)
        out.append(QJsonObject{{"_id", roomId(r)},
                               {"name", QStringLiteral("Salle numéro %1 du bâtiment").arg(r)},
                               {"color", r % 2 ? "#0F766E" : "#7C3AED"},
                               {"premise", "prem_main"}});
    return out;
}

// One event a room and quarter hour from 8:00 to midnight.
QJsonObject planningAnswer()
{
    QJsonArray events;
    for (int r = 0; r < kRooms; ++r)
        for (int s = 0; s < 64; ++s)
            events.append(QJsonObject{{"roomId", roomId(r)},
                                      {"start", wall(8 * 60 + s * 15)},
                                      {"nbPlayers", s % 7},
                                      {"slot", QJsonObject{{"maximum_players", 8}}}});
    return QJsonObject{{"success", true}, {"eventsData", events}, {"minTime", "0.08:00:00"}, {"maxTime", "1.00:00:00"}};
}

// `count` bookings spread over the rooms and the day, several to a start.
QJsonArray bookings(int count)
{
    QJsonArray out;
    for (int b = 0; b < count; ++b) {
        const int start = 8 * 60 + (b * 7 % 64) * 15 + (b % 3) * 5;
        out.append(QJsonObject{
            {"_id", QStringLiteral("bk_%1").arg(b)},
            {"start", wall(start)},
            {"end", wall(start + 60)},
            {"room", QJsonObject{{"_id", roomId(b % kRooms)}, {"name", "Salle"}, {"color", "#1D4ED8"}}},
            {"room_players", 2 + b % 6},
            {"customer", QJsonObject{{"user", QJsonObject{{"name", QJsonObject{{"full", "Client"}}}}}}},
            {"real_orders_payments", QJsonObject{{"leftToPay", b % 4 ? 0 : 1500}, {"leftToPayFormatted", "15,00 €"}}}});
    }
    return out;
}

const QJsonObject& planning()
{
    static const QJsonObject answer = planningAnswer();
    return answer;
}

StoreSelection premiseMain() { return {{"prem_main", true}}; }

QCoro::Task<std::optional<QJsonValue>> planningFromMemory(QJsonObject) { co_return QJsonValue(planning()); }
QCoro::Task<std::optional<QJsonArray>> departuresListing(QJsonObject) { co_return bookings(kBookings); }
QCoro::Task<std::optional<QJsonArray>> timelineListing(QJsonObject) { co_return bookings(300); }

void BM_PlanningDeparturesBuild(benchmark::State& state)
{
    ensureApplication();
    const QJsonValue answer(planning());
    const QJsonArray listing = bookings(kBookings);
    const QJsonArray roomList = rooms();
    const QDateTime now(kDay, QTime(14, 5), Qt::UTC);
    int cells = 0;
    for (auto _ : state) {
        const DeparturesDay day = parseDepartures(answer, listing);
        const DepartureGrid grid = buildDepartureGrid(day, roomList, premiseMain(), {}, kDay, 15, now);
        cells = int(grid.cells.size());
        benchmark::DoNotOptimize(grid.currentStep);
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_PlanningDeparturesBuild)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

struct ViewsFixture
{
    QTemporaryDir dir;
    QImage frame{1280, 740, QImage::Format_ARGB32_Premultiplied};

    ViewsFixture()
    {
        openStoreIn(dir.path());
        roomsBox().put("list", rooms());
        setPlanningSource(planningFromMemory);
    }
};

void BM_PlanningDeparturesPaint(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=PlanningDepartures");
        return;
    }
    ViewsFixture fixture;
    setBookingListingSource(departuresListing);
    PlanningDeparturesView view(QDateTime(kDay, QTime(10, 0), parisZone()), rooms(), premiseMain(), {});
    view.resize(fixture.frame.size());
    view.show();
    while (view.loading())
        QApplication::processEvents();
    QScrollBar* down = view.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // A scroll frame: a new position down the day, then the visible part drawn.
        down->setValue(down->maximum() * (step % 9) / 8);
        view.viewport()->render(&fixture.frame);
        ++step;
    }
    state.counters["steps"] = double(view.grid().steps.size());
    state.counters["rooms"] = double(view.grid().rooms.size());
}
BENCHMARK(BM_PlanningDeparturesPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PlanningTimelineGroupAndDraw(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=PlanningTimeline");
        return;
    }
    ViewsFixture fixture;
    configBox().put("posDefaultCalendarTimelineCardByRow", 0);
    setBookingListingSource(timelineListing);
    PlanningTimelineView view(QDateTime(kDay, QTime(10, 0), parisZone()), premiseMain(), {});
    view.resize(fixture.frame.size());
    view.show();
    while (view.loading())
        QApplication::processEvents();
    const QJsonArray listing = bookings(300);
    const QDateTime now(kDay, QTime(14, 5), parisZone());
    for (auto _ : state) {
        // The answer grouped (the cards' facts made again) and the visible part drawn.
        view.applyBookings(listing, now);
        view.viewport()->render(&fixture.frame);
    }
    state.counters["groups"] = double(view.day().groups.size());
}
BENCHMARK(BM_PlanningTimelineGroupAndDraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

#ifdef POS_BENCH_HAS_BACKEND
// The planning page's body still loading its answers.
bool bodyLoading(QWidget* body)
{
    if (auto* calendar = qobject_cast<PlanningCalendarView*>(body))
        return calendar->loading();
    if (auto* timeline = qobject_cast<PlanningTimelineView*>(body))
        return timeline->loading();
    if (auto* departures = qobject_cast<PlanningDeparturesView*>(body))
        return departures->loading();
    if (auto* attendance = qobject_cast<PlanningAttendanceView*>(body))
        return attendance->loading();
    return false;
}

// Shows `view` on the page and runs the event loop until its answers are in; false after 10 s.
bool showView(large::PlanningPage& page, const QString& view)
{
    page.model()->setView(view);
    QCoreApplication::processEvents();
    const bool loaded = waitUntil([&] { return !bodyLoading(page.body()); });
    QCoreApplication::processEvents();
    return loaded;
}

const QString kViews[] = {QStringLiteral("calendar"), QStringLiteral("timeline"), QStringLiteral("departure"),
                          QStringLiteral("statistic")};

void BM_PlanningViewSwitch(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=PlanningViewSwitch");
        return;
    }
    QTemporaryDir dir;
    openStoreIn(dir.path());
    BackendProcess backend({QStringLiteral("--seed-large")});
    if (auto why = startLoopbackTill(backend, QStringLiteral("E800"))) {
        state.SkipWithError(why->c_str());
        return;
    }
    const QJsonValue data = backend.getJson(QStringLiteral("/__test/state"))[u"data"];
    premisesBox().put("list", data[u"premises"]);
    roomsBox().put("list", data[u"rooms"]);
    // The view switched to, from the calendar (or from the timeline for the calendar).
    const QString& to = kViews[state.range(0)];
    const QString& from = state.range(0) == 0 ? kViews[1] : kViews[0];
    large::PlanningPage page;
    page.resize(1280, 800);
    page.show();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        state.PauseTiming();
        const bool before = showView(page, from);
        state.ResumeTiming();
        const bool shown = showView(page, to);
        page.render(&frame);
        if (!before || !shown) {
            state.SkipWithError("a view did not load");
            break;
        }
    }
    state.SetLabel(to.toStdString());
    backend.stop();
    BoxStore::instance().shutdown();
}
BENCHMARK(BM_PlanningViewSwitch)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->MeasureProcessCPUTime();
#endif

} // namespace
