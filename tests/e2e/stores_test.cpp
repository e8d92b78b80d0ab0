#include "core/clock.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "domain/stores/statistics_model.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimeZone>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// Whether the demo back-end's seed places its sessions around the present (see its seed moment).
bool seededAroundNow()
{
    const QTime paris = appclock::now().toTimeZone(QTimeZone("Europe/Paris")).time();
    return paris >= QTime(5, 10) && paris <= QTime(22, 30);
}

const QString kOrdersListing = QStringLiteral("/api/v2/pos/orders/listing");
const QString kBookingsListing = QStringLiteral("/api/v2/bookings/listing/order-payments");
const QString kDashboard = QStringLiteral("/api/v2/dashboard/json");

bool kept(const QJsonValue& status)
{
    const QString s = status.toString();
    return s == "pending" || s == "on-hold" || s == "completed";
}

class StoresTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        today = store.clock().now().date().toString("yyyy-MM-dd");
    }

    RecordingUiServices ui;
    QString today;
};

} // namespace

TEST_F(StoresTest, OrdersLoadFillsTheStoreOnce)
{
    QSignalSpy changed(&ordersModel(), &OrdersModel::changed);
    testenv::run(ordersModel().loadOrders(false));
    EXPECT_EQ(changed.count(), 1);

    const QJsonArray sent = requests(kOrdersListing, "GET");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0)["query"], QJsonValue(QJsonObject{{"date", today}, {"limit", "100"}}));

    const QJsonArray current = ordersModel().currentOrders();
    ASSERT_FALSE(current.isEmpty());
    for (const QJsonValue& order : current)
        EXPECT_TRUE(kept(order["status"])) << order["_id"].toString().toStdString();
    EXPECT_EQ(ordersModel().getTotalCurrentOrders(), QString::number(current.size()));
    const QJsonArray missing = ordersModel().currentOrdersMissingPayments();
    ASSERT_FALSE(missing.isEmpty()) << "the seeded day has unpaid orders";
    EXPECT_LT(missing.size(), current.size()) << "and paid ones";
    for (const QJsonValue& order : missing)
        EXPECT_GT(order["missingPayment"].toDouble(), 0);
    EXPECT_EQ(ordersModel().getTotalCurrentOrdersMissingPayments(), QString::number(missing.size()));
    EXPECT_TRUE(ui.banners.isEmpty());

    // Only this device's orders: the query names it, and fewer orders come back.
    testenv::run(ordersModel().loadOrders(true));
    EXPECT_EQ(changed.count(), 2);
    const QJsonArray own = requests(kOrdersListing, "GET");
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own[1]["query"]["pos_serial_number"], QJsonValue(BackendProcess::kVirtualSerial));
    EXPECT_LT(ordersModel().currentOrders().size(), current.size());
    for (const QJsonValue& order : ordersModel().currentOrders())
        EXPECT_EQ(order["pos_serial_number"], QJsonValue(BackendProcess::kVirtualSerial));
}

TEST_F(StoresTest, BookingsLoadSplitsTheDayAndRepeatsTheSelectedRooms)
{
    QSignalSpy changed(&bookingsModel(), &BookingsModel::changed);
    testenv::run(bookingsModel().loadBookings({}, {}));
    EXPECT_EQ(changed.count(), 1);
    QJsonArray sent = requests(kBookingsListing, "GET");
    ASSERT_EQ(sent.size(), 1);
    QJsonObject day;
    day.insert("start", today);
    day.insert("end", today);
    EXPECT_EQ(sent.at(0)["query"], QJsonValue(day)) << "no premise and no room selected: no parameter of those names";

    // The seeded day has a session over, one under way and coming ones, placed around the present
    // while it lies between 05:10 and 22:30 in Paris; outside those hours the seed keeps them on the
    // day, before or after the present, and none is under way. The split itself is checked at any hour.
    const BookingsModel& model = bookingsModel();
    if (seededAroundNow()) {
        EXPECT_FALSE(model.getPastBookings().isEmpty());
        EXPECT_FALSE(model.getCurrentBookings().isEmpty());
    }
    const int parisHour = appclock::now().toTimeZone(QTimeZone("Europe/Paris")).time().hour();
    if (parisHour < 19) {
        EXPECT_GE(model.getFutureBookings().size(), 2);
    }
    for (const QJsonArray& list : {model.getPastBookings(), model.getCurrentBookings(), model.getFutureBookings()})
        for (const QJsonValue& booking : list)
            EXPECT_TRUE(kept(booking["order"]["status"]));
    const QJsonArray future = model.getFutureBookings();
    for (qsizetype i = 1; i < future.size(); ++i)
        EXPECT_LE(future[i - 1]["start"].toString(), future[i]["start"].toString());
    // The server's own view of each session agrees with the split.
    for (const QJsonValue& booking : model.getPastBookings())
        EXPECT_EQ(booking["session"]["status"], QJsonValue("ended"));
    for (const QJsonValue& booking : model.getCurrentBookings())
        EXPECT_EQ(booking["session"]["status"], QJsonValue("playing"));
    for (const QJsonValue& booking : future)
        EXPECT_EQ(booking["session"]["status"], QJsonValue("waiting"));

    const QString currentRoom = model.getCurrentBookings().at(0)["room"]["_id"].toString();
    const StoreSelection premises{{QStringLiteral("prem_other"), false}};
    const StoreSelection rooms{{currentRoom, true}, {QStringLiteral("room_none"), true}};
    testenv::run(bookingsModel().loadBookings(premises, rooms));
    EXPECT_EQ(changed.count(), 2);
    sent = requests(kBookingsListing, "GET");
    ASSERT_EQ(sent.size(), 2);
    QJsonObject withRooms = day;
    withRooms.insert("rooms", QJsonArray{currentRoom, "room_none"});
    EXPECT_EQ(sent.at(1)["query"], QJsonValue(withRooms));
    for (const QJsonArray& list : {model.getPastBookings(), model.getCurrentBookings(), model.getFutureBookings()})
        for (const QJsonValue& booking : list)
            EXPECT_EQ(booking["room"]["_id"].toString(), currentRoom);
}

TEST_F(StoresTest, StatisticsLoadFillsTheTexts)
{
    QSignalSpy changed(&statisticsModel(), &StatisticsModel::changed);
    testenv::run(statisticsModel().loadStatistics());
    EXPECT_EQ(changed.count(), 1);
    const QJsonArray sent = requests(kDashboard, "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"], QJsonValue(QJsonObject{}));

    const StatisticsModel& model = statisticsModel();
    const QRegularExpression count("^[0-9]+$");
    const QRegularExpression rate("^[0-9]+\\.[0-9]{2}$");
    for (const QString& text :
         {model.getNbPeriodBookings(), model.getNbPeriodPlayers(), model.getNbPeriodMaxPlayersSlots(),
          model.getNbPeriodSlots(), model.getNbPeriodBookedSlots()})
        EXPECT_TRUE(count.match(text).hasMatch()) << text.toStdString();
    EXPECT_NE(model.getNbPeriodBookings(), "0");
    EXPECT_TRUE(rate.match(model.getPeriodFillRate()).hasMatch()) << model.getPeriodFillRate().toStdString();
    EXPECT_TRUE(rate.match(model.getPeriodPlayerFillRate()).hasMatch());
    EXPECT_TRUE(model.getAmountPeriodPayments().contains(u"€")) << model.getAmountPeriodPayments().toStdString();
    EXPECT_TRUE(model.getAmountPeriodOrders().contains(u"€"));
}

TEST_F(StoresTest, AFailedLoadKeepsTheValues)
{
    testenv::run(ordersModel().loadOrders(false));
    testenv::run(bookingsModel().loadBookings({}, {}));
    testenv::run(statisticsModel().loadStatistics());
    const QString orders = ordersModel().toString();
    const QString bookings = bookingsModel().toString();
    const QString statistics = statisticsModel().toString();
    ASSERT_NE(ordersModel().getTotalCurrentOrders(), "0");

    QSignalSpy ordersChanged(&ordersModel(), &OrdersModel::changed);
    QSignalSpy bookingsChanged(&bookingsModel(), &BookingsModel::changed);
    QSignalSpy statisticsChanged(&statisticsModel(), &StatisticsModel::changed);
    failNext("GET", kOrdersListing, 500);
    failNext(FailRule{"GET", kBookingsListing, 0, 1, FailMode::Cut});
    failNext("POST", kDashboard, 503);
    testenv::run(ordersModel().loadOrders(false));
    testenv::run(bookingsModel().loadBookings({}, {}));
    testenv::run(statisticsModel().loadStatistics());

    EXPECT_EQ(ordersModel().toString(), orders);
    EXPECT_EQ(bookingsModel().toString(), bookings);
    EXPECT_EQ(statisticsModel().toString(), statistics);
    EXPECT_EQ(ordersChanged.count() + bookingsChanged.count() + statisticsChanged.count(), 0);
    // Each failure reported once, by the client.
    EXPECT_EQ(ui.banners.size(), 3);

    // A portal's page comes through as text, not as a map: kept out as well.
    failNext(FailRule{"POST", kDashboard, 0, 1, FailMode::Html});
    testenv::run(statisticsModel().loadStatistics());
    EXPECT_EQ(statisticsModel().toString(), statistics);
    EXPECT_EQ(statisticsChanged.count(), 0);
}

TEST_F(StoresTest, AnOlderAnswerIsDropped)
{
    QSignalSpy changed(&ordersModel(), &OrdersModel::changed);
    // The first load (every device's orders) is held back by the server; the second (this device's
    // only) is answered at once and must stay.
    latency(600ms);
    QCoro::Task<void> older = ordersModel().loadOrders(false);
    ASSERT_TRUE(testenv::waitFor([this] { return requests(kOrdersListing).size() == 1; }));
    latency(0ms);
    testenv::run(ordersModel().loadOrders(true));
    ASSERT_EQ(changed.count(), 1);
    const QString newer = ordersModel().toString();
    testenv::run(std::move(older));

    EXPECT_EQ(requests(kOrdersListing).size(), 2);
    EXPECT_EQ(changed.count(), 1) << "the older answer changes nothing";
    EXPECT_EQ(ordersModel().toString(), newer);
    for (const QJsonValue& order : ordersModel().currentOrders())
        EXPECT_EQ(order["pos_serial_number"], QJsonValue(BackendProcess::kVirtualSerial));

    // The same for the bookings: the slow load of every room loses to the later one of one room.
    latency(600ms);
    QCoro::Task<void> olderBookings = bookingsModel().loadBookings({}, {});
    ASSERT_TRUE(testenv::waitFor([this] { return requests(kBookingsListing).size() == 1; }));
    latency(0ms);
    const StoreSelection bank{{QStringLiteral("room_bank"), true}};
    testenv::run(bookingsModel().loadBookings({}, bank));
    testenv::run(std::move(olderBookings));
    for (const QJsonArray& list :
         {bookingsModel().getPastBookings(), bookingsModel().getCurrentBookings(), bookingsModel().getFutureBookings()})
        for (const QJsonValue& booking : list)
            EXPECT_EQ(booking["room"]["_id"], QJsonValue("room_bank"));
    if (seededAroundNow()) {
        EXPECT_FALSE(bookingsModel().getCurrentBookings().isEmpty()) << "the bank's session is under way";
    }
}
