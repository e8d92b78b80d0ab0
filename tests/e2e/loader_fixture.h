#pragma once
// A provisioned desktop device over a fresh documents folder, talking to the demo back-end: the
// fixture of the start-up loading tests. The back-end runs once per test program and is reset before
// every test; the quit of the application is recorded instead of ending the test program.

#include "core/channels/binary_messenger.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "support/backend_process.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <memory>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace loadertest {

inline constexpr char kKeyPiece[] = "demo-config-key-0123456789abcdef";

// One back-end for every loading test of the program, stopped before the program ends (while the
// application object still exists).
inline BackendProcess*& sharedBackend()
{
    static BackendProcess* backend = nullptr;
    return backend;
}

class SharedBackendEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete sharedBackend();
        sharedBackend() = nullptr;
    }
};

inline const bool kSharedBackendRegistered = (::testing::AddGlobalTestEnvironment(new SharedBackendEnvironment), true);

class LoaderFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (auto why = BackendProcess::missing())
            GTEST_SKIP() << why->toStdString();
        BackendProcess*& backend = sharedBackend();
        if (!backend || !backend->isRunning()) {
            delete backend;
            backend = new BackendProcess();
            ASSERT_TRUE(backend->start()) << backend->errorOutput().toStdString();
        }
        ASSERT_TRUE(
            backend->postJson(QStringLiteral("/__test/reset"), QJsonObject()).toObject().value(u"success").toBool());

        m_store = std::make_unique<TempStore>();
        // The loading tests do not look at the pauses: every timer of the clock runs on the next turn.
        m_store->clock().setRunAtOnce(true);
        DeploymentSettings deployment;
        deployment.configKeyPiece = QString::fromLatin1(kKeyPiece);
        deployment.imageHost = backend->baseUrl();
        deployment.pingUrl = backend->baseUrl() + QStringLiteral("/ping");
        DeploymentSettings::setForTests(deployment);

        provision(QString::fromLatin1(BackendProcess::kVirtualSerial));
    }

    void TearDown() override
    {
        binaryMessenger().clearHostMessageHandlers();
        // The sandbox puts back the profile, the hooks, the settings, the clock and the quit.
        m_store.reset();
    }

    BackendProcess& backend() { return *sharedBackend(); }

    // Asks the provisioning service for the device's configuration file and writes it, as the
    // provisioning screen does.
    void provision(const QString& serial)
    {
        const QJsonObject answer =
            backend()
                .postJson(QStringLiteral("/device-provisioning"),
                          QJsonObject{{QStringLiteral("sn"), serial},
                                      {QStringLiteral("password"), QStringLiteral("demo-provisioning")}})
                .toObject();
        ASSERT_TRUE(answer.value(u"success").toBool()) << QJsonDocument(answer).toJson().toStdString();
        configBox().put(QStringLiteral("SN"), serial);
        ASSERT_TRUE(createConfigFile(answer.value(u"config").toString()));
    }

    // The requests the back-end received, in order.
    QJsonArray journal() { return backend().getJson(QStringLiteral("/__test/journal")).toArray(); }
    void clearJournal() { backend().postJson(QStringLiteral("/__test/reset"), QJsonObject()); }

    static QStringList paths(const QJsonArray& entries, bool withMethod = false)
    {
        QStringList out;
        for (const QJsonValue& e : entries) {
            const QString path = e[u"path"].toString();
            out.append(withMethod ? e[u"method"].toString() + u' ' + path : path);
        }
        return out;
    }

    void failNext(const QString& method, const QString& path, int status = 500, int times = 1)
    {
        backend().postJson(QStringLiteral("/__test/fail"), QJsonObject{{QStringLiteral("method"), method},
                                                                       {QStringLiteral("path"), path},
                                                                       {QStringLiteral("status"), status},
                                                                       {QStringLiteral("times"), times}});
    }

    void patch(const QString& collection, const QString& id, const QJsonObject& set)
    {
        int status = 0;
        backend().postJson(QStringLiteral("/__test/patch"),
                           QJsonObject{{QStringLiteral("collection"), collection},
                                       {QStringLiteral("_id"), id},
                                       {QStringLiteral("set"), set}},
                           &status);
        ASSERT_EQ(status, 200);
    }

    RecordingUiServices ui;

private:
    std::unique_ptr<TempStore> m_store;

protected:
    TempStore& store() { return *m_store; }
    const QList<int>& quitCodes() const { return m_store->quitCodes(); }
};

} // namespace loadertest
