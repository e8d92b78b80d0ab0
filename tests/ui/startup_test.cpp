// What the app shows when it starts: the provisioning screen without a configuration file, the
// splash with one, and a clear stop when the local data cannot be opened.
#include "core/config/config_file.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"
#include "ui/shell/init_app.h"
#include "ui/shell/main_window.h"
#include "ui/shell/provisioning/request_password_app.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Nothing may reach a server or wait: the loading is stopped at its first step.
class StartupTest : public ::testing::Test
{
protected:
    TempStore store;
};

} // namespace

TEST_F(StartupTest, WithoutAConfigurationFileTheProvisioningScreenIsTheWholeApp)
{
    const StartupResult result = initApp();
    ASSERT_TRUE(result.ok) << qPrintable(result.error);
    EXPECT_FALSE(result.hasConfigFile);
    EXPECT_TRUE(QDir(HiveHelper::storeFolder()).exists()) << "the folder is made for the file to come";

    MainWindow window;
    startViewTree(window, result.hasConfigFile);
    EXPECT_NE(qobject_cast<RequestPasswordApp*>(window.currentPage()), nullptr);
    EXPECT_TRUE(window.currentRoute().isEmpty()) << "no route exists before provisioning";
}

TEST_F(StartupTest, TheDesktopConfigurationFileIsFoundBeforeTheSplashKnowsTheSerial)
{
    QFile file(QDir(HiveHelper::storeFolder()).filePath(QStringLiteral("8m_VIRTUALDEVICE.conf")));
    ASSERT_TRUE(QDir().mkpath(HiveHelper::storeFolder()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("placeholder");
    file.close();
    ASSERT_FALSE(configBox().contains(QStringLiteral("SN")));

    const StartupResult result = initApp();
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.hasConfigFile);

    // The splash then runs the loading; with an unreadable file it quits, which the sandbox records
    // instead of ending the process.
    MainWindow window;
    startViewTree(window, true);
    EXPECT_EQ(window.currentRoute(), QStringLiteral("/splash"));
    EXPECT_TRUE(testenv::waitFor([&] { return !store.quitCodes().isEmpty(); }));
    EXPECT_EQ(store.quitCodes(), QList<int>{0});
}

TEST(Startup, ACorruptStoreStopsTheStartWithAMessageAndDeletesNothing)
{
    TempStore store;
    store.close();
    const QString dbPath = QDir(store.storeFolder()).filePath(QStringLiteral("boxes.sqlite"));
    QFile db(dbPath);
    ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
    db.write(QByteArray(8192, 'z'));
    db.close();

    const StartupResult result = initApp();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(QStringLiteral("boxes.sqlite"))) << qPrintable(result.error);
    EXPECT_EQ(QFileInfo(dbPath).size(), 8192);
}

TEST(Startup, AStoreHeldByAnotherInstanceStopsTheStart)
{
    TempStore store;
    configBox().put(QStringLiteral("kept"), true);
    store.close();
    const QString dbPath = QDir(store.storeFolder()).filePath(QStringLiteral("boxes.sqlite"));
    {
        // Another instance of the app: holds the database's exclusive lock.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-instance"));
        other.setDatabaseName(dbPath);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        const StartupResult result = initApp();
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.isEmpty());
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-instance"));
    store.open();
    EXPECT_TRUE(configBox().get(QStringLiteral("kept")).toBool()) << "nothing was lost";
}
