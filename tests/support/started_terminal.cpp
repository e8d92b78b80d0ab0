#include "support/started_terminal.h"

#include "core/config/deployment_settings.h"
#include "core/device.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "domain/account.h"
#include "domain/order/order_requests.h"
#include "ui/catalogue/order_add_line_page.h"
#include "ui/order/phone/order_page.h"
#include "ui/shell/init_app.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QPointer>

using namespace Qt::StringLiterals;

void StartedTerminalFixture::startTerminal(const Start& start)
{
    PlatformProfile profile = platform().profile();
    profile.desktop = false;
    profile.brand = QStringLiteral("PAX");
    platform().setProfile(profile);
    simulator = std::make_unique<TerminalSimulator>(TerminalSimulatorOptions{.model = start.model});
    simulator->install();
    if (start.realtime) {
        DeploymentSettings deployment = DeploymentSettings::current();
        deployment.realtimeUrl = backend().baseUrl();
        DeploymentSettings::setForTests(deployment);
    }
    provision(simulator->serial());
    if (HasFatalFailure())
        return;
    window = std::make_unique<MainWindow>();
    if (start.keepScreenSize)
        window->keepScreenSize(start.size);
    else
        window->resize(start.size);
    startViewTree(*window, true);
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->currentRoute() == routes::login; }, 30000))
        << window->currentRoute().toStdString();
    store.clock().setRunAtOnce(false);
    clock_ = &store.clock();
    ASSERT_EQ(testenv::run(loginWithCode(u"claire"_s, u"123456"_s)), LoginOutcome::LoggedIn);
    if (start.realtime) {
        ASSERT_TRUE(waitUntil([] {
            SocketIoClient* client = SocketIoHelper::instance().current();
            return client && client->isConnected();
        }));
    }
}

void StartedTerminalFixture::TearDown()
{
    clock_ = nullptr;
    if (SocketIoClient* client = SocketIoHelper::instance().current())
        client->disconnectFromServer();
    window.reset();
    testenv::processEvents();
    simulator.reset();
    ProvisionedBackendFixture::TearDown();
}

bool StartedTerminalFixture::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return testenv::waitFollowing(clock_, done, timeoutMs);
}

void StartedTerminalFixture::replacePage(const std::function<void()>& step)
{
    QPointer<QWidget> before = window->currentPage();
    step();
    EXPECT_TRUE(waitUntil([&] { return before.isNull(); })) << "still on " << window->currentRoute().toStdString();
}

QString StartedTerminalFixture::openNewOrder()
{
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    const QString id = created ? (*created)["order"]["_id"].toString() : QString();
    EXPECT_FALSE(id.isEmpty());
    replacePage([&] { window->navigate(routes::order); });
    return id;
}

OrderAddLinePage* StartedTerminalFixture::openAddLines()
{
    auto* order = page<phone::OrderPage>();
    if (!order)
        return nullptr;
    auto* add = order->findChild<QAbstractButton*>(u"addProductButton"_s);
    if (!add)
        return nullptr;
    replacePage([&] { add->click(); });
    return page<OrderAddLinePage>();
}

QStringList StartedTerminalFixture::productsIn(const QJsonArray& lines)
{
    QStringList products;
    for (const QJsonValue& line : lines)
        products << line["product"].toString();
    return products;
}
