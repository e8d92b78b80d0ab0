#include "domain/settings_screen/settings_menu.h"

#include "core/i18n.h"
#include "core/inbound/nepting_handler.h"
#include "core/platform.h"
#include "domain/account.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace settings_screen {
namespace {

const QString kPos = u"pos"_s;

SettingsTile tile(const QString& tab, const QString& label) { return {tab, label}; }

} // namespace

SettingsMenuInputs menuInputsNow(Layout layout, bool floorPlans)
{
    return {
        .layout = layout,
        .hasPermission = [](const QString& section, const QString& action) { return hasPermission(section, action); },
        .terminalLoggedIn = isNeptingLoggedIn().has_value(),
        .zGenerationMethod = settings::zGenerationMethod(),
        .desktop = platform().isDesktop(),
        .floorPlans = floorPlans};
}

QList<SettingsSection> settingsMenu(const SettingsMenuInputs& in)
{
    const auto allowed = [&](const QString& action) { return !in.hasPermission || in.hasPermission(kPos, action); };
    const bool management = allowed(u"posManagement"_s);
    const bool advanced = management && allowed(u"advancedPosManagement"_s);
    QList<SettingsSection> sections;

    if (in.layout == Layout::Phone) {
        if (management) {
            SettingsSection manage{u"settings.title.manage_pos"_s, {}};
            if (advanced) {
                manage.tiles << tile(tabs::reports, u"settings.title.payment_storage_reports"_s)
                             << tile(tabs::xTicket, u"settings.title.payment_storage_x_ticket"_s);
            }
            sections << manage;
            sections << SettingsSection{u"settings.title.general_settings_default_config"_s,
                                        {tile(tabs::defaultConfig, u"settings.title.default_config"_s)}};
        }
        sections << SettingsSection{u"settings.title.ticket_settings_config"_s,
                                    {tile(tabs::ticketConfig, u"settings.title.default_config"_s)}};
        return sections;
    }

    if (management) {
        SettingsSection manage{u"settings.title.manage_pos"_s,
                               {tile(tabs::paymentStorageActions, u"settings.title.payment_storage_actions"_s)}};
        if (advanced) {
            manage.tiles << tile(tabs::xTicket, u"settings.title.payment_storage_x_ticket"_s);
            if (in.terminalLoggedIn)
                manage.tiles << tile(tabs::reports, u"settings.title.payment_storage_reports"_s);
            if (in.zGenerationMethod == u"manual")
                manage.tiles << tile(tabs::closeDay, u"settings.title.payment_storage_close_day"_s);
        }
        sections << manage;
    }
    sections << SettingsSection{u"settings.title.screen_settings"_s,
                                {tile(tabs::screenManage, u"settings.title.screen_settings_manage"_s),
                                 tile(tabs::screenImages, u"settings.title.screen_settings_images"_s),
                                 tile(tabs::screenVideos, u"settings.title.screen_settings_videos"_s)}};
    sections << SettingsSection{u"settings.title.ticket_settings_config"_s,
                                {tile(tabs::ticketConfig, u"settings.title.default_config"_s)}};
    sections << SettingsSection{u"settings.title.user_settings"_s,
                                {tile(tabs::nfcTag, u"settings.title.nfc_tag_config"_s)}};
    SettingsSection general{u"settings.title.general_settings_default_config"_s, {}};
    if (in.desktop)
        general.tiles << tile(tabs::fullscreen, QString());
    if (management)
        general.tiles << tile(tabs::defaultConfig, u"settings.title.default_config"_s);
    if (in.floorPlans)
        general.tiles << tile(tabs::floorPlan, u"floor_plan.plural"_s);
    sections << general;
    return sections;
}

QString tabTitle(Layout layout, const QString& tab)
{
    static const QStringList phoneTabs{tabs::reports, tabs::xTicket, tabs::ticketConfig, tabs::defaultConfig};
    static const QStringList largeTabs{
        tabs::paymentStorageActions, tabs::xTicket,      tabs::reports,      tabs::closeDay, tabs::screenManage,
        tabs::screenImages,          tabs::screenVideos, tabs::ticketConfig, tabs::nfcTag,   tabs::defaultConfig};
    const QStringList& known = layout == Layout::Phone ? phoneTabs : largeTabs;
    if (!known.contains(tab))
        return {};
    return i18n(u"settings.title."_s + tab);
}

SettingsPageState::SettingsPageState(Layout layout)
    : m_layout(layout), m_floorPlans(settings::floorPlanTabEnabled()), m_version(settings::version())
{}

} // namespace settings_screen
