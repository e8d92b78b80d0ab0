// The settings screen's menu by layout and rights, and the tab titles each layout knows.
#include "core/store/hive_helper.h"
#include "domain/settings_screen/settings_menu.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using namespace settings_screen;

// "section: tab tab | section: ..." with the sections' last key word, for one-line expectations.
QString describe(const QList<SettingsSection>& menu)
{
    QStringList sections;
    for (const SettingsSection& section : menu) {
        QStringList tiles;
        for (const SettingsTile& tile : section.tiles)
            tiles << tile.tab;
        sections << section.title.section(u'.', -1) + u':' + (tiles.isEmpty() ? QString() : u' ' + tiles.join(u' '));
    }
    return sections.join(u" | ");
}

std::function<bool(const QString&, const QString&)> rights(const QStringList& actions)
{
    return [actions](const QString& section, const QString& action) {
        return section == u"pos" && actions.contains(action);
    };
}

TEST(SettingsMenu, TilesByLayoutRightsTerminalZMethodDesktopAndFloorPlans)
{
    const QStringList manager{QStringLiteral("posManagement"), QStringLiteral("advancedPosManagement")};
    const QStringList basic{QStringLiteral("posManagement")};
    const struct
    {
        const char* name;
        SettingsMenuInputs inputs;
        QString expected;
    } cases[] = {
        {"phone manager",
         {Layout::Phone, rights(manager)},
         "manage_pos: payment_storage_reports payment_storage_x_ticket | general_settings_default_config: "
         "general_settings_default_config | ticket_settings_config: ticket_settings_config"},
        {"phone without the advanced right: the title alone",
         {Layout::Phone, rights(basic)},
         "manage_pos: | general_settings_default_config: general_settings_default_config | ticket_settings_config: "
         "ticket_settings_config"},
        {"phone cashier", {Layout::Phone, rights({})}, "ticket_settings_config: ticket_settings_config"},
        {"phone without a permission list passes every test",
         {Layout::Phone, {}},
         "manage_pos: payment_storage_reports payment_storage_x_ticket | general_settings_default_config: "
         "general_settings_default_config | ticket_settings_config: ticket_settings_config"},
        {"large manager, terminal logged in, manual Z, desktop, floor plans",
         {Layout::Large, rights(manager), true, QStringLiteral("manual"), true, true},
         "manage_pos: payment_storage_actions payment_storage_x_ticket payment_storage_reports "
         "payment_storage_close_day | screen_settings: screen_settings_manage screen_settings_images "
         "screen_settings_videos | ticket_settings_config: ticket_settings_config | user_settings: nfc_tag_config | "
         "general_settings_default_config: fullscreen general_settings_default_config general_settings_floor_plan"},
        {"large manager, no terminal, automatic Z, not a desktop",
         {Layout::Large, rights(manager), false, QStringLiteral("auto"), false, false},
         "manage_pos: payment_storage_actions payment_storage_x_ticket | screen_settings: screen_settings_manage "
         "screen_settings_images screen_settings_videos | ticket_settings_config: ticket_settings_config | "
         "user_settings: nfc_tag_config | general_settings_default_config: general_settings_default_config"},
        {"large without the advanced right: movements alone",
         {Layout::Large, rights(basic), true, QStringLiteral("manual")},
         "manage_pos: payment_storage_actions | screen_settings: screen_settings_manage screen_settings_images "
         "screen_settings_videos | ticket_settings_config: ticket_settings_config | user_settings: nfc_tag_config | "
         "general_settings_default_config: general_settings_default_config"},
        {"large cashier, not a desktop, no floor plans: the last section's title alone",
         {Layout::Large, rights({}), true, QStringLiteral("manual"), false, false},
         "screen_settings: screen_settings_manage screen_settings_images screen_settings_videos | "
         "ticket_settings_config: ticket_settings_config | user_settings: nfc_tag_config | "
         "general_settings_default_config:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(settingsMenu(c.inputs)), c.expected) << c.name;
}

TEST(SettingsMenu, FloorPlanFlagOnlyForAStoredTrueAndTitlesByLayout)
{
    Sandbox sandbox;
    const struct
    {
        QJsonValue stored;
        bool floorPlans;
    } flags[] = {{true, true},
                 {QStringLiteral("true"), false},
                 {QStringLiteral(""), false},
                 {1, false},
                 {QJsonValue(), false}};
    for (const auto& f : flags) {
        configBox().put(QStringLiteral("posFloorPlanEnabled"), f.stored);
        EXPECT_EQ(SettingsPageState(Layout::Large).floorPlans(), f.floorPlans)
            << f.stored.toVariant().toString().toStdString();
    }

    EXPECT_FALSE(tabTitle(Layout::Phone, tabs::reports).isEmpty());
    EXPECT_TRUE(tabTitle(Layout::Phone, tabs::nfcTag).isEmpty());
    EXPECT_FALSE(tabTitle(Layout::Large, tabs::nfcTag).isEmpty());
    EXPECT_TRUE(tabTitle(Layout::Large, tabs::floorPlan).isEmpty());
    EXPECT_TRUE(tabTitle(Layout::Large, QStringLiteral("unknown")).isEmpty());
    // Each visit starts at the menu.
    EXPECT_TRUE(SettingsPageState(Layout::Phone).currentTab().isEmpty());
}

} // namespace
