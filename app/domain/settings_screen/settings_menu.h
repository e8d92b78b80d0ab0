#pragma once
// The settings screen's menu, as data: which sections and tiles a user sees on a layout. One pure
// function of what is read at each drawing (rights, terminal login, the Z method, desktop) and the
// floor-plan flag read once per screen, so that the whole table of cases is tested without widgets.

#include "core/device.h"

#include <QList>
#include <QString>

#include <functional>

namespace settings_screen {

// The tabs of the screen; the menu is the empty key.
namespace tabs {
inline const QString paymentStorageActions = QStringLiteral("payment_storage_actions");
inline const QString xTicket = QStringLiteral("payment_storage_x_ticket");
inline const QString reports = QStringLiteral("payment_storage_reports");
inline const QString closeDay = QStringLiteral("payment_storage_close_day");
inline const QString screenManage = QStringLiteral("screen_settings_manage");
inline const QString screenImages = QStringLiteral("screen_settings_images");
inline const QString screenVideos = QStringLiteral("screen_settings_videos");
inline const QString ticketConfig = QStringLiteral("ticket_settings_config");
inline const QString nfcTag = QStringLiteral("nfc_tag_config");
inline const QString defaultConfig = QStringLiteral("general_settings_default_config");
inline const QString floorPlan = QStringLiteral("general_settings_floor_plan");
// Not a tab: the desktop's full-screen switch, shown as a tile of the last section.
inline const QString fullscreen = QStringLiteral("fullscreen");
} // namespace tabs

struct SettingsTile
{
    QString tab;
    QString label; // translation key; the screen draws each tab's own glyph
};

struct SettingsSection
{
    QString title; // translation key
    QList<SettingsTile> tiles;
};

struct SettingsMenuInputs
{
    Layout layout = Layout::Large;
    std::function<bool(const QString& section, const QString& action)> hasPermission;
    bool terminalLoggedIn = false;
    QString zGenerationMethod;
    bool desktop = false;
    bool floorPlans = false;
};

// What the menu reads now (rights, terminal token, Z method, desktop); the floor-plan flag is the
// screen's, read once.
SettingsMenuInputs menuInputsNow(Layout layout, bool floorPlans);

QList<SettingsSection> settingsMenu(const SettingsMenuInputs& inputs);

// The translated title of a tab on a layout; empty for a key the layout does not know (the floor plan
// has no header).
QString tabTitle(Layout layout, const QString& tab);

// The screen's state without widgets: the open tab (empty: the menu; each visit starts there), the
// floor-plan flag and the app version, read once.
class SettingsPageState
{
public:
    explicit SettingsPageState(Layout layout);

    Layout layout() const { return m_layout; }
    const QString& currentTab() const { return m_currentTab; }
    void openTab(const QString& tab) { m_currentTab = tab; }
    void backToMenu() { m_currentTab.clear(); }
    bool floorPlans() const { return m_floorPlans; }
    const QString& version() const { return m_version; }

    QList<SettingsSection> menu() const { return settingsMenu(menuInputsNow(m_layout, m_floorPlans)); }
    QString title() const { return tabTitle(m_layout, m_currentTab); }

private:
    Layout m_layout;
    QString m_currentTab;
    bool m_floorPlans = false;
    QString m_version;
};

} // namespace settings_screen
