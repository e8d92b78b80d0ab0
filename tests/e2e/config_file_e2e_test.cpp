#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/store/hive_helper.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSerial = QString::fromLatin1(BackendProcess::kVirtualSerial);

// The back-end's key piece: its demo value unless the environment gives another.
QString keyPiece()
{
    return qEnvironmentVariable("POS_CONFIG_KEY_PIECE", QStringLiteral("demo-config-key-0123456789abcdef"));
}

QString toolPath() { return testenv::binaryDir() + QStringLiteral("/tools/pos-config"); }

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList& arguments, const QByteArray& input = {}, const QString& envPiece = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("POS_CONFIG_KEY_PIECE"));
    if (!envPiece.isEmpty())
        env.insert(QStringLiteral("POS_CONFIG_KEY_PIECE"), envPiece);
    process.setProcessEnvironment(env);
    process.start(toolPath(), arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

class ConfigFileE2eTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeploymentSettings settings;
        settings.configKeyPiece = keyPiece();
        DeploymentSettings::setForTests(settings);
        configBox().put(QStringLiteral("SN"), kSerial);
    }

    TempStore store;
    RecordingUiServices ui;
};

} // namespace

TEST_F(ConfigFileE2eTest, ProvisionedFileIsReadAndItsKeyOpensTheDeviceRoutes)
{
    if (auto why = BackendProcess::missing())
        GTEST_SKIP() << why->toStdString();
    BackendProcess* shared = sharedBackendProcess();
    ASSERT_NE(shared, nullptr) << "the demo back-end did not start";
    BackendProcess& backend = *shared;

    const QJsonValue answer =
        backend.postJson(QStringLiteral("/device-provisioning"),
                         QJsonObject{{QStringLiteral("sn"), kSerial},
                                     {QStringLiteral("password"), QStringLiteral("demo-provisioning")}});
    ASSERT_EQ(answer[QStringLiteral("success")], QJsonValue(true));
    ASSERT_TRUE(createConfigFile(answer[QStringLiteral("config")].toString()));
    EXPECT_TRUE(QFileInfo::exists(QDir(store.documents()).filePath(QStringLiteral("pos/8m_VIRTUALDEVICE.conf"))));

    ASSERT_EQ(readConfigFile(), ConfigFileStatus::Ok);
    EXPECT_EQ(configBox().get(QStringLiteral("BASE_URL")).toString(), backend.baseUrl());
    EXPECT_EQ(configBox().get(QStringLiteral("API_KEY")).toString(),
              QString::fromLatin1(BackendProcess::kVirtualApiKey));
    EXPECT_EQ(configBox().get(QStringLiteral("MERCHANT_CODE")), QJsonValue(QString()));

    const QJsonValue device = testenv::run(getDioDevice().get(apiPath({QStringLiteral("devices"), kSerial})));
    EXPECT_EQ(device[QStringLiteral("device")][QStringLiteral("reference")].toString(), kSerial);
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(ConfigFileE2eTest, ToolWritesWhatTheAppReadsAndReadsWhatTheServiceWrites)
{
    if (!QFileInfo(toolPath()).isExecutable())
        GTEST_SKIP() << "pos-config is not built";
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("8m_VIRTUALDEVICE.conf"));
    const QByteArray json = R"({"base_url": "http://127.0.0.1:1", "api_key": "tool-key", "merchant_code": null})";

    // Key piece on the command line, JSON from standard input.
    ToolRun run = runTool({QStringLiteral("encrypt"), QStringLiteral("--serial"), kSerial,
                           QStringLiteral("--key-piece"), keyPiece(), QStringLiteral("--out"), out},
                          json);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(createConfigFile(QString::fromLatin1(file.readAll())));
    ASSERT_EQ(readConfigFile(), ConfigFileStatus::Ok);
    EXPECT_EQ(configBox().get(QStringLiteral("API_KEY")).toString(), QStringLiteral("tool-key"));
    EXPECT_EQ(configBox().get(QStringLiteral("MERCHANT_CODE")), QJsonValue(QString()));

    // Key piece from the environment, file named on the command line.
    run = runTool({QStringLiteral("decrypt"), QStringLiteral("--serial"), kSerial, QStringLiteral("--in"), out}, {},
                  keyPiece());
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(QJsonDocument::fromJson(run.out).object(), QJsonDocument::fromJson(json).object());

    const struct
    {
        const char* name;
        QStringList arguments;
        int exitCode;
    } failures[] = {
        {"wrong key piece",
         {QStringLiteral("decrypt"), QStringLiteral("--serial"), kSerial, QStringLiteral("--key-piece"),
          QStringLiteral("another-key-0123456789abcdefgh"), QStringLiteral("--in"), out},
         1},
        {"another serial",
         {QStringLiteral("decrypt"), QStringLiteral("--serial"), QStringLiteral("A920SERIAL01"),
          QStringLiteral("--key-piece"), QStringLiteral("0123456789abcdef0123456"), QStringLiteral("--in"), out},
         1},
        {"no key piece",
         {QStringLiteral("decrypt"), QStringLiteral("--serial"), kSerial, QStringLiteral("--in"), out},
         2},
        {"unknown command", {QStringLiteral("shred"), QStringLiteral("--serial"), kSerial}, 2},
        {"encrypt without --out",
         {QStringLiteral("encrypt"), QStringLiteral("--serial"), kSerial, QStringLiteral("--key-piece"), keyPiece()},
         2},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.name);
        run = runTool(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.constData();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_FALSE(run.err.contains("tool-key"));
    }
}
