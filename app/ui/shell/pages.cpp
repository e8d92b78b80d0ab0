#include "ui/shell/pages.h"

#include "core/i18n.h"
#include "core/platform.h"
#include "core/routing/routes.h"
#include "core/ui_services.h"
#include "ui/shell/login/login_page_controller.h"
#include "ui/shell/provisioning/request_password_app.h"
#include "ui/shell/splash_page.h"
#include "ui/shell/update/update_available_page.h"

#include <QHash>
#include <QLabel>
#include <QTimer>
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
    auto* title = new QLabel(route, this);
    title->setObjectName(QStringLiteral("pageTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(28);
    title->setFont(font);
    auto* caption = new QLabel(i18n(QStringLiteral("routes.not_available")), this);
    caption->setTextFormat(Qt::PlainText);
    caption->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title);
    layout->addWidget(caption);
    layout->addStretch();
}

void registerAppPages()
{
    registerPage(routes::splash, [] { return new SplashScreenLoader; });
    registerPage(routes::login, buildLoginPage);
    registerPage(routes::updateAvailable, buildUpdateAvailablePage);
    // The payment-terminal login has nothing to do on a desktop: it hands over to the PIN login at once.
    registerPage(routes::neptingLogin, [] {
        auto* page = new StagingPage(routes::neptingLogin);
        if (platform().isDesktop())
            QTimer::singleShot(0, page, [] { uiServices().navigate(routes::login); });
        return page;
    });
}

QWidget* buildProvisioningPage() { return createRequestPasswordApp(); }
