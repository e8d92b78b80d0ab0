// The live floor plan against the demo back-end: the seeded plan coloured and labelled by real orders,
// a tap on an occupied table opening its actions (to the order and to its payments), a tap on a free
// table seating a new order, taps that do nothing (a shape bound to nothing, a table gone from the
// resources), a reload of the orders keeping the chosen plan, and the live screen's tables view on
// the plan: one plan kept and recoloured across a pushed reload, the history still a grid.
#include "core/config/deployment_settings.h"
#include "core/loader/loader_helper.h"
#include "core/money.h"
#include "core/net/device_client.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/floor_plan/live_floor_plan_state.h"
#include "domain/live/live_page_state.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/realtime/realtime_handlers.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/taps.h"
#include "support/test_env.h"
#include "ui/floor_plan/dialog_actions.h"
#include "ui/floor_plan/floor_plan_canvas.h"
#include "ui/floor_plan/live_floor_plan.h"
#include "ui/live/live_page.h"
#include "ui/live/resource_actions.h"
#include "ui/live/resource_tiles.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FloorPlanLiveTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DeviceClient client = getDioDevice();
        LoaderHelper loader;
        testenv::run(loader.loadResources(client));
        testenv::run(loader.loadFloorPlans(client));
    }
    void TearDown() override
    {
        if (SocketIoClient* socket = SocketIoHelper::instance().current())
            socket->disconnectFromServer();
        LoggedInBackendFixture::TearDown();
    }

    // An order seated at `table` with a line, as the live screen lists it.
    QJsonObject seatedOrder(const QString& table, int seats)
    {
        const auto created = testenv::run(createOrder(table, QJsonValue(seats)));
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 2}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        QJsonObject order = testenv::run(fetchOrder(id, false)).value_or(QJsonObject());
        order.insert("leftToPayFormatted", formatCents(centsOf(order["leftToPay"], 0)));
        return order;
    }

    QString shapeOf(LiveFloorPlan& view, const QString& label)
    {
        for (const auto& c : view.state().model().components()) {
            const auto look = view.state().policy().body(c);
            if (look && look->label == label)
                return c.id;
        }
        ADD_FAILURE() << "no shape " << label.toStdString();
        return {};
    }

    void tapShape(LiveFloorPlan& view, const QString& label)
    {
        testenv::tapAt(view.canvas(), view.canvas()->viewRect(shapeOf(view, label)).center());
    }

    // Both sizes the live screen comes in: the same plan, taps and dialog.
    void occupiedAndFreeTables(const QString& model, QSize size)
    {
        testenv::setDeviceModel(model);
        const QJsonObject order = seatedOrder("res_table_2", 3);
        ASSERT_GT(centsOf(order["leftToPay"], 0), 0);
        LiveFloorPlan view(QJsonArray{order});
        view.resize(size);
        view.show();
        QCoreApplication::processEvents();
        ASSERT_EQ(view.state().currentId(), "fp_main");

        // Seeded colours and labels.
        struct Case
        {
            const char* label;
            Argb fill;
            std::optional<QString> seats;
            bool leftToPay;
        };
        const Case cases[] = {
            {"T1", 0xFFE5E7EB, QStringLiteral("0"), false},
            {"T2", 0xFF34D399, QStringLiteral("3"), true},
            {"Cuisine", 0xFF9CA3AF, std::nullopt, false},
        };
        for (const Case& c : cases) {
            const auto* shape = view.state().model().component(shapeOf(view, c.label));
            ASSERT_TRUE(shape) << c.label;
            const auto look = view.state().policy().body(*shape);
            EXPECT_EQ(look->fill, c.fill) << c.label;
            EXPECT_EQ(look->seats, c.seats) << c.label;
            EXPECT_EQ(look->leftToPay.has_value(), c.leftToPay) << c.label;
        }
        EXPECT_EQ(view.plansView()->model()->rowCount(), 3);

        // Shapes that ignore taps: bound to nothing.
        clearJournal();
        tapShape(view, "Cuisine");
        QTest::qWait(50);
        EXPECT_FALSE(testenv::openDialog<QDialog>(QString()));
        EXPECT_TRUE(journal().isEmpty());

        const QString id = order["_id"].toString();
        for (const auto& [button, route] : {std::pair{"floor_plan_show_order", routes::order},
                                            std::pair{"floor_plan_show_payments", routes::orderPayments}}) {
            ui.routes.clear();
            tapShape(view, "T2");
            auto* dialog = openDialog<DialogActions>("floor_plan_dialog_actions");
            ASSERT_TRUE(dialog) << button;
            EXPECT_EQ(dialog->findChild<QLabel*>("floor_plan_actions_resource")->text(), "Table 2");
            EXPECT_EQ(dialog->findChild<QLabel*>("floor_plan_actions_status")->text(),
                      order["leftToPayFormatted"].toString());
            EXPECT_TRUE(dialog->findChild<ResourceActionsContent*>("resourceActions")) << "the table's kiosk actions";
            clearJournal();
            dialog->findChild<QPushButton*>(button)->click();
            ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.contains(route); })) << button;
            EXPECT_FALSE(requests(api("/pos/orders/" + id + "/fetch")).isEmpty()) << button;
            dialog->closeButton()->click();
            QTest::qWait(20);
        }

        // A free table with four seats: the seats asked, the order made at the table, "/order" opened.
        ui.routes.clear();
        clearJournal();
        tapShape(view, "T1");
        auto* seats = openDialog<QDialog>("dialogAssignSeats");
        ASSERT_TRUE(seats);
        seats->findChild<QPushButton*>("seat_2")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.contains(routes::order); }, 10000));
        EXPECT_EQ(requests(api("/orders/add"), "POST").size(), 1);
        const QJsonArray assigned = journal();
        bool seated = false;
        for (const QJsonValue& entry : assigned)
            if (entry["path"].toString().endsWith("/assign-resource"))
                seated = entry["body"]["resource"] == "res_table_1" && entry["body"]["seats"].toInt() == 2;
        EXPECT_TRUE(seated);
    }

    RecordingUiServices ui;
};

} // namespace

TEST_F(FloorPlanLiveTest, OccupiedTablesOpenTheirActionsFreeTablesSeatANewOrderLarge)
{
    occupiedAndFreeTables("E800", QSize(1280, 800));
}

TEST_F(FloorPlanLiveTest, OccupiedTablesOpenTheirActionsFreeTablesSeatANewOrderPhone)
{
    occupiedAndFreeTables("A920", QSize(720, 1280));
}

TEST_F(FloorPlanLiveTest, TheChosenPlanSurvivesAReloadOfTheOrdersAndRecolours)
{
    LiveFloorPlan view;
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    auto* list = view.plansView();
    const QModelIndex terrace = list->model()->index(1, 0);
    testenv::tapAt(list->viewport(), list->visualRect(terrace).center());
    ASSERT_EQ(view.state().currentId(), "fp_terrace");
    // The terrace: numeric texts read, the unknown shape kept but not drawn, the removed table shows
    // its own text.
    EXPECT_EQ(view.state().model().size(), 4);
    EXPECT_DOUBLE_EQ(view.state().canvas().scale(), 0.75);
    const QString oldTable = shapeOf(view, "Ancienne table");
    clearJournal();
    tapShape(view, "Ancienne table");
    QTest::qWait(50);
    EXPECT_FALSE(testenv::openDialog<QDialog>(QString())) << "a table gone from the resources ignores taps";
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(view.state().policy().body(*view.state().model().component(oldTable))->fill, 0xFFE5E7EB);

    const QString t1 = shapeOf(view, "T1");
    EXPECT_EQ(view.state().policy().body(*view.state().model().component(t1))->fill, 0xFFE5E7EB);
    view.setOrders(QJsonArray{seatedOrder("res_table_1", 2)});
    EXPECT_EQ(view.state().currentId(), "fp_terrace");
    EXPECT_EQ(view.state().policy().body(*view.state().model().component(shapeOf(view, "T1")))->fill, 0xFF34D399);
}

TEST_F(FloorPlanLiveTest, TheLiveScreenKeepsTheChosenPlanAcrossAPushedReloadAndRecolours)
{
    testenv::setDeviceModel("E800");
    configBox().put("posFloorPlanEnabled", true);
    configBox().put("posLiveDisplayOrder", QJsonArray{"resources-table", "current-orders"});
    std::unique_ptr<QWidget> shown(LivePageController::render());
    auto* page = qobject_cast<LivePage*>(shown.get());
    ASSERT_NE(page, nullptr);
    page->resize(1280, 800);
    page->show();
    // Loaded, and the views it put in shown (a widget added to a shown page shows on the next turn).
    auto loaded = [page] {
        const bool done =
            testenv::waitFor([page] { return page->state()->loadedOnce() && !page->state()->loading(); }, 10000);
        testenv::processEvents();
        return done;
    };
    ASSERT_TRUE(loaded());
    ASSERT_EQ(page->state()->currentContext(), live_views::tables);
    const QPointer<LiveFloorPlan> plan = page->findChild<LiveFloorPlan*>();
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(page->findChild<TableResourceCard*>(), nullptr) << "the plan instead of the tables' grid";
    ASSERT_EQ(plan->state().currentId(), "fp_main");

    auto* list = plan->plansView();
    testenv::tapAt(list->viewport(), list->visualRect(list->model()->index(1, 0)).center());
    ASSERT_EQ(plan->state().currentId(), "fp_terrace");
    auto fillOfT1 = [&] {
        return plan->state().policy().body(*plan->state().model().component(shapeOf(*plan, "T1")))->fill;
    };
    EXPECT_EQ(fillOfT1(), 0xFF34D399) << "the seeded order at table 1";

    // The order leaves table 1 while nothing listens: the plan keeps its colours until a push.
    QString atTable1;
    for (const QJsonValue& order : page->state()->data().orders)
        for (const QJsonValue& used : order["resources_used"].toArray())
            if (used["resource"] == "res_table_1")
                atTable1 = order["_id"].toString();
    ASSERT_FALSE(atTable1.isEmpty());
    ASSERT_TRUE(testenv::run(fetchOrder(atTable1)));
    ASSERT_TRUE(testenv::run(removeOrderResource("res_table_1")));
    EXPECT_EQ(fillOfT1(), 0xFF34D399);

    DeploymentSettings deployment;
    deployment.realtimeUrl = backend().baseUrl();
    DeploymentSettings::setForTests(deployment);
    testenv::run(initSocketIo());
    ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));
    clearJournal();
    EXPECT_GE(emitEvent("order:status:updated", QJsonObject{{"orderId", atTable1}}), 1);
    ASSERT_TRUE(testenv::waitFor([&] { return !requests(api("/orders/live")).isEmpty(); }, 10000));
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(plan) << "the plan outlives the reload";
    EXPECT_EQ(page->findChild<LiveFloorPlan*>(), plan.data()) << "one plan for the page";
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(plan->state().currentId(), "fp_terrace") << "the chosen plan stays";
    EXPECT_EQ(fillOfT1(), 0xFFE5E7EB) << "table 1 is free again";

    // The history is still a grid; back on the tables, the same plan.
    page->state()->showHistory();
    ASSERT_TRUE(loaded());
    auto* history = page->findChild<QWidget*>("tableHistoryContent");
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->isVisible());
    ASSERT_TRUE(plan);
    EXPECT_FALSE(plan->isVisible());
    page->state()->showTables();
    ASSERT_TRUE(loaded());
    ASSERT_TRUE(plan);
    EXPECT_EQ(page->findChild<LiveFloorPlan*>(), plan.data());
    EXPECT_TRUE(plan->isVisible());
    EXPECT_EQ(plan->state().currentId(), "fp_terrace");
}
