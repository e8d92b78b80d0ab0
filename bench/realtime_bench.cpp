// Real-time delivery: another till changes an order through the demo back-end (on loopback) and this
// device hears it as `SocketIoOrderEvents`. Measured from the change's request being sent to the
// event's delivery on the bus; goal: median under 20 ms.
#include "bench_support.h"
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/realtime/socket_io_helper.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/realtime/realtime_handlers.h"

#ifdef POS_BENCH_HAS_BACKEND
#include "support/backend_process.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

#ifdef POS_BENCH_HAS_BACKEND

// Runs the loop until `done` or `timeoutMs`; true when done.
template <typename Done>
bool spinUntil(Done done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_Realtime_OrderChangeDelivered(benchmark::State& state)
{
    ensureApplication();
    if (auto why = BackendProcess::missing()) {
        state.SkipWithError(why->toStdString().c_str());
        return;
    }
    BackendProcess backend;
    if (!backend.start()) {
        state.SkipWithError("the demo back-end did not start");
        return;
    }
    QTemporaryDir documents;
    openStoreIn(documents.path());
    DeploymentSettings deployment;
    deployment.realtimeUrl = backend.baseUrl();
    DeploymentSettings::setForTests(deployment);
    configBox().put(QStringLiteral("BASE_URL"), backend.baseUrl());
    configBox().put(QStringLiteral("SN"), QString::fromLatin1(BackendProcess::kVirtualSerial));
    configBox().put(QStringLiteral("API_KEY"), QString::fromLatin1(BackendProcess::kVirtualApiKey));
    configBox().put(QStringLiteral("organization"), QJsonObject{{QStringLiteral("reference"), QStringLiteral("demo")}});

    waitForTask(initSocketIo());
    if (!spinUntil([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000)) {
        state.SkipWithError("the real-time connection did not open");
        return;
    }

    // The other till: a user session of its own, and an order to change.
    const QString token = backend
                              .postJson(QStringLiteral("/api/v2/auth/token-pos"),
                                        QJsonObject{{QStringLiteral("username"), QStringLiteral("claire")},
                                                    {QStringLiteral("code"), QStringLiteral("123456")}})
                              .toObject()
                              .value(QStringLiteral("token"))
                              .toString();
    QNetworkAccessManager network;
    auto post = [&](const QString& path, const QJsonObject& body) {
        QNetworkRequest request(QUrl(backend.baseUrl() + QStringLiteral("/api/v2") + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader("authorization", "JWT " + token.toUtf8());
        request.setRawHeader("x-auth-type", "jwt");
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
        return reply;
    };
    QString orderId;
    {
        QNetworkReply* reply = post(QStringLiteral("/orders/add"), {});
        QByteArray answer;
        QObject::connect(reply, &QNetworkReply::finished, reply, [&] { answer = reply->readAll(); });
        spinUntil([&] { return !answer.isEmpty(); }, 10000);
        orderId = QJsonDocument::fromJson(answer)
                      .object()
                      .value(QStringLiteral("order"))
                      .toObject()
                      .value(QStringLiteral("_id"))
                      .toString();
    }
    if (orderId.isEmpty()) {
        state.SkipWithError("the other till could not create an order");
        return;
    }

    int heard = 0;
    qint64 heardAt = 0;
    QElapsedTimer clock;
    clock.start();
    Subscription subscription = eventBus().subscribe<SocketIoOrderEvents>([&](const SocketIoOrderEvents&) {
        if (heard++ == 0)
            heardAt = clock.nsecsElapsed();
    });
    // Let the creation's own pushes pass.
    spinUntil([] { return false; }, 300);

    std::vector<double> samples;
    int change = 0;
    for (auto _ : state) {
        heard = 0;
        const QJsonObject body{{QStringLiteral("pos_observations"), QStringLiteral("change %1").arg(++change)},
                               {QStringLiteral("pos_serial_number"), QStringLiteral("A920SERIAL01")}};
        const qint64 sentAt = clock.nsecsElapsed();
        post(QStringLiteral("/pos/orders/") + orderId + QStringLiteral("/pos-observations"), body);
        if (!spinUntil([&] { return heard > 0; }, 5000)) {
            state.SkipWithError("no order event arrived");
            break;
        }
        const double ms = double(heardAt - sentAt) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        // The change's other pushes arrive too; they belong to this change, not the next.
        spinUntil([] { return false; }, 20);
    }

    if (!samples.empty()) {
        std::sort(samples.begin(), samples.end());
        const double median = samples[samples.size() / 2];
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = samples[samples.size() * 9 / 10];
        std::fprintf(stderr, "order change to SocketIoOrderEvents: median %.2f ms over %zu changes (goal: < 20 ms)\n",
                     median, samples.size());
    }
    SocketIoHelper::instance().current()->disconnectFromServer();
    BoxStore::instance().shutdown();
    DeploymentSettings::reload();
}
BENCHMARK(BM_Realtime_OrderChangeDelivered)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->MeasureProcessCPUTime();

#endif

} // namespace
