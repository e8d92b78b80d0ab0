// The large planning calendar over a day of 40 rooms with 60 events each (2,400 tiles, overlapping in
// lanes, with markers): reading the day's answer into tile values (goal 30 ms), painting the visible
// part of the calendar at scroll positions across the whole day and all rooms (goal one frame, 16.7 ms),
// and hit-testing a tap (goal 1 ms).
#include "bench_support.h"
#include "core/store/hive_helper.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/calendar_layout.h"
#include "ui/planning/planning_calendar_view.h"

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
constexpr int kEventsPerRoom = 60;
const QDate kDay(2026, 12, 15);

QString wall(int minutes)
{
    return QStringLiteral("2026-12-15T%1:%2:00")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QJsonArray rooms()
{
    QJsonArray out;
    for (int r = 0; r < kRooms; ++r)
        out.append(QJsonObject{{"_id", QStringLiteral("room_%1").arg(r)},
                               {"name", QStringLiteral("Salle %1").arg(r)},
                               {"color", r % 2 ? "#0F766E" : "#7C3AED"},
                               {"premise", "prem_main"}});
    return out;
}

// 60 events a room from 8:00: every third one overlaps the next, markers of every kind.
QJsonObject dayAnswer()
{
    static const char* classes[] = {
        "empty-event",   "booked-event order-status unpaid-event", "booked-event order-status",
        "closing-event", "empty-event unavailable-resources",      "booked-event order-status played-event"};
    QJsonArray events;
    for (int r = 0; r < kRooms; ++r)
        for (int e = 0; e < kEventsPerRoom; ++e) {
            const int start = 8 * 60 + e * 16;
            const int length = e % 3 == 0 ? 30 : 15;
            QJsonObject event{
                {"roomId", QStringLiteral("room_%1").arg(r)},
                {"start", wall(start)},
                {"end", wall(start + length)},
                {"className", classes[(r + e) % 6]},
                {"title", QStringLiteral("ICONS Client %1-%2 GROUPS").arg(r).arg(e)},
                {"nbPlayers", e % 7},
                {"slot", QJsonObject{{"_id", QStringLiteral("s%1-%2").arg(r).arg(e)}, {"private", e % 5 != 0}}}};
            if ((r + e) % 6 != 0 && (r + e) % 6 != 4) {
                event.insert("booking", QJsonObject{{"_id", QStringLiteral("b%1-%2").arg(r).arg(e)},
                                                    {"is_nfc_ready", e % 2 == 0},
                                                    {"observations", e % 4 == 0 ? "Note" : ""},
                                                    {"order", QJsonObject{{"_id", "o"}}}});
                event.insert("bookingIcons", QJsonArray{"ICON_COMMENT", "VOUCHER_USED"});
                event.insert(
                    "eventIcons",
                    QJsonArray{QJsonObject{{"type", "attribute"}, {"icon", "fas fa-star"}, {"color", "#f59e0b"}},
                               QJsonObject{{"type", "product"}, {"icon", "fas fa-burger"}, {"color", "#f97316"}}});
            }
            events.append(event);
        }
    return QJsonObject{{"success", true}, {"eventsData", events}, {"minTime", "0.08:00:00"}, {"maxTime", "1.00:00:00"}};
}

const QJsonObject& answer()
{
    static const QJsonObject day = dayAnswer();
    return day;
}

QCoro::Task<std::optional<QJsonValue>> fromMemory(QJsonObject) { co_return QJsonValue(answer()); }

StoreSelection everyRoom()
{
    StoreSelection out;
    for (int r = 0; r < kRooms; ++r)
        out.append({QStringLiteral("room_%1").arg(r), true});
    return out;
}

void BM_PlanningDayParse(benchmark::State& state)
{
    ensureApplication();
    const QJsonValue value(answer());
    for (auto _ : state) {
        PlanningDay day = parsePlanningDay(value);
        benchmark::DoNotOptimize(day.events.size());
    }
    state.counters["events"] = kRooms * kEventsPerRoom;
}
BENCHMARK(BM_PlanningDayParse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

struct CalendarFixture
{
    QTemporaryDir dir;
    std::unique_ptr<PlanningCalendarView> view;
    QImage frame{1280, 740, QImage::Format_ARGB32_Premultiplied};

    CalendarFixture()
    {
        openStoreIn(dir.path());
        roomsBox().put("list", rooms());
        setPlanningSource(fromMemory);
        // 120 pixels an hour: sixteen hours are wider than the screen, so it scrolls sideways too.
        view =
            std::make_unique<PlanningCalendarView>(QDateTime(kDay, QTime(10, 0)), StoreSelection{{"prem_main", true}},
                                                   everyRoom(), CalendarSettings{120, -1, 60, 90});
        view->resize(frame.size());
        view->show();
        QApplication::processEvents();
    }
};

void BM_PlanningCalendarPaint(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application; run with --benchmark_filter=PlanningCalendar");
        return;
    }
    CalendarFixture fixture;
    QScrollBar* across = fixture.view->horizontalScrollBar();
    QScrollBar* down = fixture.view->verticalScrollBar();
    int step = 0;
    int painted = 0;
    for (auto _ : state) {
        // Positions spread over the whole day and every row.
        across->setValue(across->maximum() * (step % 7) / 6);
        down->setValue(down->maximum() * (step % 5) / 4);
        fixture.view->viewport()->render(&fixture.frame);
        painted = fixture.view->lastPaintedTiles();
        ++step;
    }
    state.counters["tiles_painted"] = painted;
    state.counters["tiles"] = double(fixture.view->layout().tiles().size());
}
BENCHMARK(BM_PlanningCalendarPaint)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PlanningCalendarHitTest(benchmark::State& state)
{
    ensureApplication();
    CalendarLayout layout(CalendarLayout::Axis::Horizontal, CalendarSettings{120, -1, 60, 90});
    QList<CalendarResource> resources;
    for (int r = 0; r < kRooms; ++r)
        resources.append({QStringLiteral("room_%1").arg(r), QString(), 0});
    layout.setDay(kDay, parsePlanningDay(QJsonValue(answer())), resources);
    layout.setViewport({1280, 740});
    const QSizeF size = layout.contentSize();
    int i = 0;
    int hits = 0;
    for (auto _ : state) {
        const QPointF point(std::fmod(i * 97.3, size.width()), std::fmod(i * 61.7, size.height()));
        hits += layout.eventAt(point).has_value() ? 1 : 0;
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_PlanningCalendarHitTest)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace
