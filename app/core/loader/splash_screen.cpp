#include "core/loader/splash_screen.h"
#include "core/routing/routes.h"

#include "core/channels/binary_messenger.h"
#include "core/channels/display_manager.h"
#include "core/clock.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/loader/loader_helper.h"
#include "core/loader/startup_hooks.h"
#include "core/seams.h"
#include "core/ui_services.h"

#include <QCoreApplication>

namespace splash_screen {

namespace {
bool g_loading = false;
const bool kRegistered = registerSeamReset([] { g_loading = false; });

void fireStep(const char* key) { eventBus().fire(SplashScreenStep{QString::fromLatin1(key)}); }
} // namespace

const QStringList& loaderStepKeys()
{
    static const QStringList keys{
        QStringLiteral("clean_boxes"),
        QStringLiteral("open_boxes"),
        QStringLiteral("device_infos"),
        QStringLiteral("config_file"),
        QStringLiteral("organization_infos"),
        QStringLiteral("organization_customizations"),
        QStringLiteral("resources"),
        QStringLiteral("storage_location"),
        QStringLiteral("storage_locations"),
        QStringLiteral("devices"),
        QStringLiteral("products"),
        QStringLiteral("premises"),
        QStringLiteral("rooms"),
        QStringLiteral("accounts"),
        QStringLiteral("members"),
        QStringLiteral("payment_modes"),
        QStringLiteral("customer_categories"),
        QStringLiteral("product_categories"),
        QStringLiteral("price_categories"),
        QStringLiteral("attributes"),
        QStringLiteral("attribute_values"),
        QStringLiteral("tags"),
        QStringLiteral("floor_plans"),
        QStringLiteral("templates"),
        QStringLiteral("grid_layouts"),
        QStringLiteral("coupons"),
        QStringLiteral("second_screen_images"),
        QStringLiteral("second_screen_video"),
        QStringLiteral("ticket_customizations"),
        QStringLiteral("channel"),
        QStringLiteral("init_socket"),
        QStringLiteral("second_screen"),
        QStringLiteral("redirect"),
    };
    return keys;
}

QString stepCaption(const QString& key) { return i18n(QStringLiteral("splash_screen.") + key); }

std::optional<double> stepProgress(const QString& key)
{
    const qsizetype index = loaderStepKeys().indexOf(key);
    if (index < 0)
        return std::nullopt;
    return double(index + 1) / double(loaderStepKeys().size());
}

QCoro::Task<LoadResult> loadData()
{
    if (g_loading)
        co_return LoadResult::AlreadyRunning;
    g_loading = true;

    LoaderHelper loader;
    co_await loader.init();

    fireStep("channel");
    if (startupHooks().registerChannelHandlers)
        co_await startupHooks().registerChannelHandlers();

    fireStep("init_socket");
    if (startupHooks().connectRealtime)
        co_await startupHooks().connectRealtime();

    fireStep("second_screen");
    co_await DisplayManagerHelper::instance().initSecondScreen();

    fireStep("redirect");
    if (startupHooks().checkForUpdate && co_await startupHooks().checkForUpdate()) {
        g_loading = false;
        uiServices().navigate(routes::updateAvailable);
        co_return LoadResult::UpdateOpened;
    }

    // The pause counts from when "redirect" is shown: its delivery is already queued, so one turn of
    // the loop lets it through first.
    co_await NextTurn{&eventBus()};
    co_await appclock::sleepFor(kHandOverDelay, QCoreApplication::instance());
    g_loading = false;
    co_return LoadResult::Done;
}

bool isLoading() { return g_loading; }

void resetForTests() { g_loading = false; }

} // namespace splash_screen
