#include "ui/shell/init_app.h"

#include "domain/settings_screen/terminal_reports.h"

#include "core/config/config_file.h"
#include "core/connectivity.h"
#include "core/crash/crash_reporting.h"
#include "core/event_bus.h"
#include "core/i18n.h"
#include "core/inbound/inbound_handlers.h"
#include "core/inbound/nepting_handler.h"
#include "core/loader/loader_helper.h"
#include "core/loader/startup_hooks.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/store/box_store.h"
#include "core/task.h"
#include "core/update/app_update.h"
#include "domain/payment/card_print.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/refunds.h"
#include "domain/realtime/realtime_handlers.h"
#include "domain/scan/scan_dispatcher.h"
#include "domain/settings_screen/terminal_reports.h"
#include "domain/terminal_login.h"
#include "ui/common/action_text_keyboard.h"
#include "ui/common/theme.h"
#include "ui/coupons/scan_dialogs.h"
#include "ui/payment/register_dialogs.h"
#include "ui/shell/main_window.h"
#include "ui/shell/nepting_login/nepting_login_page.h"
#include "ui/shell/pages.h"
#include "ui/shell/scanner_key_filter.h"
#include "ui/shell/sound_output.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>

#include <cstdio>

namespace {
// Exit code of a start-up that could not open its local data.
constexpr int kStoreFailureExitCode = 3;
} // namespace

StartupResult initApp()
{
    StartupResult result;
    // The bus exists before any screen, for the whole process.
    static EventBus* bus = new EventBus(qApp);
    registerEventBus(bus);

    // Crash reporting runs on the terminals only.
    if (!platform().isDesktop())
        initFirebase();

    // Texts follow the platform's language (one of the three we translate); formats follow the
    // texts, in the platform's region when it speaks that language. Qt's own widgets (calendars,
    // spin boxes) read the default locale, so it is the app's too.
    QLocale::setDefault(QLocale::system());
    Translator::instance().load(Translator::languageFor(QLocale::system().name()));
    QLocale::setDefault(appLocale());

    try {
        LoaderHelper().initHive();
    } catch (const StoreError& e) {
        result.error =
            i18n(QStringLiteral("startup.store_error"), {{QStringLiteral("error"), QString::fromUtf8(e.what())}});
        return result;
    }
    // The file is named after the serial number, which the config box only holds once the splash has
    // read the device's identity: ask for it here (the system channel on a terminal).
    QString serial;
    try {
        serial = waitForTask(getSystemInfoSN());
    } catch (const std::exception& e) {
        qWarning("start-up: the serial number is unknown (%s)", e.what());
    }
    result.hasConfigFile = !serial.isEmpty() && existConfigFile(serial);
    result.ok = true;
    return result;
}

void installStartupHooks()
{
    StartupHooks& hooks = startupHooks();
    hooks.registerChannelHandlers = registerInboundChannelHandlers;
    hooks.connectRealtime = [] { return initSocketIo(); };
    hooks.checkForUpdate = [] { return fetchAppUpdate(); };
    // A simulated terminal may have plugged in its own USB devices already.
    if (!neptingLoginEnvironment().listUsbDevices)
        neptingLoginEnvironment().listUsbDevices = serialPortDevices;
}

void resumeAwaitedTerminalAnswers()
{
    installCardPrintRecorder();
    refund_recorder::install();
    forgetUnansweredCardSale();
    forgetOldSettledResults();
}

void startViewTree(MainWindow& window, bool hasConfigFile)
{
    registerAppPages();
    installStartupHooks();
    registerDomainDialogs();
    registerScanDialogs();
    installScanDispatcher();
    installSoundOutput();
    resumeAwaitedTerminalAnswers();
    settings_screen::installTerminalReportPrinting();
    if (hasConfigFile) {
        // Lives as long as the routed application, i.e. the window.
        new ConnectivityWatcher(&window);
        window.navigate(routes::splash);
    } else {
        window.setRootPage(buildProvisioningPage());
    }
}

int runApp(QApplication& application, QSize windowSize, bool screen)
{
    // Whatever way the program ends from here (the loop left, a failed start), what the store still
    // holds in memory reaches the disk first.
    const auto closeStore = qScopeGuard([] { BoxStore::instance().shutdown(); });
    theme::apply(application);
    // Only the terminals have an on-screen keyboard for the field strip to sit on.
    KeyboardActionBar::setOnScreenKeyboard(!platform().isDesktop());
    // A desktop's scanner types its codes as keys; a terminal's scanner sends them on its channel.
    if (platform().isDesktop())
        ScannerKeyFilter::install(application);
    const StartupResult startup = initApp();
    if (!startup.ok) {
        std::fprintf(stderr, "pos: %s\n", qPrintable(startup.error));
        if (QGuiApplication::platformName() != u"offscreen" && QGuiApplication::platformName() != u"minimal")
            QMessageBox::critical(nullptr, QStringLiteral("POS"), startup.error);
        return kStoreFailureExitCode;
    }

    MainWindow window;
    // A desktop window: the size of the app's view, centred on the screen, shown and focused. (The
    // terminals' native side owns their window; immersive mode and the on-screen keyboard toolbar
    // belong to them and have no desktop counterpart.)
    if (screen)
        window.keepScreenSize(windowSize);
    else
        window.resize(windowSize);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    startViewTree(window, startup.hasConfigFile);
    window.show();
    window.raise();
    window.activateWindow();
    return application.exec();
}
