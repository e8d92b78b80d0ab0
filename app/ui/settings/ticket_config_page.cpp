#include "ui/settings/ticket_config_page.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/settings_screen/device_actions.h"
#include "ui/common/layout.h"
#include "ui/settings/settings_tiles.h"

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<void> refreshAndSay(Layout layout)
{
    const bool done = co_await settings_screen::refreshTicketCustomization(layout);
    if (done)
        alertBanner(i18n(u"general.update_done"_s), banner_colors::green);
}

} // namespace

SettingsTicketConfigPage::SettingsTicketConfigPage(Layout layout, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsTicketConfigPage"_s);
    auto* tile = new SettingsActionTile(i18n(u"settings.load_backoffice_settings"_s));
    tile->setObjectName(u"settingsTicketRefresh"_s);
    connect(tile, &QAbstractButton::clicked, this,
            [layout] { fireAndForget(refreshAndSay(layout), "refresh the ticket texts"); });
    setLayout(ui::vbox({settingsTileGrid(layout, {tile})}));
}
