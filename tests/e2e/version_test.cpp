#include "core/config/deployment_settings.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "core/update/app_update.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QCoroTask>
#include <gtest/gtest.h>

TEST(IsVersionLower, Table)
{
    struct Case
    {
        const char* installed;
        const char* published;
        bool lower;
    } cases[] = {
        {"7.0.30", "7.0.31", true}, {"7.0.30", "7.0.3", false},
        {"7.1", "7.1.0", false}, // a missing part counts as 0
        {"7.1.0", "7.1", false},    {"7.1", "7.1.1", true},
        {"7.0.0", "7.x.1", true}, // "x" counts as 0: 7.0.1
        {"7.1.0", "7.x.1", false},  {"7.0.30", "7.0.30", false},
        {"8.0.0", "7.9.9", false},  // the first differing part decides
        {"1.10.0", "1.9.0", false}, // numbers, not texts
        {"", "0.0.1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isVersionLower(c.installed, c.published), c.lower) << c.installed << " vs " << c.published;
}

class AppUpdateTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The demo download site publishes this version.
        publishVersion("7.0.31");
        DeploymentSettings settings;
        settings.downloadUrl = backend().baseUrl();
        DeploymentSettings::setForTests(settings);
        configBox().put("SN", "VIRTUALDEVICE");
        configBox().put("version", "7.0.30");
        updateHooks().downloadFolder = [this] { return downloads.path(); };
        updateHooks().openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
    }

    qsizetype metadataRequests() { return requests("/pos/output-metadata.json").size(); }

    RecordingUiServices ui;
    QTemporaryDir downloads;
    QList<QUrl> opened;
};

TEST_F(AppUpdateTest, ComparesWithThePublishedVersion)
{
    struct Case
    {
        const char* installed;
        bool offered;
    } cases[] = {{"7.0.30", true}, {"7.0.31", false}, {"7.0.32", false}, {"7.0", true}};
    for (const Case& c : cases) {
        configBox().put("version", c.installed);
        EXPECT_EQ(QCoro::waitFor(fetchAppUpdate()), c.offered) << c.installed;
    }
    EXPECT_EQ(metadataRequests(), 4);
    EXPECT_TRUE(ui.banners.isEmpty()) << "the check never bothers the user";
}

TEST_F(AppUpdateTest, NothingOfferedWhenTheMetadataIsUnusable)
{
    struct Case
    {
        const char* what;
        QJsonObject rule;
    } cases[] = {
        {"empty elements", {{"status", 200}, {"body", QJsonObject{{"elements", QJsonArray{}}}}}},
        {"no elements", {{"status", 200}, {"body", QJsonObject{{"other", 1}}}}},
        {"not JSON", {{"status", 200}, {"body", "<html>"}, {"contentType", "text/html"}}},
        {"server error", {{"status", 500}}},
        {"not found", {{"status", 404}}},
    };
    for (Case& c : cases) {
        c.rule.insert("path", "/pos/output-metadata.json");
        backend().postJson("/__test/fail", c.rule);
        EXPECT_FALSE(QCoro::waitFor(fetchAppUpdate())) << c.what;
    }
    EXPECT_EQ(metadataRequests(), 5);
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(AppUpdateTest, ATerminalNeverAsks)
{
    configBox().put("SN", "A920SERIAL01");
    EXPECT_FALSE(QCoro::waitFor(fetchAppUpdate()));
    EXPECT_EQ(metadataRequests(), 0);
}

TEST_F(AppUpdateTest, AnUnreachableSiteOffersNothing)
{
    DeploymentSettings settings;
    settings.downloadUrl = "http://127.0.0.1:1";
    DeploymentSettings::setForTests(settings);
    EXPECT_FALSE(QCoro::waitFor(fetchAppUpdate()));
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(AppUpdateTest, InstallerSavedWithProgressAndFolderShown)
{
    const InstallerFile installer = installerFile();
    EXPECT_EQ(installer.fileName, "pos-8m.exe") << "a desktop takes the Windows installer";
    EXPECT_EQ(installer.url, backend().baseUrl() + "/pos/pos-8m.exe");

    // An older file of that name is replaced.
    const QString path = QDir(downloads.path()).filePath("pos-8m.exe");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    QObject context;
    QList<double> progress;
    const InstallerOutcome outcome = QCoro::waitFor(downloadAndOpenInstaller(
        installer, [&](double value) { progress.append(value); }, &context));

    EXPECT_EQ(outcome, InstallerOutcome::FolderShown);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_EQ(bytes.size(), 64 * 1024);
    EXPECT_TRUE(bytes.startsWith("MZ"));
    EXPECT_FALSE(QFile::exists(path + ".part"));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Nothing downloaded is run here: the folder is shown and the app goes on.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(downloads.path())});
    store.clock().advance(kInstallerQuitDelay);
    EXPECT_TRUE(store.quitCodes().isEmpty());
    EXPECT_FALSE(installerSignatureValid(path));
}

TEST_F(AppUpdateTest, AFailedDownloadIsLoggedAndLeavesNoFile)
{
    backend().postJson("/__test/fail", QJsonObject{{"path", "/pos/pos-8m.exe"}, {"status", 404}});
    QObject context;
    const InstallerOutcome outcome = QCoro::waitFor(downloadAndOpenInstaller(installerFile(), {}, &context));
    EXPECT_EQ(outcome, InstallerOutcome::Failed);
    EXPECT_TRUE(QDir(downloads.path()).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(logBox().size(), 1);
    EXPECT_EQ(logBox().values().first()["message"], QJsonValue("DEBUG-POS: ERROR DOWNLOAD APP"));
    EXPECT_EQ(logBox().values().first()["metadata"]["error"], QJsonValue("HTTP 404"));
}

TEST(InstallerFile, AnAndroidDeviceTakesThePackage)
{
    TempStore store;
    PlatformProfile terminal;
    terminal.desktop = false;
    terminal.documentsFolder = store.documents();
    platform().setProfile(terminal);
    DeploymentSettings settings;
    settings.downloadUrl = "https://downloads.example/";
    DeploymentSettings::setForTests(settings);
    EXPECT_EQ(installerFile().fileName, "pos-8m-latest.apk");
    EXPECT_EQ(installerFile().url, "https://downloads.example/pos/pos-8m-latest.apk");
    EXPECT_EQ(defaultDownloadFolder(), "/storage/emulated/0/Download");
    DeploymentSettings::reload();
}
