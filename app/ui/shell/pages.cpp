#include "ui/shell/pages.h"

#include "ui/payment/order_payment_page.h"

#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/live/live_page.h"
#include "ui/order/order_page_controller.h"
#include "ui/planning/planning_page.h"
#include "ui/settings/settings_page.h"
#include "ui/shell/login/login_page_controller.h"
#include "ui/shell/nepting_login/nepting_login_page.h"
#include "ui/shell/provisioning/request_password_app.h"
#include "ui/shell/splash_page.h"
#include "ui/shell/update/update_available_page.h"

#include "ui/common/label.h"
#include "ui/common/layout.h"
#include <QHash>

#include <QLabel>
#include <QVBoxLayout>

namespace {
QHash<QString, PageBuilder>& builders()
{
    static QHash<QString, PageBuilder> map;
    return map;
}
} // namespace

void registerPage(const QString& route, PageBuilder builder) { builders().insert(route, std::move(builder)); }

QWidget* buildPage(const QString& route)
{
    if (auto builder = builders().value(route))
        return builder();
    return new StagingPage(route);
}

StagingPage::StagingPage(const QString& route, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stagingPage"));
    auto* title = ui::label(route, ui::TextRole::Title,
                            {.objectName = QStringLiteral("pageTitle"), .alignment = Qt::AlignCenter, .pixelSize = 37});
    auto* caption =
        ui::label(i18n(QStringLiteral("routes.not_available")), ui::TextRole::Muted, {.alignment = Qt::AlignCenter});

    setLayout(ui::vbox({ui::stretch(), title, caption, ui::stretch()}));
}

void registerAppPages()
{
    registerOrderPages();
    registerPlanningPage();
    registerPage(routes::live, LivePageController::render);
    registerPage(routes::dashboard, DashboardPageController::render);
    registerPage(routes::orderPayments, OrderPaymentPageController::render);
    registerPage(routes::splash, [] { return new SplashScreenLoader; });
    registerPage(routes::login, buildLoginPage);
    registerPage(routes::updateAvailable, buildUpdateAvailablePage);
    registerPage(routes::neptingLogin, buildNeptingLoginPage);
    registerPage(routes::orderAddLines, buildOrderAddLinePage);
    registerPage(routes::settings, SettingsPageController::render);
}

QWidget* buildProvisioningPage() { return createRequestPasswordApp(); }
