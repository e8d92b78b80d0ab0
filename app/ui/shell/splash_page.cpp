#include "ui/shell/splash_page.h"

#include "core/events.h"
#include "core/i18n.h"
#include "core/loader/device_metadata.h"
#include "core/loader/loader_helper.h"
#include "core/loader/splash_screen.h"
#include "core/net/request_error.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/progress_ring.h"
#include "ui/common/theme.h"

#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>
#include <QTimer>

namespace {

// The free icon font has no crossed-out signal glyph; its unplugged-plug glyph says the same.
constexpr int kLogoWidth = 100;

// A centred text of the splash, across the full width.
ui::LabelOptions centred(const char* objectName, int pixelSize, QWidget* parent)
{
    return {.objectName = QLatin1String(objectName),
            .alignment = Qt::AlignCenter,
            .pixelSize = pixelSize,
            .parent = parent};
}

// How the loading ended, for the page to show.
struct SplashOutcome
{
    enum Kind {
        Offline,  // a terminal without network: nothing else runs
        HandOver, // loaded: on to the terminal login
        Stay,     // nothing to show (another run, the update page opened, or the application is ending)
        Failed,   // a step failed: `failure` says why (empty: no reason given)
    } kind = Stay;
    QString failure;
};

// The routine after the first frame. It knows nothing of the page: the loading goes on to its end
// even when the page is gone, and only a page still shown hands over or shows an error.
QCoro::Task<SplashOutcome> loadForSplash()
{
    if (!platform().isDesktop()) {
        const QString address = co_await reachabilityAddress();
        QString ping;
        if (!address.isEmpty())
            ping = co_await testPing(address, 1);
        if (ping == u"error")
            co_return SplashOutcome{SplashOutcome::Offline, {}};
    }
    try {
        const splash_screen::LoadResult result = co_await splash_screen::loadData();
        co_return SplashOutcome{result == splash_screen::LoadResult::Done ? SplashOutcome::HandOver
                                                                          : SplashOutcome::Stay,
                                {}};
    } catch (const StartupQuit&) {
        co_return SplashOutcome{}; // the application is ending
    } catch (const RequestError& e) {
        // The client has shown the banner; the page keeps the step and the reason.
        co_return SplashOutcome{SplashOutcome::Failed, e.message};
    } catch (const std::exception& e) {
        co_return SplashOutcome{SplashOutcome::Failed, QString::fromUtf8(e.what())};
    }
}

} // namespace

SplashScreenLoader::SplashScreenLoader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashPage"));
    m_step = splash_screen::loaderStepKeys().first();

    // Loading view.
    auto* loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("splashLoading"));
    m_caption = ui::label(QString(), ui::TextRole::Body, centred("splashCaption", 0, loading));
    // The ring follows the loading's steps (no animation), the white logo inside.
    m_ring = new ProgressRing(ProgressRing::Mode::Determinate, ProgressRing::large(), loading);
    m_ring->setObjectName(QStringLiteral("splashRing"));
    m_ring->setCentrePixmap(QPixmap(QStringLiteral(":/images/logo-white.png")), kLogoWidth);
    m_error = ui::label(QString(), ui::TextRole::Error, centred("splashError", 0, loading));
    m_error->hide();

    // Network-error view.
    auto* offline = new QWidget(this);
    offline->setObjectName(QStringLiteral("splashNetworkError"));
    auto* icon =
        new IconFontAwesome(icons::plugCircleXmark, theme::kErrorRed, QStringLiteral("FontAwesomeLight"), 60, offline);
    auto* offlineTitle = ui::label(i18n(QStringLiteral("splash_screen.network_error")), ui::TextRole::Title,
                                   centred("splashNetworkErrorTitle", 34, offline));
    auto* offlineHelper = ui::label(i18n(QStringLiteral("splash_screen.network_error_helper")), ui::TextRole::Body,
                                    centred("splashNetworkErrorHelper", 34, offline));

    m_views = new QStackedWidget(this);
    m_views->addWidget(loading);
    m_views->addWidget(offline);

    // The texts take the full width (centred inside it) so that a long caption or error never wraps
    // into the ring's narrow column.
    loading->setLayout(ui::vbox(
        {ui::stretch(), m_caption, ui::space(20), {m_ring, 0, Qt::AlignHCenter}, ui::space(20), m_error, ui::stretch()},
        {.margins = {24, 24, 24, 24}}));
    offline->setLayout(ui::vbox({ui::stretch(),
                                 {icon, 0, Qt::AlignHCenter},
                                 ui::space(50),
                                 offlineTitle,
                                 ui::space(15),
                                 offlineHelper,
                                 ui::stretch()},
                                {.margins = {24, 24, 24, 24}}));
    setLayout(ui::vbox({m_views}));

    eventBus().subscribe<SplashScreenStep>(this, [this](const SplashScreenStep& event) { onStep(event.step); });
    render();
    // After the first frame: the page is on screen before the loading starts.
    QTimer::singleShot(0, this, &SplashScreenLoader::start);
}

void SplashScreenLoader::start()
{
    runFor(
        this, loadForSplash(),
        [this](const SplashOutcome& outcome) {
            switch (outcome.kind) {
            case SplashOutcome::Offline:
                showNetworkError();
                break;
            case SplashOutcome::HandOver:
                uiServices().navigate(routes::neptingLogin);
                break;
            case SplashOutcome::Failed:
                showFailure(outcome.failure);
                break;
            case SplashOutcome::Stay:
                break;
            }
        },
        "splash loading");
}

void SplashScreenLoader::onStep(const QString& key)
{
    const std::optional<double> progress = splash_screen::stepProgress(key);
    if (!progress)
        return;
    m_step = key;
    m_progress = *progress;
    render();
}

void SplashScreenLoader::showNetworkError()
{
    m_networkError = true;
    render();
}

void SplashScreenLoader::showFailure(const QString& message)
{
    m_failure = message.isEmpty() ? i18n(QStringLiteral("general.error_occurred")) : message;
    render();
}

void SplashScreenLoader::render()
{
    m_views->setCurrentIndex(m_networkError ? 1 : 0);
    m_ring->setValue(m_progress);
    m_caption->setText(splash_screen::stepCaption(m_step) + QStringLiteral(" ..."));
    m_error->setVisible(!m_failure.isEmpty());
    if (!m_failure.isEmpty()) {
        m_error->setText(i18n(QStringLiteral("splash_screen.failed"), {{QStringLiteral("error"), m_failure}}) + u'\n'
                         + i18n(QStringLiteral("splash_screen.restart")));
    }
}
