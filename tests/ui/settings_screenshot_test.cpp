// Pictures of the settings screen, written to docs/ with POS_WRITE_SCREENSHOTS=1: the menus of a
// manager and a cashier in both layouts, the general configuration, the ticket tab, the badge tab, the
// terminal reports and the reset confirmation. Each also checks what it shows.
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"

#include "core/store/hive_helper.h"
#include "ui/settings/settings_page.h"

#include <QAbstractButton>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QSize kPhone(400, 760);
const QSize kLarge(1280, 720);

class SettingsScreenshot : public ::testing::Test
{
protected:
    void useAccount(const QStringList& posRights)
    {
        accountBox().put(u"user"_s,
                         QJsonObject{{"_id", "acc_claire"}, {"name", QJsonObject{{"full", "Claire Martin"}}}});
        accountBox().put(u"permissions"_s, QJsonObject{{"pos", QJsonArray::fromStringList(posRights)}});
    }

    // The screen of the model's layout in a window of that size.
    SettingsPage* show(const QString& model, const QSize& size)
    {
        testenv::setDeviceModel(model);
        main = std::make_unique<kit_test::MainWindow>();
        main->window.resize(size);
        auto* page = qobject_cast<SettingsPage*>(SettingsPageController::render());
        main->window.setCentralWidget(page);
        testenv::processEvents();
        return page;
    }

    void shoot(const QString& name)
    {
        testenv::processEvents();
        grab::save(grab::composeWindow(&main->window), name);
    }

    Sandbox sandbox;
    kit_test::ThemeApplied theme;
    std::unique_ptr<kit_test::MainWindow> main;
};

TEST_F(SettingsScreenshot, MenusOfAManagerAndACashierInBothLayouts)
{
    configBox().put(u"version"_s, u"7.0.30"_s);
    configBox().put(u"adminStatisticZGenerationMethod"_s, u"manual"_s);
    neptingBox().put(u"token"_s, u"sim-token"_s);
    const struct
    {
        const char* model;
        QSize size;
        QStringList rights;
        const char* picture;
        QStringList tiles;
    } cases[] = {
        {"E800",
         kLarge,
         {u"posManagement"_s, u"advancedPosManagement"_s},
         "settings_menu_manager_large",
         {u"payment_storage_actions"_s, u"payment_storage_reports"_s, u"payment_storage_close_day"_s,
          u"nfc_tag_config"_s}},
        {"E800", kLarge, {}, "settings_menu_cashier_large", {u"screen_settings_manage"_s, u"nfc_tag_config"_s}},
        {"A920",
         kPhone,
         {u"posManagement"_s, u"advancedPosManagement"_s},
         "settings_menu_manager_phone",
         {u"payment_storage_reports"_s, u"payment_storage_x_ticket"_s, u"general_settings_default_config"_s}},
        {"A920", kPhone, {}, "settings_menu_cashier_phone", {u"ticket_settings_config"_s}},
    };
    for (const auto& c : cases) {
        useAccount(c.rights);
        SettingsPage* page = show(QString::fromLatin1(c.model), c.size);
        ASSERT_TRUE(page) << c.picture;
        for (const QString& tab : c.tiles)
            EXPECT_TRUE(page->findChild<QAbstractButton*>(u"settingsTile_"_s + tab))
                << c.picture << " " << tab.toStdString();
        if (c.rights.isEmpty()) {
            EXPECT_FALSE(page->findChild<QAbstractButton*>(u"settingsTile_general_settings_default_config"_s));
        }
        shoot(QString::fromLatin1(c.picture));
    }
}

TEST_F(SettingsScreenshot, TabsAndTheResetConfirmation)
{
    useAccount({u"posManagement"_s, u"advancedPosManagement"_s});
    neptingBox().put(u"token"_s, u"sim-token"_s);
    const struct
    {
        const char* model;
        QSize size;
        QString tab;
        const char* page;
        const char* picture;
    } cases[] = {
        {"E800", kLarge, u"general_settings_default_config"_s, "settingsDefaultConfigPage", "settings_general_large"},
        {"A920", kPhone, u"general_settings_default_config"_s, "settingsDefaultConfigPage", "settings_general_phone"},
        {"E800", kLarge, u"ticket_settings_config"_s, "settingsTicketConfigPage", "settings_ticket_large"},
        {"A920", kPhone, u"ticket_settings_config"_s, "settingsTicketConfigPage", "settings_ticket_phone"},
        {"E800", kLarge, u"nfc_tag_config"_s, "settingsNfcTagPage", "settings_badge_large"},
        {"E800", kLarge, u"payment_storage_reports"_s, "settingsReportsPage", "settings_reports_large"},
        {"A920", kPhone, u"payment_storage_reports"_s, "settingsReportsPage", "settings_reports_phone"},
        {"E800", kLarge, u"screen_settings_manage"_s, "settingsManageScreenPage", "settings_second_screen_mode"},
        {"E800", kLarge, u"screen_settings_images"_s, "settingsManageScreenImagesPage",
         "settings_second_screen_pictures"},
        {"E800", kLarge, u"screen_settings_videos"_s, "settingsManageScreenVideosPage", "settings_second_screen_video"},
    };
    for (const auto& c : cases) {
        SettingsPage* page = show(QString::fromLatin1(c.model), c.size);
        page->openTab(c.tab);
        testenv::processEvents();
        EXPECT_FALSE(page->findChild<QWidget*>(u"settingsMenu"_s)->isVisible()) << c.picture << ": the menu gives way";
        EXPECT_TRUE(page->findChild<QWidget*>(QString::fromLatin1(c.page))) << c.picture;
        shoot(QString::fromLatin1(c.picture));
    }

    SettingsPage* page = show(u"E800"_s, kLarge);
    page->openTab(u"general_settings_default_config"_s);
    testenv::processEvents();
    page->findChild<QAbstractButton*>(u"settingsReset"_s)->click();
    testenv::processEvents();
    QDialog* confirm = testenv::openDialog(u"settingsResetConfirm"_s);
    ASSERT_TRUE(confirm);
    shoot(u"settings_reset_confirm"_s);
    confirm->reject();
}

} // namespace
