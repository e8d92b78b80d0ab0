#include "ui/settings/default_config_page.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/settings_screen/device_actions.h"
#include "ui/common/dialog_host.h"
#include "ui/common/layout.h"
#include "ui/common/look.h"
#include "ui/common/super_dialog.h"
#include "ui/order/confirm_dialogs.h"
#include "ui/settings/settings_tiles.h"

#include <QScrollArea>

using namespace Qt::StringLiterals;
using namespace settings_screen;

namespace {

// The banner belongs to the action, not to the page: it shows even when the tab closed meanwhile.
QCoro::Task<void> reloadAndSay(Reload reload)
{
    const bool done = co_await reloadList(reload);
    if (done)
        alertBanner(i18n(u"general.update_done"_s), banner_colors::green);
}

QCoro::Task<void> askThenReset()
{
    SuperDialog* dialog = makeConfirmDialog(u"settings.reset_confirm_title"_s, u"settings.reset_confirm_text"_s);
    dialog->setObjectName(u"settingsResetConfirm"_s);
    const int answer = co_await showDialog(dialog);
    if (answer != QDialog::Accepted)
        co_return;
    const ResetOutcome outcome = co_await resetDevice();
    if (outcome == ResetOutcome::ConfigFileKept)
        alertBanner(i18n(u"settings.reset_failed"_s), banner_colors::redAccent);
}

} // namespace

SettingsDefaultConfigPage::SettingsDefaultConfigPage(Layout layout, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsDefaultConfigPage"_s);
    QList<QWidget*> tiles;
    int index = 0;
    for (const ReloadTile& entry : reloadTiles(layout)) {
        auto* tile = new SettingsActionTile(i18n(entry.label));
        tile->setObjectName(u"settingsReload_"_s + QString::number(index++));
        tile->setProperty("labelKey", entry.label);
        connect(tile, &QAbstractButton::clicked, this,
                [reload = entry.reload] { fireAndForget(reloadAndSay(reload), "reload a list"); });
        tiles.append(tile);
    }
    auto* reset = new SettingsActionTile(i18n(u"settings.reset"_s), tw_colors::red400);
    reset->setObjectName(u"settingsReset"_s);
    connect(reset, &QAbstractButton::clicked, this, [] { fireAndForget(askThenReset(), "reset the device"); });
    tiles.append(reset);
    setLayout(ui::vbox({ui::Item(ui::scrollArea(settingsTileGrid(layout, tiles)))}));
}
