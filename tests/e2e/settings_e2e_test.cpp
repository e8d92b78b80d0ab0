// The settings screen against the demo back-end and the terminal simulator: the menu by layout and
// rights, tabs that open and return, reloads that keep a box on failure, the reset asked first and
// refused when the configuration file stays, the user's badge, the terminal reports printed once,
// the ticket texts and logo, and the desktop's full-screen switch.
#include "core/channels/binary_messenger.h"
#include "core/channels/method_channel.h"
#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/inbound/inbound_handlers.h"
#include "core/loader/loader_helper.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/settings_screen/terminal_reports.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_tiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

class SettingsE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The ticket logo and the display's pictures come from the back-end's image service.
        DeploymentSettings deployment = DeploymentSettings::current();
        deployment.imageHost = backend().baseUrl();
        DeploymentSettings::setForTests(deployment);
    }

    void TearDown() override
    {
        simulator.reset();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
        LoggedInBackendFixture::TearDown();
    }

    void useTerminal(const QString& model)
    {
        testenv::setDeviceModel(model);
        testenv::setDesktop(false);
        TerminalSimulatorOptions options;
        options.model = model;
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
        testenv::run(registerInboundChannelHandlers());
    }

    // The settings screen of the device's layout, shown.
    SettingsPage* openSettings()
    {
        page.reset(SettingsPageController::render());
        page->resize(1280, 800);
        page->show();
        return qobject_cast<SettingsPage*>(page.get());
    }

    template <typename T = QAbstractButton>
    T* find(const QString& name) const
    {
        return page->findChild<T*>(name);
    }

    void tap(const QString& name)
    {
        auto* button = find(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
        testenv::processEvents();
    }

    // Every banner shown, for failure messages.
    std::string banners() const
    {
        QStringList texts;
        for (const RecordedBanner& banner : ui.banners)
            texts << banner.text;
        return texts.join(QStringLiteral(" | ")).toStdString();
    }

    bool bannerSaid(const QString& text) const
    {
        for (const RecordedBanner& banner : ui.banners)
            if (banner.text.contains(text))
                return true;
        return false;
    }

    const QList<int>& quitCodes() const { return store.quitCodes(); }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
    std::unique_ptr<QWidget> page;
};

TEST_F(SettingsE2eTest, MenuTabsOpenAndReturnAndEachVisitStartsAtTheMenu)
{
    testenv::setDeviceModel("E800");
    SettingsPage* settings = openSettings();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(find("settingsTile_payment_storage_actions"));
    EXPECT_TRUE(find("settingsTile_nfc_tag_config"));
    EXPECT_FALSE(find("settingsTile_payment_storage_reports")) << "no terminal logged in";
    tap("settingsTile_general_settings_default_config");
    EXPECT_EQ(settings->state().currentTab(), QStringLiteral("general_settings_default_config"));
    ASSERT_TRUE(page->findChild<QWidget*>("settingsDefaultConfigPage"));
    tap("settingsBack");
    EXPECT_TRUE(settings->state().currentTab().isEmpty());

    tap("settingsTile_ticket_settings_config");
    settings = openSettings();
    EXPECT_TRUE(settings->state().currentTab().isEmpty());
    EXPECT_TRUE(page->findChild<QWidget*>("settingsMenu"));
}

TEST_F(SettingsE2eTest, AFailedReloadKeepsTheBoxAndSaysNothingGreen)
{
    testenv::setDeviceModel("E800");
    loadSeedLists({"products"});
    const QJsonValue before = productsBox().get("list");
    ASSERT_FALSE(before.toArray().isEmpty());
    openSettings();
    tap("settingsTile_general_settings_default_config");

    failNext("GET", api("/pos/products/listing"), 500);
    QAbstractButton* products = nullptr;
    for (auto* tile : page->findChildren<SettingsActionTile*>())
        if (tile->property("labelKey").toString() == u"settings.reload_products")
            products = tile;
    ASSERT_TRUE(products);
    products->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/pos/products/listing")).isEmpty(); }));
    testenv::waitFor([&] { return !ui.banners.isEmpty(); });
    EXPECT_EQ(productsBox().get("list"), before) << "the box keeps what it held";
    EXPECT_FALSE(bannerSaid(QStringLiteral("Update done")));

    ui.banners.clear();
    products->click();
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("Update done")); }));
    EXPECT_FALSE(productsBox().get("list").toArray().isEmpty());
}

TEST_F(SettingsE2eTest, ResetIsAskedFirstAndKeepsEverythingWhenTheFileStays)
{
    testenv::setDeviceModel("E800");
    QFile file(configFilePath());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("config");
    file.close();
    openSettings();
    tap("settingsTile_general_settings_default_config");

    tap("settingsReset");
    QDialog* confirm = testenv::openDialog(QStringLiteral("settingsResetConfirm"));
    ASSERT_TRUE(confirm);
    confirm->reject();
    testenv::processEvents();
    EXPECT_TRUE(QFile::exists(configFilePath()));
    EXPECT_TRUE(quitCodes().isEmpty());

    // A file that cannot be deleted (a folder in its place): nothing is wiped, the till runs on.
    ASSERT_TRUE(QFile::remove(configFilePath()));
    ASSERT_TRUE(QDir().mkpath(configFilePath() + QStringLiteral("/locked")));
    tap("settingsReset");
    confirm = testenv::openDialog(QStringLiteral("settingsResetConfirm"));
    ASSERT_TRUE(confirm);
    confirm->accept();
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("nothing was wiped")); }));
    EXPECT_FALSE(configBox().get("BASE_URL").toString().isEmpty());
    EXPECT_TRUE(quitCodes().isEmpty());
    QDir(configFilePath()).removeRecursively();

    // The real reset: the waiting log goes first, then every box is emptied and the app quits with 0.
    logBox().put("pending", QJsonObject{{"message", "unsent"}});
    tap("settingsReset");
    testenv::openDialog(QStringLiteral("settingsResetConfirm"))->accept();
    ASSERT_TRUE(testenv::waitFor([&] { return !quitCodes().isEmpty(); }));
    EXPECT_EQ(quitCodes(), QList<int>{0});
    EXPECT_FALSE(requests(api("/devices/VIRTUALDEVICE/logger"), "POST").isEmpty());
    EXPECT_TRUE(configBox().get("BASE_URL").isUndefined() || configBox().get("BASE_URL").isNull());
    EXPECT_FALSE(QFile::exists(configFilePath()));
}

TEST_F(SettingsE2eTest, TheBadgeTabRecordsTheUsersBadgeOnlyWhileShown)
{
    testenv::setDeviceModel("E800");
    const QString lea = logInAs("lea", "345678");
    ASSERT_FALSE(lea.isEmpty());
    // As the PIN login does: the account box learns who is logged in.
    ASSERT_TRUE(testenv::run(fetchAccount()).complete);
    SettingsPage* settings = openSettings();

    // On the menu a badge does nothing.
    eventBus().fire(ScanNfc{QStringLiteral("04ABCDEF")});
    testenv::processEvents();
    EXPECT_TRUE(requests(api("/pos/accounts/acc_lea/nfc-tag")).isEmpty());

    tap("settingsTile_nfc_tag_config");
    // Claire's badge is refused: red, the tab stays.
    eventBus().fire(ScanNfc{QStringLiteral("04A1B2C3")});
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("An error occurred")); }));
    EXPECT_EQ(settings->state().currentTab(), QStringLiteral("nfc_tag_config"));

    eventBus().fire(ScanNfc{QStringLiteral("04ABCDEF")});
    ASSERT_TRUE(testenv::waitFor([&] { return settings->state().currentTab().isEmpty(); })) << banners();
    const QJsonArray posts = requests(api("/pos/accounts/acc_lea/nfc-tag"), "POST");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[1]["body"], (QJsonObject{{"nfc_tag", "04ABCDEF"}}));
    EXPECT_TRUE(bannerSaid(QStringLiteral("Saved")));
}

TEST_F(SettingsE2eTest, TerminalReportsPrintOnceOnLargeLayoutsAndNeverOnPhones)
{
    useTerminal("E800");
    neptingBox().put("token", "sim-token-E800SERIAL01");
    settings_screen::installTerminalReportPrinting();
    openSettings();
    ASSERT_TRUE(find("settingsTile_payment_storage_reports"));
    tap("settingsTile_payment_storage_reports");
    tap("settingsReportSummary");
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("printer", "print_ticket_data").isEmpty(); }))
        << simulator->calls("nepting", "reports").size() << " reports asked, printer type "
        << configBox().get("printerInitType").toString().toStdString();
    const auto reports = simulator->calls("nepting", "reports");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].arguments["sub_message"].toString(), QStringLiteral("TerminalSummaryReport"));
    EXPECT_TRUE(simulator->calls("printer", "print_ticket_data")[0].arguments["ticket"].toString().contains(
        QStringLiteral("TerminalSummaryReport")));
    // The report prints out of sight: a green banner says the printer took it, once per print.
    const QString printing = i18n(QStringLiteral("general.print_in_progress"));
    auto printingBanners = [&] {
        qsizetype n = 0;
        for (const RecordedBanner& banner : ui.banners)
            n += banner.text == printing && banner.color == banner_colors::green ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(testenv::waitFor([&] { return printingBanners() == 1; })) << banners();

    // Sent twice while printing: printed once. Leaving the screen and coming back adds no printer.
    simulator->setSendTwice(true);
    page.reset();
    openSettings();
    openSettings();
    tap("settingsTile_payment_storage_reports");
    tap("settingsReportReconciliation");
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("printer", "print_ticket_data").size() >= 2; }));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_EQ(simulator->calls("printer", "print_ticket_data").size(), 2);
    EXPECT_EQ(printingBanners(), 2) << banners();

    // A printer that is not ready prints nothing.
    simulator->setSendTwice(false);
    simulator->setPrinterStatuses({QStringLiteral("Out of paper")});
    tap("settingsReportSummary");
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("nepting", "reports").size() == 3; }));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_EQ(simulator->calls("printer", "print_ticket_data").size(), 2);
    EXPECT_EQ(printingBanners(), 2) << banners();

    // A device that prints on the pool sends the ticket there.
    simulator->setPrinterStatuses({QStringLiteral("Success")});
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    tap("settingsReportSummary");
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !requests(api("/pool-printers/PRN-ACCUEIL/print-receipt-ticket"), "POST").isEmpty(); }));
    const QJsonArray pooled = requests(api("/pool-printers/PRN-ACCUEIL/print-receipt-ticket"), "POST");
    EXPECT_TRUE(pooled[0].toObject()["body"].toObject()["ticket"].toString().contains(u"TerminalSummaryReport"));
    EXPECT_EQ(simulator->calls("printer", "print_ticket_data").size(), 2);
    ASSERT_TRUE(testenv::waitFor([&] { return printingBanners() == 3; })) << banners();

    // A pool that refuses the ticket prints nothing: no banner says it printed.
    configBox().put("printerReference", "PRN-NOPE");
    tap("settingsReportSummary");
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !requests(api("/pool-printers/PRN-NOPE/print-receipt-ticket"), "POST").isEmpty(); }));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_EQ(printingBanners(), 3) << banners();
}

TEST_F(SettingsE2eTest, APhoneAsksForTheReportButPrintsNothing)
{
    useTerminal("A920");
    neptingBox().put("token", "sim-token-A920SERIAL01");
    settings_screen::installTerminalReportPrinting();
    openSettings();
    tap("settingsTile_payment_storage_reports");
    tap("settingsReportReconciliation");
    ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("nepting", "reports").size() == 1; }));
    testenv::waitFor([] { return false; }, 300);
    EXPECT_TRUE(simulator->calls("printer", "print_ticket_data").isEmpty());
}

TEST_F(SettingsE2eTest, TheFullScreenTileNamesTheWindowsModeAndSwitchesIt)
{
    testenv::setDeviceModel("E800");
    testenv::setDesktop(true);
    // Stored from an earlier run; the window opened windowed all the same, and the tile says so.
    configBox().put("fullscreen", true);
    openSettings();
    auto* tile = find<SettingsMenuTile>("settingsTile_fullscreen");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->label(), QStringLiteral("Windowed"));
    tile->click();
    testenv::processEvents();
    EXPECT_TRUE(page->window()->isFullScreen());
    EXPECT_EQ(configBox().get("fullscreen"), QJsonValue(true));
    // The menu is drawn again; the old tile goes on a later turn.
    tile = page->findChildren<SettingsMenuTile*>("settingsTile_fullscreen").last();
    EXPECT_EQ(tile->label(), QStringLiteral("Full screen"));
    tile->click();
    testenv::processEvents();
    EXPECT_FALSE(page->window()->isFullScreen());
    EXPECT_EQ(configBox().get("fullscreen"), QJsonValue(false));
}

TEST_F(SettingsE2eTest, TheTicketTabStoresTheTextsAndReplacesTheLogoOnlyWhole)
{
    useTerminal("A920");
    openSettings();
    tap("settingsTile_ticket_settings_config");
    const QString logo = QDir(externalStorageFolder()).filePath(QStringLiteral("organization_icon/icon.jpg"));

    tap("settingsTicketRefresh");
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("Update done")); })) << banners();
    const QJsonArray asked = requests(api("/organization/customization"), "GET");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0]["query"]["fields"].toString(),
              QStringLiteral("posTicketImage,posTicketStartText,posTicketEndText"));
    EXPECT_FALSE(configBox().get("posTicketStartText").toString().isEmpty());
    ASSERT_TRUE(QFile::exists(logo));
    QFile first(logo);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_GT(first.readAll().size(), 0);

    // The image service fails: the old logo stays and nothing is green.
    QFile mark(logo);
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.write("old logo");
    mark.close();
    ui.banners.clear();
    failNext(FailRule{.method = "GET", .path = "/brackwell/image/upload/*", .status = 503});
    tap("settingsTicketRefresh");
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    testenv::waitFor([] { return false; }, 200);
    EXPECT_FALSE(bannerSaid(QStringLiteral("Update done")));
    QFile kept(logo);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old logo"));
}

TEST_F(SettingsE2eTest, TheCustomerDisplaysModeIsStoredThenApplied)
{
    useTerminal("E800");
    configBox().remove("second_display_choice");
    configBox().remove("pos_video_url");
    openSettings();
    tap("settingsTile_screen_settings_manage");
    EXPECT_EQ(configBox().get("second_display_choice").toString(), QStringLiteral("first_screen"));

    tap("secondDisplay_black_screen");
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("display_manager", "black_screen").isEmpty(); }));
    EXPECT_EQ(configBox().get("second_display_choice").toString(), QStringLiteral("black_screen"));

    // No video loaded yet: the address goes as null.
    tap("secondDisplay_video_screen");
    ASSERT_TRUE(testenv::waitFor([&] { return !simulator->calls("display_manager", "video_screen").isEmpty(); }));
    EXPECT_TRUE(simulator->calls("display_manager", "video_screen")[0].arguments["url"].isNull());

    // The video tab fills the address.
    tap("settingsBack");
    tap("settingsTile_screen_settings_videos");
    tap("secondScreenVideo");
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("Download done")); }));
}

TEST_F(SettingsE2eTest, TheDisplaysPicturesAreGreenOnlyWhenAllArrived)
{
    useTerminal("E800");
    openSettings();
    tap("settingsTile_screen_settings_images");
    failNext(FailRule{.method = "GET", .path = "/brackwell/image/upload/*", .status = 503});
    tap("secondScreenImages");
    ASSERT_TRUE(
        testenv::waitFor([&] { return find("secondScreenImages") && find("secondScreenImages")->isVisible(); }));
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_FALSE(bannerSaid(QStringLiteral("Download done")));

    ui.banners.clear();
    tap("secondScreenImages");
    ASSERT_TRUE(testenv::waitFor([&] { return bannerSaid(QStringLiteral("Download done")); }));
    const QDir storage(externalStorageFolder());
    EXPECT_TRUE(storage.exists("fixed_image/fixed_image.webp"));
    EXPECT_TRUE(storage.exists("carousel_image"));
}

} // namespace
