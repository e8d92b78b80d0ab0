// The planning's bars on the real widgets against the demo back-end: the large bar's buttons per view,
// its day, clock and today button, its menus; the refresh mark set by the real-time events each layout
// hears (pushed by the back-end) and cleared by refresh, which loads the view and the alerts again.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include "core/clock.h"
#include "core/config/deployment_settings.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/planning/planning_page_model.h"
#include "domain/realtime/realtime_handlers.h"
#include "domain/settings.h"
#include "ui/alerts/alerts_button.h"
#include "ui/common/badge.h"
#include "ui/nav/nav_buttons.h"
#include "ui/nav/nav_icon_button.h"
#include "ui/planning/planning_app_nav.h"
#include "ui/planning/planning_page.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class PlanningBarE2e : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadSeedLists({"rooms"});
        QFile f(testenv::sourceDir() + "/backend/seed/premises.json");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        premisesBox().put("list", QJsonDocument::fromJson(f.readAll()).array());
        ui.current = routes::planning;
        clearJournal();
    }
    void TearDown() override
    {
        if (SocketIoClient* client = SocketIoHelper::instance().current())
            client->disconnectFromServer();
        delete window;
        testenv::processEvents();
        LoggedInBackendFixture::TearDown();
    }

    PlanningPageBase* open(const QString& model)
    {
        testenv::setDeviceModel(model);
        window = new QMainWindow;
        auto* page = qobject_cast<PlanningPageBase*>(PlanningPageController::render());
        window->setCentralWidget(page);
        window->resize(1400, 800);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return page;
    }

    static bool shown(QWidget* w) { return w && w->isVisibleTo(w->window()); }

    QMainWindow* window = nullptr;
    RecordingUiServices ui;
};

TEST_F(PlanningBarE2e, LargeBarButtonsPerViewAndItsMenus)
{
    PlanningPageBase* page = open("WINDOWS");
    auto* bar = page->findChild<large::PlanningAppNav*>();
    ASSERT_NE(bar, nullptr);
    const struct
    {
        const char* view;
        bool filters;
        bool alerts;
        bool print;
    } cases[] = {
        {"calendar", true, true, false},   {"timeline", true, true, true}, {"departure", true, true, false},
        {"statistic", false, true, false}, {"flows", true, false, false},
    };
    for (const auto& c : cases) {
        page->model()->setView(c.view);
        testenv::processEvents();
        EXPECT_EQ(page->findChild<large::PlanningAppNav*>(), bar) << "one bar per screen";
        EXPECT_EQ(shown(bar->filtersButton()), c.filters) << c.view;
        EXPECT_EQ(shown(bar->alertsButton()), c.alerts) << c.view;
        EXPECT_EQ(shown(bar->printButton()), c.print) << c.view;
        QStringList entries;
        for (QAction* action : bar->viewsMenu()->actions())
            entries.append(action->data().toString());
        QStringList expected{"timeline", "departure", "calendar", "statistic", "flows"};
        expected.removeAll(c.view);
        EXPECT_EQ(entries, expected) << c.view;
    }
    // The eye menu changes the view; the filters button is primary with active filters only.
    bar->viewsMenu()->actions().first()->trigger();
    EXPECT_EQ(page->model()->shownView(), "timeline");
    EXPECT_EQ(bar->filtersButton()->iconColor(), app_colors::primary);
    page->model()->actionFilters("premises", false);
    page->model()->actionFilters("rooms", false);
    EXPECT_EQ(bar->filtersButton()->iconColor(), 0xFFFFFFFFu);
    // A print value other than the listing's does nothing.
    bar->choosePrint("other");
    testenv::processEvents();
    EXPECT_TRUE(requests(api("/bookings/listing-cards-pdf")).isEmpty());
}

TEST_F(PlanningBarE2e, TodayShowsTheClockAnotherDayTheTodayButton)
{
    PlanningPageBase* page = open("WINDOWS");
    auto* bar = page->findChild<large::PlanningAppNav*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(shown(bar->clock()));
    EXPECT_FALSE(shown(bar->todayButton()));
    EXPECT_FALSE(bar->clock()->text().isEmpty());
    const QString today = bar->dayButton()->text();
    QTest::mouseClick(page->findChild<QWidget*>("planningNextDay"), Qt::LeftButton);
    EXPECT_NE(bar->dayButton()->text(), today);
    EXPECT_FALSE(shown(bar->clock()));
    EXPECT_TRUE(shown(bar->todayButton()));
    QTest::mouseClick(bar->todayButton(), Qt::LeftButton);
    EXPECT_EQ(bar->dayButton()->text(), today);
    EXPECT_TRUE(shown(bar->clock()));
}

TEST_F(PlanningBarE2e, RefreshMarkByEventAndLayoutClearedByRefresh)
{
    DeploymentSettings deployment;
    deployment.realtimeUrl = backend().baseUrl();
    deployment.kioskDomain = "kiosk.test";
    DeploymentSettings::setForTests(deployment);
    testenv::run(initSocketIo());
    ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));
    const struct
    {
        const char* model;
        const char* event;
        bool marks;
    } cases[] = {
        {"A920", "order:status:updated", true},
        {"A920", "booking:updated", true},
        {"WINDOWS", "order:status:updated", false},
        {"WINDOWS", "booking:updated", true},
    };
    for (const auto& c : cases) {
        settings::setNeedRefreshPlanning(false);
        PlanningPageBase* page = open(c.model);
        auto* refresh = page->findChild<RefreshButton*>();
        ASSERT_NE(refresh, nullptr) << c.model;
        clearJournal();
        EXPECT_GE(emitEvent(c.event, QJsonObject{{"orderId", "none"}}), 1);
        // The event's own handlers fetch; wait for them, then for the mark.
        testenv::waitFor([&] { return settings::needRefreshPlanning(); }, c.marks ? 5000 : 800);
        EXPECT_EQ(settings::needRefreshPlanning(), c.marks) << c.model << " " << c.event;
        EXPECT_EQ(refresh->existingBadge() && refresh->existingBadge()->isMarked(), c.marks)
            << c.model << " " << c.event;
        if (c.marks) {
            const int reloads = page->model()->reloadCount();
            clearJournal();
            QTest::mouseClick(refresh, Qt::LeftButton);
            EXPECT_FALSE(settings::needRefreshPlanning());
            EXPECT_FALSE(refresh->existingBadge()->isMarked());
            EXPECT_EQ(page->model()->reloadCount(), reloads + 1);
            if (QString(c.model) == "WINDOWS") {
                // The view and the alerts load again.
                EXPECT_TRUE(testenv::waitFor([&] { return !requests(api("/planning/json")).isEmpty(); }));
                EXPECT_TRUE(
                    testenv::waitFor([&] { return !requests(api("/bookings/listing/order-payments")).isEmpty(); }));
            }
        }
        delete window;
        window = nullptr;
        testenv::processEvents();
    }
    // The mark outlives the screen: set with no planning open, it shows on the next planning's button.
    settings::setNeedRefreshPlanning(true);
    PlanningPageBase* page = open("WINDOWS");
    EXPECT_TRUE(page->findChild<RefreshButton*>()->existingBadge()->isMarked());
}

} // namespace
