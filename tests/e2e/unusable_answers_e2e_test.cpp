// Answers that are not what they claim, against the demo back-end's fail rules: a captive portal's
// page with status 200, an empty 200, JSON cut in half, a JSON text where a map is expected, and a map
// whose list is a text. Every screen that reads a list from the server shows the failure (the red
// banner, or its own failure state) and keeps what it showed; the close of day is never "closed";
// the next proper answer loads as usual.
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/account.h"
#include "domain/cash_register/cash_register_models.h"
#include "domain/dashboard/dashboard_state.h"
#include "domain/live/live_page_state.h"
#include "domain/planning/calendar_events.h"
#include "domain/planning/planning_views_model.h"
#include "domain/stores/bookings_model.h"
#include "domain/stores/orders_model.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "ui/alerts/alerts_button.h"
#include "ui/planning/planning_attendance_view.h"
#include "ui/planning/planning_departures_view.h"
#include "ui/planning/planning_timeline_view.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Every record's "_id" in order, for a list a screen shows.
QString ids(const QJsonArray& list)
{
    QStringList out;
    for (const QJsonValue& record : list)
        out.append(record[u"_id"].toString());
    return out.join(u',');
}

QString ids(const QList<QJsonObject>& list)
{
    QStringList out;
    for (const QJsonObject& record : list)
        out.append(record.value(u"_id").toString());
    return out.join(u',');
}

// One screen driven through its own load: `load` runs one load to its end, `shown` writes out what the
// screen shows (empty when it shows nothing), `failed` is its failure state where it has one.
struct Screen
{
    virtual ~Screen() = default;
    virtual void load() = 0;
    virtual QString shown() const = 0;
    virtual bool failed() const { return false; }
    virtual bool closed() const { return false; }
};

StoreSelection allOf(const QJsonArray& records)
{
    StoreSelection selection;
    for (const QJsonValue& record : records)
        selection.append({record[u"_id"].toString(), true});
    return selection;
}
StoreSelection allPremises() { return allOf(premisesBox().get(u"list"_s).toArray()); }
StoreSelection allRooms() { return allOf(roomsBox().get(u"list"_s).toArray()); }

// A widget view that loads on its own: reloaded, then waited for.
template <typename View>
bool reloadAndWait(View& view)
{
    view.reload();
    return testenv::waitFor([&view] { return !view.loading(); }, 10000);
}

struct CalendarDay : Screen
{
    PlanningDayLoader loader;
    void load() override { testenv::run(loader.load(largePlanningBody(appclock::now(), allPremises(), allRooms()))); }
    QString shown() const override
    {
        QStringList out;
        for (const CalendarEvent& event : loader.day().events)
            out.append(event.title + u'@' + event.start.toString(Qt::ISODate));
        return out.join(u';');
    }
    bool failed() const override { return loader.failed(); }
};

struct Timeline : Screen
{
    PlanningTimelineView view{appclock::now(), allPremises(), allRooms()};
    Timeline()
    {
        testenv::waitFor([this] { return !view.loading(); }, 10000);
    }
    void load() override { EXPECT_TRUE(reloadAndWait(view)); }
    QString shown() const override
    {
        QStringList out;
        for (const TimelineGroup& group : view.day().groups)
            out.append(group.label + u':' + ids(group.bookings));
        return out.join(u';');
    }
};

struct Departures : Screen
{
    PlanningDeparturesView view{appclock::now(), roomsBox().get(u"list"_s).toArray(), allPremises(), allRooms()};
    Departures()
    {
        testenv::waitFor([this] { return !view.loading(); }, 10000);
    }
    void load() override { EXPECT_TRUE(reloadAndWait(view)); }
    QString shown() const override
    {
        QStringList out;
        const DepartureGrid& grid = view.grid();
        for (const DepartureCell& cell : grid.cells)
            if (!cell.bookings.isEmpty() || (!cell.availability.isEmpty() && !cell.availability.startsWith(u"0 ")))
                out.append(cell.availability + u'+' + QString::number(cell.bookings.size()));
        return out.join(u';');
    }
};

struct AttendanceChart : Screen
{
    PlanningAttendanceView view{appclock::now()};
    AttendanceChart()
    {
        testenv::waitFor([this] { return !view.loading(); }, 10000);
    }
    void load() override { EXPECT_TRUE(reloadAndWait(view)); }
    QString shown() const override
    {
        QStringList out;
        for (const AttendancePoint& point : view.attendance().points)
            if (point.players > 0 || point.maxPlayers > 0)
                out.append(point.start.toString(u"HH:mm"_s) + u'=' + QString::number(point.players) + u'/'
                           + QString::number(point.maxPlayers));
        return out.join(u';');
    }
};

struct Alerts : Screen
{
    AlertsButton button{appclock::now().date(), allPremises(), allRooms()};
    Alerts()
    {
        testenv::waitFor([this] { return !button.loading(); }, 10000);
    }
    void load() override
    {
        button.loadAlerts();
        EXPECT_TRUE(testenv::waitFor([this] { return !button.loading(); }, 10000));
    }
    QString shown() const override
    {
        if (!button.isLoaded() || !button.isEnabled())
            return {};
        return button.alerts().bookings.join(u',');
    }
};

struct Live : Screen
{
    LivePageState state{[] {
        LiveSettings settings = LiveSettings::read();
        settings.currentOrders = settings.physicalSpaces = settings.tables = true;
        return settings;
    }()};
    void load() override { testenv::run(state.load()); }
    QString shown() const override
    {
        const LiveData& data = state.data();
        return ids(data.orders) + u'|' + ids(data.tables) + u'|' + ids(data.spaces) + u'|' + ids(data.bookings);
    }
};

struct DashboardTables : Screen
{
    DashboardState state{Layout::Large};
    void load() override { testenv::run(state.loadOrdersResourcesData()); }
    QString shown() const override { return ids(state.currentOrders()) + u'|' + ids(state.currentResources()); }
};

struct DashboardOrders : Screen
{
    void load() override { testenv::run(ordersModel().loadOrders(false)); }
    QString shown() const override { return ids(ordersModel().currentOrders()); }
};

struct BookingLists : Screen
{
    void load() override { testenv::run(bookingsModel().loadBookings({}, {})); }
    QString shown() const override
    {
        const BookingsModel& model = bookingsModel();
        return ids(model.getPastBookings()) + u'|' + ids(model.getCurrentBookings()) + u'|'
               + ids(model.getFutureBookings());
    }
};

struct CashRegister : Screen
{
    cash::PaymentLocationActions actions;
    void load() override
    {
        const QJsonObject own = configBox().get(u"paymentStorageLocation"_s).toObject();
        testenv::run(actions.refetchState(own));
    }
    QString shown() const override
    {
        if (actions.location().isEmpty())
            return {};
        return actions.locationId() + u'=' + QString::number(actions.amountCents()) + u'|' + ids(actions.movements());
    }
    bool failed() const override { return actions.view() == cash::PaymentLocationActions::View::Failed; }
};

struct CloseDay : Screen
{
    cash::CloseDayModel model;
    void load() override { testenv::run(model.fetchDayData()); }
    QString shown() const override
    {
        return ids(model.payments()) + u'|' + ids(model.orders()) + u'|' + QString::number(model.sumPayments());
    }
    bool failed() const override { return model.view() == cash::CloseDayModel::View::Failed; }
    bool closed() const override { return model.view() == cash::CloseDayModel::View::Closed; }
};

struct Row
{
    const char* name;
    QString method;
    QString path; // the route that answers badly
    QString key;  // the key its reader takes a list from (or a map, for the cash register's location)
    std::function<std::unique_ptr<Screen>()> make;
    bool needsFailureState = false; // a screen with its own failure state shows it as well
};

template <typename T>
std::function<std::unique_ptr<Screen>()> make()
{
    return [] { return std::unique_ptr<Screen>(new T); };
}

const QString kListing = u"/bookings/listing/order-payments"_s;
const QString kMovements = u"/pos/payment-storage/locations/psl_main_register/movements/"_s;

const Row kRows[] = {
    {"planning calendar day", "POST", u"/planning/json"_s, "eventsData", make<CalendarDay>(), true},
    {"planning timeline (day's booking listing)", "GET", kListing, "bookings", make<Timeline>()},
    {"planning departures", "POST", u"/planning/json"_s, "eventsData", make<Departures>()},
    {"planning attendance", "POST", u"/statistics/attendance"_s, "datas", make<AttendanceChart>()},
    {"planning alerts", "GET", kListing, "bookings", make<Alerts>()},
    {"live screen", "GET", u"/orders/live"_s, "orders", make<Live>()},
    {"dashboard tables", "GET", u"/resources/availability"_s, "resources", make<DashboardTables>()},
    {"dashboard orders", "GET", u"/pos/orders/listing"_s, "orders", make<DashboardOrders>()},
    {"booking lists", "GET", kListing, "bookings", make<BookingLists>()},
    {"cash register location", "GET", u"/pos/payment-storage/location/psl_main_register"_s, "paymentStorageLocation",
     make<CashRegister>()},
    {"cash register movements", "GET", kMovements, "movements", make<CashRegister>(), true},
    {"close of day", "GET", u"/pos/lock/day"_s, "payments", make<CloseDay>(), true},
};

struct Body
{
    const char* what;
    FailMode mode;
};

const Body kBodies[] = {
    {"HTML page with 200", FailMode::Html},
    {"empty 200", FailMode::Empty},
    {"JSON cut in half", FailMode::Cut},
    {"a JSON text instead of a map", FailMode::JsonText},
    {"a text where the list is", FailMode::Status},
};

class UnusableAnswersBase : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(true);
        testenv::setDeviceModel(u"WINDOWS"_s);
        loadSeedLists({"rooms", "products", "attributes", "attributeValues", "customerCategories"});
        const QJsonValue data = backend().getJson(u"/__test/state"_s)[u"data"];
        premisesBox().put(u"list"_s, data[u"premises"].toArray());
        devicesBox().put(u"device_premises"_s, QJsonArray());
        const QJsonArray locations = data[u"storageLocations"].toArray();
        configBox().put(u"paymentStorageLocations"_s, locations);
        for (const QJsonValue& location : locations)
            if (location[u"_id"] == u"psl_main_register"_s)
                configBox().put(u"paymentStorageLocation"_s, location);
        testenv::run(fetchAccount());
    }

    RecordingUiServices ui;
};

class UnusableAnswersE2e : public UnusableAnswersBase, public ::testing::WithParamInterface<Row>
{
protected:
    FailRule ruleFor(const Row& row, const Body& body) const
    {
        FailRule rule;
        rule.method = row.method;
        rule.path = api(row.path);
        rule.mode = body.mode;
        if (body.mode == FailMode::Status) {
            rule.status = 200;
            rule.body = QJsonObject{{u"success"_s, true}, {row.key, u"Bonjour"_s}};
        } else if (body.mode == FailMode::Cut) {
            rule.body = QJsonObject{{u"success"_s, true}, {row.key, QJsonArray{QJsonObject{{u"_id"_s, u"x"_s}}}}};
        }
        return rule;
    }
};

using CloseDayClosingE2e = UnusableAnswersBase;

TEST_P(UnusableAnswersE2e, TheScreenShowsTheFailureAndKeepsWhatItShowed)
{
    const Row& row = GetParam();
    for (const Body& body : kBodies) {
        SCOPED_TRACE(body.what);
        const std::unique_ptr<Screen> screen = row.make();
        screen->load();
        const QString before = screen->shown();
        ASSERT_FALSE(before.isEmpty() || before == u"||" || before == u"|||" || before == u"||0")
            << "the seed gives the screen something to show";
        ASSERT_FALSE(screen->failed());
        ui.banners.clear();
        clearJournal();

        failNext(ruleFor(row, body));
        screen->load();
        ASSERT_FALSE(requests(api(row.path), row.method).isEmpty()) << "the broken answer was asked for";
        EXPECT_GE(ui.banners.size(), 1) << "reported like a 500";
        for (const RecordedBanner& banner : ui.banners)
            EXPECT_EQ(banner.color, banner_colors::red);
        if (row.needsFailureState) {
            EXPECT_TRUE(screen->failed()) << "the screen's failure state";
        }
        EXPECT_FALSE(screen->closed()) << "never a closed day";
        EXPECT_EQ(screen->shown(), before) << "what was shown stays";

        ui.banners.clear();
        screen->load();
        EXPECT_TRUE(ui.banners.isEmpty());
        EXPECT_FALSE(screen->failed());
        EXPECT_FALSE(screen->closed());
        EXPECT_EQ(screen->shown(), before) << "a proper answer loads as usual";
    }
}

// The closing itself answered badly: the day stays open on the page and on the server, with the
// client's banner only, and is not read again; the closing's own answer is never read as done.
TEST_F(CloseDayClosingE2e, ABrokenClosingAnswerLeavesTheDayOpen)
{
    for (const Body& body : kBodies) {
        if (body.mode == FailMode::Status)
            continue; // the closing reads no list
        SCOPED_TRACE(body.what);
        cash::CloseDayModel model;
        testenv::run(model.fetchDayData());
        ASSERT_EQ(model.view(), cash::CloseDayModel::View::Open);
        ui.banners.clear();
        FailRule rule;
        rule.method = u"POST"_s;
        rule.path = api(u"/pos/lock/day"_s);
        rule.mode = body.mode;
        failNext(rule);
        clearJournal();
        EXPECT_FALSE(testenv::run(model.closeDay())) << "no answer came";
        EXPECT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(paths(journal(), true), QStringList{u"POST "_s + api(u"/pos/lock/day"_s)})
            << "the day is not read again";
        EXPECT_EQ(model.view(), cash::CloseDayModel::View::Open);
        EXPECT_TRUE(backend().getJson(u"/__test/state"_s)[u"data"][u"cashRegister"][u"zTickets"].toArray().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, UnusableAnswersE2e, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
