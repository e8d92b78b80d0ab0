#include "ui/shell/update/update_available_page.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/app_icons.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/progress_ring.h"
#include "ui/common/theme.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>

UpdateAvailablePage::UpdateAvailablePage(QWidget* parent) : QWidget(parent), m_installer(installerFile())
{
    setObjectName(QStringLiteral("updateAvailablePage"));

    auto* icon = new IconFontAwesome(app_icons::solid(u"circleArrowDown").value_or(icons::circleArrowDown),
                                     app_colors::primary, QString::fromLatin1(theme::kLightFamily), 64, this);
    auto* title = ui::label(i18n(QStringLiteral("splash_screen.update_available")), ui::TextRole::Title,
                            {.objectName = QStringLiteral("updateTitle"),
                             .alignment = Qt::AlignCenter,
                             .pixelSize = 24,
                             .weight = QFont::Bold,
                             .parent = this});

    m_downloadButton = new QPushButton(i18n(QStringLiteral("splash_screen.download_now")), this);
    m_downloadButton->setObjectName(QStringLiteral("downloadButton"));
    ui::setRole(m_downloadButton, "primary");
    m_laterButton = new QPushButton(i18n(QStringLiteral("splash_screen.later")), this);
    m_laterButton->setObjectName(QStringLiteral("laterButton"));
    m_laterButton->setFlat(true);
    ui::setRole(m_laterButton, "link");

    m_ring = new ProgressRing(ProgressRing::Mode::Determinate, ProgressRing::medium(), this);
    m_percent = ui::label(QString(), ui::TextRole::Body,
                          {.objectName = QStringLiteral("progressLabel"),
                           .alignment = Qt::AlignCenter,
                           .wordWrap = false,
                           .parent = this});

    setLayout(ui::vbox(
        {
            ui::stretch(),
            {icon, 0, Qt::AlignHCenter},
            ui::space(16),
            title, // full width, so that a wrapped title gets its height
            ui::space(32),
            {m_downloadButton, 0, Qt::AlignHCenter},
            ui::space(8),
            {m_laterButton, 0, Qt::AlignHCenter},
            {m_ring, 0, Qt::AlignHCenter},
            ui::space(8),
            {m_percent, 0, Qt::AlignHCenter},
            ui::stretch(),
        },
        {.margins = {24, 24, 24, 24}}));

    connect(m_downloadButton, &QPushButton::clicked, this, [this] {
        if (!m_downloading)
            download();
    });
    connect(m_laterButton, &QPushButton::clicked, this, [] { uiServices().navigate(routes::neptingLogin); });
    setDownloading(false);
}

QString UpdateAvailablePage::percentText(double progress) { return QString::number(progress * 100.0, 'f', 1) + u'%'; }

void UpdateAvailablePage::setDownloading(bool downloading)
{
    m_downloading = downloading;
    m_downloadButton->setVisible(!downloading);
    m_laterButton->setVisible(!downloading);
    m_ring->setVisible(downloading);
    m_percent->setVisible(downloading);
}

void UpdateAvailablePage::setProgress(double progress)
{
    m_progress = progress;
    m_ring->setValue(progress);
    m_percent->setText(percentText(progress));
}

void UpdateAvailablePage::download()
{
    setProgress(0);
    setDownloading(true);
    // The system's handler lives in the GUI library; tests put their own opener in first.
    if (!updateHooks().openUrl)
        updateHooks().openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    runFor(
        this,
        downloadAndOpenInstaller(
            m_installer, [this](double progress) { setProgress(progress); }, this),
        [this](InstallerOutcome outcome) {
            if (outcome == InstallerOutcome::FolderShown) {
                alertBanner(
                    i18n(QStringLiteral("update.saved"), {{QStringLiteral("folder"), updateHooks().downloadFolder()}}),
                    banner_colors::green);
            }
            // After a failure (already logged) the buttons come back for another try or "later"; an
            // opened installer quits the app shortly.
            if (outcome != InstallerOutcome::Opened)
                setDownloading(false);
        },
        "installer download", [this] { setDownloading(false); });
}

QWidget* buildUpdateAvailablePage() { return new UpdateAvailablePage; }
