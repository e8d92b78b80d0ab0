#include "ui/settings/second_screen_pages.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/settings_screen/second_screen.h"
#include "ui/common/layout.h"
#include "ui/common/loader.h"
#include "ui/settings/settings_tiles.h"

#include <QStackedLayout>

using namespace Qt::StringLiterals;
using namespace settings_screen;

namespace {

QCoro::Task<void> refreshVideoAndSay()
{
    const bool done = co_await refreshSecondScreenVideo();
    if (done)
        alertBanner(i18n(u"general.download_done"_s), banner_colors::green);
}

} // namespace

SettingsManageScreenPage::SettingsManageScreenPage(QWidget* parent)
    : QWidget(parent), m_current(openSecondDisplayChoice())
{
    setObjectName(u"settingsManageScreenPage"_s);
    setLayout(ui::vbox({}));
    redraw();
}

void SettingsManageScreenPage::redraw()
{
    QList<QWidget*> tiles;
    for (const QString& choice : secondDisplayChoices()) {
        auto* tile = new SettingsActionTile(i18n(u"settings.screen_display."_s + choice),
                                            choice == m_current ? app_colors::primary : tw_colors::grey800);
        tile->setObjectName(u"secondDisplay_"_s + choice);
        connect(tile, &QAbstractButton::clicked, this, [this, choice] {
            m_current = choice;
            fireAndForget(chooseSecondDisplay(choice), "choose the customer display's mode");
            // Redrawn after the click has finished with its tile.
            QMetaObject::invokeMethod(this, &SettingsManageScreenPage::redraw, Qt::QueuedConnection);
        });
        tiles.append(tile);
    }
    ui::replaceIn(static_cast<QBoxLayout*>(layout()), settingsTileGrid(Layout::Large, tiles), 1);
}

SettingsManageScreenImagesPage::SettingsManageScreenImagesPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsManageScreenImagesPage"_s);
    auto* tile = new SettingsActionTile(i18n(u"settings.download_images"_s));
    tile->setObjectName(u"secondScreenImages"_s);
    auto* loader = new Loader(38);
    loader->setObjectName(u"secondScreenImagesLoader"_s);
    auto* cell = new QWidget;
    auto* stack = new QStackedLayout(cell);
    stack->addWidget(tile);
    auto* loading = new QWidget;
    loading->setLayout(ui::hbox({ui::stretch(), loader, ui::stretch()}));
    stack->addWidget(loading);
    connect(tile, &QAbstractButton::clicked, this, [this, stack] {
        stack->setCurrentIndex(1);
        // The page always leaves its loading state; green only when every picture arrived.
        runFor(
            this, refreshSecondScreenImages(),
            [stack](bool written) {
                if (written)
                    alertBanner(i18n(u"general.download_done"_s), banner_colors::green);
                stack->setCurrentIndex(0);
            },
            "download the customer display's pictures", [stack] { stack->setCurrentIndex(0); });
    });
    setLayout(ui::vbox({settingsTileGrid(Layout::Large, {cell})}));
}

SettingsManageScreenVideosPage::SettingsManageScreenVideosPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"settingsManageScreenVideosPage"_s);
    auto* tile = new SettingsActionTile(i18n(u"settings.download_video"_s));
    tile->setObjectName(u"secondScreenVideo"_s);
    connect(tile, &QAbstractButton::clicked, this,
            [] { fireAndForget(refreshVideoAndSay(), "download the customer display's video"); });
    setLayout(ui::vbox({settingsTileGrid(Layout::Large, {tile})}));
}
