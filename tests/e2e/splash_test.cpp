// The splash page against the demo back-end: the ring follows the loaders' steps, the page hands over
// to the terminal login once everything is loaded, and stops on the step that failed.
#include "support/backend_fixture.h"

#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/store/hive_helper.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/platform.h"
#include "ui/shell/splash_page.h"

#include <QCoroTask>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using SplashTest = ProvisionedBackendFixture;

namespace {

QCoro::Task<void> recordHook(QStringList* calls, QString name)
{
    calls->append(name);
    co_return;
}

} // namespace

TEST_F(SplashTest, SplashHandsOverToTheTerminalLoginAfterItsSteps)
{
    using namespace std::chrono_literals;
    QStringList sequence;
    auto sub = eventBus().subscribe<SplashScreenStep>([&](const SplashScreenStep& e) { sequence.append(e.step); });
    startupHooks().registerChannelHandlers = [&] { return recordHook(&sequence, "hook:channels"); };
    startupHooks().connectRealtime = [&] { return recordHook(&sequence, "hook:realtime"); };
    startupHooks().checkForUpdate = [&]() -> QCoro::Task<bool> {
        sequence.append("hook:update");
        co_return false;
    };
    // The pause before the hand-over is looked at here: the clock moves only when the test says.
    store.clock().setRunAtOnce(false);

    bool redirectShown = false;
    auto redirect = eventBus().subscribe<SplashScreenStep>([&](const SplashScreenStep& e) {
        if (e.step == u"redirect")
            redirectShown = true;
    });
    auto page = std::make_unique<SplashScreenLoader>();
    EXPECT_EQ(page->currentStep(), "clean_boxes");
    EXPECT_EQ(page->progress(), 0.0);

    // "redirect" stays on screen two seconds before the hand-over.
    ASSERT_TRUE(testenv::waitFor([&] { return store.clock().pending().contains(2000ms); }, 20000));
    EXPECT_TRUE(redirectShown);
    store.clock().advance(1999ms);
    EXPECT_TRUE(ui.routes.isEmpty());
    store.clock().advance(1ms);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(ui.routes, QStringList{"/nepting-login"});
    EXPECT_EQ(page->currentStep(), "redirect");
    EXPECT_DOUBLE_EQ(page->progress(), 1.0);
    EXPECT_TRUE(page->failure().isEmpty());
    EXPECT_FALSE(splash_screen::isLoading());

    // The step events reach listeners on a later turn, so the hooks and the steps are compared apart.
    const QStringList steps = sequence.filter(QRegularExpression("^[a-z_]+$"));
    const qsizetype tail = steps.indexOf("ticket_customizations");
    ASSERT_GE(tail, 0);
    EXPECT_EQ(steps.mid(tail),
              (QStringList{"ticket_customizations", "channel", "init_socket", "second_screen", "redirect"}));
    EXPECT_EQ(sequence.filter("hook:"), (QStringList{"hook:channels", "hook:realtime", "hook:update"}));
    // A desktop makes no reachability test: after the fixture's provisioning, the first request is the
    // device record.
    const QJsonArray log = journal();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0][u"path"].toString(), "/device-provisioning");
    EXPECT_EQ(log[1][u"path"].toString(), "/api/v2/devices/VIRTUALDEVICE");
    EXPECT_EQ(page->findChild<QLabel*>("splashCaption")->textFormat(), Qt::PlainText);
}

TEST_F(SplashTest, SplashStopsOnTheFailedStep)
{
    failNext("GET", "/api/v2/pos/products/listing", 500);
    auto page = std::make_unique<SplashScreenLoader>();

    ASSERT_TRUE(testenv::waitFor([&] { return !page->failure().isEmpty(); }, 20000)) << "the splash must not hang";
    testenv::processEvents();
    EXPECT_EQ(page->currentStep(), "products");
    EXPECT_DOUBLE_EQ(page->progress(), 11.0 / 33.0);
    EXPECT_EQ(page->findChild<QLabel*>("splashCaption")->text(), splash_screen::stepCaption("products") + " ...");
    const QLabel* error = page->findChild<QLabel*>("splashError");
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_EQ(ui.banners.size(), 1) << "the client reports the failure once";
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_TRUE(splash_screen::isLoading()) << "the loading flag stays set until the application restarts";

    // Nothing more is asked: the later steps never start.
    QTest::qWait(200);
    EXPECT_EQ(journal().last()[u"path"].toString(), "/api/v2/pos/products/listing");
}

TEST_F(SplashTest, SplashOpensTheUpdatePageInsteadWhenANewerVersionExists)
{
    startupHooks().checkForUpdate = []() -> QCoro::Task<bool> { co_return true; };
    auto page = std::make_unique<SplashScreenLoader>();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(ui.routes, QStringList{"/update-available"});
}

TEST_F(SplashTest, TerminalWithoutNetworkShowsTheNetworkErrorView)
{
    testenv::setDesktop(false);
    DeploymentSettings deployment = DeploymentSettings::current();
    deployment.pingUrl = QStringLiteral("http://127.0.0.1:9/unreachable"); // the discard port: refused
    DeploymentSettings::setForTests(deployment);
    clearJournal();

    auto page = std::make_unique<SplashScreenLoader>();
    ASSERT_TRUE(testenv::waitFor([&] { return page->networkError(); }, 20000));
    QTest::qWait(100);
    EXPECT_EQ(page->findChild<QWidget*>("splashNetworkError")->isVisibleTo(page.get()), true);
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_FALSE(splash_screen::isLoading()) << "nothing else runs";
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(SplashTest, ASecondLoadingWhileOneRunsDoesNothing)
{
    latency(std::chrono::milliseconds(50));
    auto first = splash_screen::loadData();
    ASSERT_TRUE(splash_screen::isLoading());
    EXPECT_EQ(QCoro::waitFor(splash_screen::loadData()), splash_screen::LoadResult::AlreadyRunning);
    EXPECT_EQ(QCoro::waitFor(std::move(first)), splash_screen::LoadResult::Done);
    EXPECT_FALSE(splash_screen::isLoading());
}
