#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "core/update/app_update.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/shell/update/update_available_page.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

TEST(UpdatePage, PercentText)
{
    struct Case
    {
        double progress;
        const char* text;
    } cases[] = {{0, "0.0%"}, {0.425, "42.5%"}, {0.4256, "42.6%"}, {1, "100.0%"}};
    for (const Case& c : cases)
        EXPECT_EQ(UpdateAvailablePage::percentText(c.progress), c.text);
}

TEST(UpdatePage, LaterGoesToTheTerminalLogin)
{
    TempStore store;
    RecordingUiServices ui;
    UpdateAvailablePage page;
    page.show();
    EXPECT_FALSE(page.findChild<QWidget*>("progressRing")->isVisible());
    QTest::mouseClick(page.findChild<QPushButton*>("laterButton"), Qt::LeftButton);
    EXPECT_EQ(ui.routes, QStringList{"/nepting-login"});
}

// The download site of the demo back-end, a temporary downloads folder, and a recorded opener.
class UpdateDownloadTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DeploymentSettings settings;
        settings.downloadUrl = backend().baseUrl();
        DeploymentSettings::setForTests(settings);
        updateHooks().downloadFolder = [this] { return downloads.path(); };
        updateHooks().openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
    }

    RecordingUiServices ui;
    QTemporaryDir downloads;
    QList<QUrl> opened;
};

TEST_F(UpdateDownloadTest, DownloadShowsItsProgressAndSavesTheInstaller)
{
    // Slow enough to see the page while it downloads.
    backend().postJson("/__test/latency", QJsonObject{{"ms", 300}});

    UpdateAvailablePage page;
    page.resize(800, 600);
    page.show();
    auto* download = page.findChild<QPushButton*>("downloadButton");
    auto* later = page.findChild<QPushButton*>("laterButton");
    auto* percent = page.findChild<QLabel*>("progressLabel");
    QTest::mouseClick(download, Qt::LeftButton);

    EXPECT_TRUE(page.downloading());
    EXPECT_FALSE(download->isVisible());
    EXPECT_FALSE(later->isVisible()) << "no way out while the installer downloads";
    EXPECT_TRUE(page.findChild<QWidget*>("progressRing")->isVisible());
    EXPECT_EQ(percent->text(), "0.0%");

    ASSERT_TRUE(testenv::waitFor([&] { return !page.downloading(); }, 10000));
    EXPECT_EQ(percent->text(), "100.0%");
    EXPECT_DOUBLE_EQ(page.progress(), 1.0);
    EXPECT_TRUE(download->isVisible());
    EXPECT_TRUE(later->isVisible());
    EXPECT_EQ(QFile(QDir(downloads.path()).filePath("pos-8m.exe")).size(), 64 * 1024);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(downloads.path())});
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].color, banner_colors::green);
    EXPECT_TRUE(ui.banners[0].text.contains(downloads.path()));
}

TEST_F(UpdateDownloadTest, AFailedDownloadBringsTheButtonsBack)
{
    backend().postJson("/__test/fail", QJsonObject{{"path", "/pos/pos-8m.exe"}, {"status", 500}});

    UpdateAvailablePage page;
    page.show();
    QTest::mouseClick(page.findChild<QPushButton*>("downloadButton"), Qt::LeftButton);
    ASSERT_TRUE(testenv::waitFor([&] { return !page.downloading(); }, 10000));
    EXPECT_TRUE(page.findChild<QPushButton*>("laterButton")->isVisible());
    EXPECT_TRUE(QDir(downloads.path()).isEmpty());
    ASSERT_EQ(logBox().size(), 1);
    EXPECT_EQ(logBox().values().first()["message"], QJsonValue("DEBUG-POS: ERROR DOWNLOAD APP"));
}
