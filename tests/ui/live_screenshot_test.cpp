// Pictures of the live screen (orders, preparation, tables with a drawer open, history, spaces, the
// kiosk dialogs) and of the home screen in both layouts (with the phone's tables and the filter
// panels), against the demo back-end, written to docs/ when POS_WRITE_SCREENSHOTS=1.
#include "support/backend_fixture.h"
#include "support/grab_helper.h"
#include "support/kit_helpers.h"
#include "support/test_env.h"

#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/dashboard/dashboard_state.h"
#include "domain/live/live_page_state.h"
#include "ui/common/dialog_host.h"
#include "ui/dashboard/dashboard_filter_panel.h"
#include "ui/dashboard/dashboard_page.h"
#include "ui/live/card_grid_view.h"
#include "ui/live/live_page.h"
#include "ui/live/resource_actions.h"
#include "ui/live/resource_tiles.h"
#include "ui/live/slide_drawer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QSize kPhone(480, 900);

class LiveScreenshot : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"rooms", "tags", "products"});
        premisesBox().put("list", backend().getJson(u"/__test/state"_s)[u"data"_s][u"premises"_s].toArray());
        devicesBox().put("device_premises", QJsonArray{"prem_main"});
        DeploymentSettings settings = DeploymentSettings::current();
        settings.imageHost = backend().baseUrl();
        DeploymentSettings::setForTests(settings);
        testenv::run(fetchAccount());
    }

    void showLive(kit_test::MainWindow& window, LivePage*& page)
    {
        testenv::setDeviceModel("E800");
        window.window.resize(grab::kLarge);
        page = new LivePage;
        window.window.setCentralWidget(page);
        ASSERT_TRUE(
            testenv::waitFor([page] { return page->state()->loadedOnce() && !page->state()->loading(); }, 10000));
        QTest::qWait(150);
    }

    void waitLoaded(LivePage* page)
    {
        ASSERT_TRUE(
            testenv::waitFor([page] { return page->state()->loadedOnce() && !page->state()->loading(); }, 10000));
        QTest::qWait(300);
    }

    void save(kit_test::MainWindow& window, const QString& name)
    {
        QTest::qWait(250);
        grab::save(grab::composeWindow(&window.window), name);
    }

    kit_test::ThemeApplied themed;
    RecordingUiServices ui;
};

} // namespace

TEST_F(LiveScreenshot, LiveViews)
{
    configBox().put("posLivePreparationEnabled", true);
    kit_test::MainWindow window;
    LivePage* page = nullptr;
    showLive(window, page);
    ASSERT_NE(page->findChild<CardGridView*>(u"ordersContent"_s), nullptr);
    save(window, u"live_orders_large"_s);

    page->state()->setOnlyWaitingPreparation(true);
    ASSERT_TRUE(testenv::waitFor([page] { return page->findChild<CardGridView*>(u"preparationContent"_s); }));
    save(window, u"live_preparation_large"_s);

    page->state()->showTables();
    waitLoaded(page);
    auto* bar = page->findChild<TableResourceCard*>(u"tableTile_res_table_1"_s);
    ASSERT_TRUE(bar);
    bar->tap();
    QTest::qWait(300);
    EXPECT_TRUE(bar->drawer()->isOpen());
    save(window, u"live_tables_drawer_large"_s);

    page->state()->showHistory();
    waitLoaded(page);
    save(window, u"live_history_large"_s);

    page->state()->showPhysicalSpaces();
    waitLoaded(page);
    ASSERT_NE(page->findChild<QWidget*>(u"spacePanel_res_space_lounge"_s), nullptr);
    save(window, u"live_spaces_large"_s);
}

TEST_F(LiveScreenshot, LiveOnAPhone)
{
    testenv::setDeviceModel("A920");
    kit_test::MainWindow window;
    window.window.resize(kPhone);
    auto* page = new LivePage;
    window.window.setCentralWidget(page);
    waitLoaded(page);
    page->state()->showTables();
    waitLoaded(page);
    save(window, u"live_tables_phone"_s);
}

TEST_F(LiveScreenshot, KioskDialogs)
{
    kit_test::MainWindow window;
    LivePage* page = nullptr;
    showLive(window, page);
    {
        QCoro::Task<void> asked = ResourceActionsContent::sendMessage(u"res_table_1"_s);
        ASSERT_TRUE(testenv::waitFor([] { return hostWindow()->findChild<SuperDialog*>(u"kioskConfirmation"_s); }));
        save(window, u"live_kiosk_message_large"_s);
        auto* dialog = hostWindow()->findChild<SuperDialog*>(u"kioskConfirmation"_s);
        dialog->closeButton()->click();
        testenv::run(std::move(asked));
    }
    {
        QCoro::Task<void> asked = ResourceActionsContent::broadcast(u"res_table_1"_s);
        ASSERT_TRUE(testenv::waitFor([] { return hostWindow()->findChild<DialogSendAdvertisments*>(); }, 10000));
        QTest::qWait(600);
        save(window, u"live_kiosk_advertisments_large"_s);
        hostWindow()->findChild<DialogSendAdvertisments*>()->closeButton()->click();
        testenv::run(std::move(asked));
    }
}

TEST_F(LiveScreenshot, Dashboards)
{
    configBox().put("posOrderOnHoldAlert", true);
    {
        testenv::setDeviceModel("E800");
        kit_test::MainWindow window;
        window.window.resize(grab::kLarge);
        auto* page = static_cast<DashboardPageBase*>(DashboardPageController::render());
        window.window.setCentralWidget(page);
        ASSERT_TRUE(testenv::waitFor([page] { return page->state()->loadedOnce(); }, 10000));
        QTest::qWait(500);
        save(window, u"dashboard_large"_s);
        page->openFilters();
        save(window, u"dashboard_filters_large"_s);
    }
    {
        testenv::setDeviceModel("A920");
        kit_test::MainWindow window;
        window.window.resize(kPhone);
        auto* page = static_cast<DashboardPageBase*>(DashboardPageController::render());
        window.window.setCentralWidget(page);
        ASSERT_TRUE(testenv::waitFor([page] { return page->state()->loadedOnce(); }, 10000));
        QTest::qWait(500);
        save(window, u"dashboard_phone"_s);
        page->openFilters();
        save(window, u"dashboard_filters_phone"_s);
        page->filterPanel()->close();
        page->state()->setActiveDashboard(u"tables"_s);
        ASSERT_TRUE(testenv::waitFor([page] { return !page->state()->tablesLoading(); }, 10000));
        save(window, u"dashboard_tables_phone"_s);
    }
}
