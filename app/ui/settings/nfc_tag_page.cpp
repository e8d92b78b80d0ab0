#include "ui/settings/nfc_tag_page.h"

#include "core/colors.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/settings_screen/device_actions.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// The banner is the post's own: it shows even when the tab has closed meanwhile.
QCoro::Task<bool> registerAndSay(QString tag)
{
    const bool taken = co_await settings_screen::registerUserNfcTag(tag);
    if (taken)
        alertBanner(i18n(u"general.init_done"_s), banner_colors::green);
    else
        alertBanner(i18n(u"general.error_occurred"_s), banner_colors::redAccent);
    co_return taken;
}

} // namespace

SettingsNfcTagConfigPage::SettingsNfcTagConfigPage(std::function<void()> backToMenu, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsNfcTagPage"_s);
    const ui::LabelOptions big{.alignment = Qt::AlignCenter, .pixelSize = 28, .weight = QFont::Bold};
    setLayout(ui::vbox({ui::stretch(), ui::label(i18n(u"scan.in_progress"_s), ui::TextRole::Title, big),
                        ui::label(i18n(u"scan.scan_helper"_s), ui::TextRole::Title, big), ui::stretch()}));
    m_nfcTags = eventBus().subscribe<ScanNfc>([this, backToMenu = std::move(backToMenu)](const ScanNfc& scan) {
        // Two badges post side by side; only a post the server took closes the tab, and only while it lives.
        runFor(
            this, registerAndSay(scan.uid),
            [backToMenu](bool taken) {
                if (taken)
                    backToMenu();
            },
            "record a badge");
    });
}
