// The booking's work sub-views at their largest, each against one frame (16.7 ms):
// - the NFC list of 10 teams × 12 places built and painted at 1280 × 800;
// - a scan's answer taken by its entry and the entry's row painted again;
// - a "+" on one of 12 teams: the editor built again and painted.
#include "bench_support.h"

#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "domain/booking_detail/booking_work.h"
#include "ui/booking_work/booking_nfc_tags.h"
#include "ui/booking_work/booking_teams.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QListView>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kTeams = 10;
constexpr int kPlaces = 12;

QJsonArray bigTeams(int teams, int places, int playersEach)
{
    QJsonArray out;
    for (int t = 0; t < teams; ++t) {
        QJsonArray players;
        for (int p = 0; p < places; ++p) {
            if (p % 5 == 4) {
                players.append(QJsonValue());
                continue;
            }
            const QJsonObject name{{"given_name", u"Joueur"_s}, {"family_name", QString::number(t * places + p + 1)}};
            players.append(QJsonObject{
                {p % 3 == 0 ? u"accountData"_s : u"account"_s, QJsonObject{{"user", QJsonObject{{"name", name}}}}},
                {"nfc_tag", p % 2 == 0 ? u"NFC-%1-%2"_s.arg(t).arg(p) : QString()}});
        }
        out.append(QJsonObject{{"_id", u"team_%1"_s.arg(t)},
                               {"team_name", t % 3 == 0 ? QString() : u"Équipe %1"_s.arg(t + 1)},
                               {"room_players", playersEach},
                               {"players", players}});
    }
    return out;
}

struct Store
{
    QTemporaryDir dir;
    Store()
    {
        openStoreIn(dir.path());
        configBox().put("MODEL", "E800");
    }
    ~Store() { BoxStore::instance().shutdown(); }
};

void BM_BookingWork_NfcListBuiltAndPainted(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    const QJsonObject booking{{"_id", "bkg_big"}, {"room_players", kTeams * kPlaces}};
    const QJsonArray teams = bigTeams(kTeams, kPlaces, kPlaces);
    QPixmap canvas(1280, 800);
    for (auto _ : state) {
        DialogBookingNfcTag view(booking, teams, false, {}, {});
        view.resize(1280, 800);
        view.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["entries"] = double(kTeams * (kPlaces + 1));
}
BENCHMARK(BM_BookingWork_NfcListBuiltAndPainted)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

void BM_BookingWork_ScanAnswerToRepaintedRow(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    const QJsonObject booking{{"_id", "bkg_big"}, {"room_players", kTeams * kPlaces}};
    DialogBookingNfcTag view(booking, bigTeams(kTeams, kPlaces, kPlaces), false, {}, {});
    view.resize(1280, 800);
    QPixmap canvas(1280, 800);
    view.render(&canvas);
    QListView* list = view.list();
    const int row = 7;
    const int entryId = view.model()->entries()[row].id;
    int n = 0;
    for (auto _ : state) {
        view.model()->recordTag(entryId, u"04C0FF%1"_s.arg(++n % 100, 2, 10, QLatin1Char('0')));
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        list->viewport()->render(&canvas, rect.topLeft(), QRegion(rect));
        benchmark::DoNotOptimize(canvas);
    }
}
BENCHMARK(BM_BookingWork_ScanAnswerToRepaintedRow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200)
    ->MeasureProcessCPUTime();

void BM_BookingWork_PlusOnTwelveTeams(benchmark::State& state)
{
    if (!ensureWidgetApplication()) {
        state.SkipWithError("needs a widget application");
        return;
    }
    Store store;
    // 12 teams of 5, one place left: "+" then "−" in turn, each a rebuild of the editor.
    QJsonArray teams = bigTeams(12, 5, 5);
    QJsonObject first = teams[0].toObject();
    first["room_players"] = 4;
    teams[0] = first;
    const QJsonObject booking{{"_id", "bkg_big"}, {"room_players", 60}, {"room", QJsonObject{{"minimum_players", 0}}}};
    ContainerChangeTeams editor(booking, teams, {}, {}, {});
    editor.resize(1280, 640);
    QPixmap canvas(1280, 640);
    editor.render(&canvas);
    bool plus = true;
    for (auto _ : state) {
        if (plus)
            editor.plus(3);
        else
            editor.minus(3);
        plus = !plus;
        editor.render(&canvas);
        benchmark::DoNotOptimize(canvas);
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BookingWork_PlusOnTwelveTeams)->Unit(benchmark::kMillisecond)->Iterations(100)->MeasureProcessCPUTime();

} // namespace
