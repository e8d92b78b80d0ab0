// Start-up time of a provisioned desktop device against a large organisation: from the start of the
// splash loading to the hand-over to the terminal login, with 20 ms of latency on every request.
// Goal: under 2.5 s, peak memory under 250 MB. The splash's fixed 2-second pause before the hand-over
// is left out (it is a wait, not work).
//
// Needs the demo back-end (Node.js and backend/node_modules); the benchmark reports an error without it.
#include "bench_support.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/store/hive_helper.h"

#ifdef POS_BENCH_HAS_BACKEND
#include "support/backend_process.h"
#include "support/test_clock.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Peak resident memory of this process, in MB (VmHWM).
double peakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

#ifdef POS_BENCH_HAS_BACKEND
void BM_Startup_LargeOrganisation(benchmark::State& state)
{
    ensureApplication();
    if (auto why = BackendProcess::missing()) {
        state.SkipWithError(why->toStdString().c_str());
        return;
    }
    BackendProcess backend({QStringLiteral("--seed-large")});
    if (!backend.start()) {
        state.SkipWithError("the demo back-end did not start");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());

    DeploymentSettings deployment;
    deployment.configKeyPiece = QStringLiteral("demo-config-key-0123456789abcdef");
    deployment.imageHost = backend.baseUrl();
    deployment.pingUrl = backend.baseUrl() + QStringLiteral("/ping");
    DeploymentSettings::setForTests(deployment);

    const QJsonObject provisioned =
        backend
            .postJson(QStringLiteral("/device-provisioning"),
                      QJsonObject{{QStringLiteral("sn"), QStringLiteral("VIRTUALDEVICE")},
                                  {QStringLiteral("password"), QStringLiteral("demo-provisioning")}})
            .toObject();
    configBox().put(QStringLiteral("SN"), QStringLiteral("VIRTUALDEVICE"));
    if (!createConfigFile(provisioned.value(QStringLiteral("config")).toString())) {
        state.SkipWithError("cannot write the configuration file");
        return;
    }
    backend.postJson(QStringLiteral("/__test/latency"), QJsonObject{{QStringLiteral("ms"), 20}});
    // The two-second pause before the hand-over is not the loading's: the clock skips it.
    TestClock pauseSkipper;
    pauseSkipper.setRunAtOnce(true);

    // Where the time goes: the time from each step's start to the next one's.
    QMap<QString, double> stepMs;
    QElapsedTimer clock;
    QString currentStep;
    qint64 stepStart = 0;
    auto sub = eventBus().subscribe<SplashScreenStep>([&](const SplashScreenStep& e) {
        const qint64 now = clock.elapsed();
        if (!currentStep.isEmpty())
            stepMs[currentStep] += double(now - stepStart);
        currentStep = e.step;
        stepStart = now;
    });

    int runs = 0;
    for (auto _ : state) {
        splash_screen::resetForTests();
        currentStep.clear();
        clock.start();
        const splash_screen::LoadResult result = QCoro::waitFor(splash_screen::loadData());
        const qint64 total = clock.elapsed();
        if (!currentStep.isEmpty())
            stepMs[currentStep] += double(total - stepStart);
        state.SetIterationTime(double(total) / 1000.0);
        if (result != splash_screen::LoadResult::Done) {
            state.SkipWithError("the loading did not reach the hand-over");
            break;
        }
        ++runs;
    }

    const int requests = backend.getJson(QStringLiteral("/__test/journal")).toArray().size();
    state.counters["requests_per_start"] = runs > 0 ? double(requests) / runs : 0;
    state.counters["peak_rss_MB"] = peakMemoryMb();
    state.counters["products"] = benchmark::Counter(runs > 0 ? stepMs.value(QStringLiteral("products")) / runs : 0);
    // The metadata report (pings and post) runs between the last download step and "channel".
    state.counters["metadata"] =
        benchmark::Counter(runs > 0 ? stepMs.value(QStringLiteral("ticket_customizations")) / runs : 0);
    std::fprintf(stderr, "start-up breakdown (ms per start, steps over 20 ms):\n");
    for (auto it = stepMs.begin(); it != stepMs.end(); ++it)
        if (runs > 0 && it.value() / runs > 20)
            std::fprintf(stderr, "  %-28s %8.0f\n", qPrintable(it.key()), it.value() / runs);

    BoxStore::instance().shutdown();
    DeploymentSettings::reload();
    startupHooks() = StartupHooks();
}
BENCHMARK(BM_Startup_LargeOrganisation)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();
#endif

} // namespace
