// The real-time handlers against the demo back-end's real socket: pushes caused by changes another
// till makes through the back-end's routes (or sends through its own socket), heard here as order
// events, printed on the terminal simulator, or opening an order.
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/platform.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/realtime/button_sound.h"
#include "domain/realtime/realtime_handlers.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>

using namespace std::chrono_literals;

namespace {

using testenv::run;

struct Device
{
    const char* serial;
    const char* apiKey;
    const char* model;
};

// The seeded devices: the preparation device, the central printer, and a desktop till.
const Device kPreparation{"A920SERIAL01", "demo-api-key-a920serial01-0002", "A920"};
const Device kCentralPrinter{"E800SERIAL01", "demo-api-key-e800serial01-0003", "E800"};
const Device kDesktop{"VIRTUALDEVICE", "demo-api-key-virtualdevice-0001", "WINDOWS"};

class RealtimeHandlersTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        DeploymentSettings settings;
        settings.realtimeUrl = backend().baseUrl();
        settings.kioskDomain = "kiosk.test";
        DeploymentSettings::setForTests(settings);
        configBox().put("organization", QJsonObject{{"reference", "acme"}, {"name", "Acme"}});
        // The catalogue as the start-up would have loaded it: the display lines are built from it.
        productsBox().put(
            "list", QJsonArray{QJsonObject{{"_id", "prd_beer"}, {"name", "Beer 25 cl"}, {"pos_is_printable", true}}});
        setSoundPlayer([this](const QString& asset) { sounds << asset; });
        ui.current = routes::dashboard;
        orderEvents = eventBus().subscribe<SocketIoOrderEvents>([this](const SocketIoOrderEvents&) { ++orderCount; });
        bookingEvents =
            eventBus().subscribe<SocketIoBookingEvents>([this](const SocketIoBookingEvents&) { ++bookingCount; });
    }

    void TearDown() override
    {
        if (SocketIoClient* client = SocketIoHelper::instance().current())
            client->disconnectFromServer();
        simulator.reset();
    }

    // This process becomes `device`: its identity in the config box, the terminal simulator as its
    // native side, and its real-time connection set up and connected.
    void become(const Device& device)
    {
        configBox().put("BASE_URL", backend().baseUrl());
        configBox().put("SN", QString::fromLatin1(device.serial));
        configBox().put("API_KEY", QString::fromLatin1(device.apiKey));
        testenv::setDeviceModel(QString::fromLatin1(device.model));
        testenv::setDesktop(false);
        TerminalSimulatorOptions options;
        // The desktop till is simulated as a tablet: it has a printer channel, which must stay silent.
        options.model = QString::fromLatin1(qstrcmp(device.model, "WINDOWS") == 0 ? "TABLET" : device.model);
        options.serial = QString::fromLatin1(device.serial);
        options.journalPath = journalPath();
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
        ASSERT_FALSE(logInAs("claire", "123456").isEmpty());
        otherToken =
            backend()
                .postJson("/api/v2/auth/token-pos", QJsonObject{{"username", "claire"}, {"code", "123456"}})["token"]
                .toString();
        ASSERT_FALSE(otherToken.isEmpty());
        connect();
    }

    // The next case of a table: the back-end back to its seed, and nothing left of the last case.
    void nextCase()
    {
        TearDown();
        BackendFixture::SetUp();
        configBox().removeAll({"posCentralPrinterEnabled", "publicKioskUrl", "posButtonSoundEnabled"});
        QFile::remove(journalPath());
        sounds.clear();
        ui.banners.clear();
        ui.routes.clear();
        ui.current = routes::dashboard;
        orderCount = 0;
        bookingCount = 0;
    }

    void connect()
    {
        run(initSocketIo());
        ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));
    }

    QString journalPath() const { return store.documents() + "/terminal-journal.jsonl"; }

    // What the terminal printed, from the simulator's journal.
    QList<QJsonObject> printed(const QString& method) const
    {
        QList<QJsonObject> out;
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry["method"].toString() == method)
                out << entry["arguments"].toObject();
        }
        return out;
    }

    // A request of another till (the user's own session, its serial number in the body).
    QJsonValue postAsOtherTill(const QString& path, QJsonObject body)
    {
        body.insert("pos_serial_number", QString::fromLatin1(kDesktop.serial));
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(backend().baseUrl() + "/api/v2" + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("authorization", "JWT " + otherToken.toUtf8());
        request.setRawHeader("x-auth-type", "jwt");
        QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonValue answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    QString createOrder() { return postAsOtherTill("/orders/add", {})["order"]["_id"].toString(); }

    // Another till adds `count` beer lines to `group` of the order, asking the back-end to have them
    // printed (`notify`), or as the app's tills post their lines (they send them to preparation
    // themselves).
    void addBeer(const QString& orderId, const QString& group = "g-beer", int count = 1, bool notify = true)
    {
        QJsonArray lines;
        for (int i = 0; i < count; ++i)
            lines.append(QJsonObject{{"product", "prd_beer"},
                                     {"type", "product"},
                                     {"price", "prc_beer_25cl"},
                                     {"quantity", 1 + i},
                                     {"group_uuid", group}});
        const QJsonObject body{{"lines", lines}, {"notify", notify}};
        const QJsonValue answer = postAsOtherTill("/orders/" + orderId + "/lines", body);
        ASSERT_TRUE(answer["success"].toBool()) << QJsonDocument(answer.toObject()).toJson().toStdString();
    }

    QJsonArray pushes() { return backend().getJson("/__test/state")["realtime"]["pushes"].toArray(); }

    // Adds a probe after the handlers of `event`: once it ran, so had they.
    std::shared_ptr<int> probe(const QString& event)
    {
        auto heard = std::make_shared<int>(0);
        SocketIoHelper::instance().current()->on(event, [heard](const QJsonValue&) { ++*heard; });
        return heard;
    }

    // Lets the handlers' requests and prints run out.
    static void settle()
    {
        testenv::waitFor([] { return false; }, 400);
    }

    QJsonArray orderFetches(const QString& orderId) { return requests("/api/v2/orders/" + orderId, "GET"); }

    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
    QString otherToken;
    QStringList sounds;
    int orderCount = 0;
    int bookingCount = 0;
    Subscription orderEvents;
    Subscription bookingEvents;
};

// The order pushes the back-end sent to every device since `from`.
int broadcastOrderPushes(const QJsonArray& pushes, qsizetype from)
{
    int count = 0;
    for (qsizetype i = from; i < pushes.size(); ++i) {
        const QString event = pushes[i]["event"].toString();
        if (pushes[i]["room"].isNull()
            && (event == u"order:add-lines" || event == u"order:lines:updated" || event == u"order:status:updated"
                || event == u"booking:updated"))
            ++count;
    }
    return count;
}

} // namespace

TEST(PushedOrderId, TextAsItIsWholeNumbersAsDigitsAnythingElseNothing)
{
    struct Case
    {
        QJsonValue payload;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QJsonObject{{"orderId", "ord_1"}}, QString("ord_1")},
        {QJsonObject{{"orderId", "a/b c"}}, QString("a/b c")},
        {QJsonObject{{"orderId", 123}}, QString("123")},
        {QJsonObject{{"orderId", 9007199254740991.0}}, QString("9007199254740991")},
        {QJsonObject{{"orderId", -7}}, QString("-7")},
        {QJsonObject{{"orderId", 12.5}}, std::nullopt},
        {QJsonObject{{"orderId", ""}}, std::nullopt},
        {QJsonObject{{"orderId", QJsonValue::Null}}, std::nullopt},
        {QJsonObject{{"orderId", true}}, std::nullopt},
        {QJsonObject{{"orderId", QJsonArray{1}}}, std::nullopt},
        {QJsonObject{{"orderId", QJsonObject{{"_id", "ord_1"}}}}, std::nullopt},
        {QJsonObject{{"serial_number", "A920SERIAL01"}}, std::nullopt},
        {QJsonValue("ord_1"), std::nullopt},
        {QJsonValue(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"payload", c.payload}}).toJson(QJsonDocument::Compact).toStdString());
        EXPECT_EQ(pushedOrderId(c.payload), c.expected);
    }
}

TEST(RealtimeEventNames, SevenEventsThreeOfThemAddressedToThisDevice)
{
    EXPECT_EQ(realtimeEventNames("SN1"),
              (QStringList{"order:add-lines", "order:status:updated", "order:lines:updated", "booking:updated",
                           "SN1:order:redirect", "SN1:print-lines", "SN1:order:first-add-lines"}));
}

TEST_F(RealtimeHandlersTest, LinesAddedByAnotherTillFireTheOrderEventsOncePerPush)
{
    become(kDesktop);
    // A second set-up replaces the connection: the handlers must not be heard twice.
    connect();
    const QString orderId = createOrder();
    ASSERT_FALSE(orderId.isEmpty());
    ASSERT_TRUE(testenv::waitFor([&] { return orderCount == broadcastOrderPushes(pushes(), 0); }));
    const qsizetype before = pushes().size();
    orderCount = 0;

    addBeer(orderId);

    const int expected = broadcastOrderPushes(pushes(), before);
    EXPECT_EQ(expected, 3); // lines added, lines updated, status updated
    ASSERT_TRUE(testenv::waitFor([&] { return orderCount >= expected; }));
    settle();
    EXPECT_EQ(orderCount, expected);
    EXPECT_EQ(bookingCount, 0);
}

TEST_F(RealtimeHandlersTest, ABookingChangeFiresTheOrderThenTheBookingEvents)
{
    become(kDesktop);
    auto heard = probe("booking:updated");
    QList<QString> fired;
    Subscription a = eventBus().subscribe<SocketIoOrderEvents>([&](const SocketIoOrderEvents&) { fired << "order"; });
    Subscription b =
        eventBus().subscribe<SocketIoBookingEvents>([&](const SocketIoBookingEvents&) { fired << "booking"; });

    EXPECT_EQ(emitEvent("booking:updated", QJsonObject{{"bookingId", "bk_1"}, {"orderId", "ord_1"}}), 1);

    ASSERT_TRUE(testenv::waitFor([&] { return *heard == 1 && fired.size() == 2; }));
    EXPECT_EQ(fired, (QList<QString>{"order", "booking"}));
}

TEST_F(RealtimeHandlersTest, AddedLinesPrintOnTheDeviceTheyAreAddressedToOnly)
{
    struct Case
    {
        Device device;
        bool prints;
    };
    for (const Case& c : {Case{kPreparation, true}, Case{kCentralPrinter, false}}) {
        SCOPED_TRACE(c.device.serial);
        nextCase();
        configBox().put("posButtonSoundEnabled", true);
        become(c.device);
        const QString orderId = createOrder();
        auto heard = probe("order:add-lines");
        clearJournal();

        addBeer(orderId, "g-beer", 2);

        ASSERT_TRUE(testenv::waitFor([&] { return *heard == 1; }));
        if (c.prints) {
            ASSERT_TRUE(testenv::waitFor([&] { return !printed("print_order_lines").isEmpty(); }));
        }
        settle();
        const QList<QJsonObject> prints = printed("print_order_lines");
        if (!c.prints) {
            EXPECT_TRUE(prints.isEmpty());
            EXPECT_TRUE(orderFetches(orderId).isEmpty());
            EXPECT_TRUE(sounds.isEmpty());
            continue;
        }
        ASSERT_EQ(prints.size(), 1);
        const QJsonObject& args = prints[0];
        EXPECT_EQ(args["serialNumber"].toString(), QString::fromLatin1(c.device.serial));
        EXPECT_EQ(args["deviceModel"].toString(), QString::fromLatin1(c.device.model));
        EXPECT_EQ(args["groupUUIDS"].toArray(), QJsonArray{"g-beer"});
        EXPECT_FALSE(args["nowDateTime"].toString().isEmpty());
        const QJsonObject order = args["order"].toObject();
        EXPECT_EQ(order["_id"].toString(), orderId);
        // The display lines: the two lines of the beer's group made one product group line, and the
        // order carries its print flags.
        const QJsonArray lines = order["lines"].toArray();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0]["is_master_product"].toBool());
        EXPECT_EQ(lines[0]["group_uuid"].toString(), "g-beer");
        EXPECT_TRUE(order.contains("atLeastOneNotPrint"));
        // Fetched once, with this device's key.
        const QJsonArray fetches = orderFetches(orderId);
        ASSERT_EQ(fetches.size(), 1);
        EXPECT_EQ(fetches[0]["headers"]["authorization"].toString(), "Bearer " + QString::fromLatin1(c.device.apiKey));
        EXPECT_EQ(sounds, QStringList{QString::fromLatin1(kHarpSound)});
    }
}

TEST_F(RealtimeHandlersTest, PrintLinesAfterPrintToDeviceAndTheirGroupDefaults)
{
    become(kPreparation);
    const QString orderId = createOrder();
    // The lines of a till: announced, printed by nobody.
    auto added = probe("order:add-lines");
    addBeer(orderId, "g-beer", 1, false);
    ASSERT_TRUE(testenv::waitFor([&] { return *added == 1; }));

    // The till sends the order to preparation: the back-end names this device.
    postAsOtherTill("/pos/orders/" + orderId + "/print-to-device", {});
    ASSERT_TRUE(testenv::waitFor([&] { return printed("print_order_lines").size() == 1; }));
    EXPECT_TRUE(sounds.isEmpty()); // the sound setting is off

    // A push without groups: the print-lines default is an empty list, the added-lines one an empty text.
    emitEvent(QString::fromLatin1(kPreparation.serial) + ":print-lines", QJsonObject{{"orderId", orderId}});
    emitEvent("order:add-lines",
              QJsonObject{{"orderId", orderId}, {"serial_number", QString::fromLatin1(kPreparation.serial)}});
    ASSERT_TRUE(testenv::waitFor([&] { return printed("print_order_lines").size() == 3; }));
    QList<QJsonValue> groups;
    for (const QJsonObject& args : printed("print_order_lines"))
        groups << args["groupUUIDS"];
    EXPECT_EQ(groups[0], QJsonValue(QJsonArray{"g-beer"}));
    EXPECT_TRUE(groups.contains(QJsonValue(QJsonArray())));
    EXPECT_TRUE(groups.contains(QJsonValue(QString())));
}

TEST_F(RealtimeHandlersTest, ANumericOrderIdIsFetchedByItsDigitsAndAnUnusableOneNever)
{
    become(kPreparation);
    const QString event = QString::fromLatin1(kPreparation.serial) + ":print-lines";
    auto heard = probe(event);
    clearJournal();

    emitEvent(event, QJsonObject{{"orderId", 123}});
    ASSERT_TRUE(testenv::waitFor([&] { return !orderFetches("123").isEmpty(); }));

    const QJsonValue unusable[] = {QJsonObject{}, QJsonObject{{"orderId", QJsonValue::Null}},
                                   QJsonObject{{"orderId", ""}}, QJsonObject{{"orderId", true}},
                                   QJsonObject{{"orderId", QJsonObject{{"_id", "x"}}}}};
    for (const QJsonValue& payload : unusable)
        emitEvent(event, payload);
    ASSERT_TRUE(testenv::waitFor([&] { return *heard == 6; }));
    settle();
    QStringList fetched;
    for (const QJsonValue& request : journal()) {
        if (request["path"].toString().startsWith("/api/v2/orders"))
            fetched << request["path"].toString();
    }
    EXPECT_EQ(fetched, QStringList{"/api/v2/orders/123"});
    // The back-end refuses the unknown order (no order in its answer): the handler ends there,
    // nothing printed; the events stay fired.
    EXPECT_TRUE(printed("print_order_lines").isEmpty());
    EXPECT_EQ(orderCount, 6);
}

TEST_F(RealtimeHandlersTest, ARedirectOpensTheOrderUnlessSomeoneIsLoggingIn)
{
    struct Case
    {
        QString route;
        bool opens;
    };
    for (const Case& c : {Case{routes::login, false}, Case{routes::dashboard, true}}) {
        SCOPED_TRACE(c.route.toStdString());
        nextCase();
        become(kPreparation);
        ui.current = c.route;
        const QString orderId = createOrder();
        addBeer(orderId);
        const QString event = QString::fromLatin1(kPreparation.serial) + ":order:redirect";
        auto heard = probe(event);
        clearJournal();

        // Another till sends the order here through its own socket.
        SocketIoOptions options;
        options.url = QUrl(backend().baseUrl());
        options.query = QJsonObject{{"serial_number", QString::fromLatin1(kDesktop.serial)}};
        options.auth = QJsonObject{{"apiKey", QString::fromLatin1(kDesktop.apiKey)}};
        SocketIoClient sender(options);
        sender.connectToServer();
        sender.emitEvent("order:redirect", QJsonObject{{"orderId", orderId},
                                                       {"serial_number", QString::fromLatin1(kPreparation.serial)}});

        ASSERT_TRUE(testenv::waitFor([&] { return *heard == 1; }));
        if (c.opens) {
            ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        }
        settle();
        sender.disconnectFromServer();
        if (!c.opens) {
            EXPECT_TRUE(ui.routes.isEmpty());
            EXPECT_TRUE(requests("/api/v2/pos/orders/" + orderId + "/fetch").isEmpty());
            EXPECT_TRUE(orderBox().get("id").isUndefined() || orderBox().get("id").toString().isEmpty());
        } else {
            EXPECT_EQ(ui.routes, QStringList{routes::order});
            EXPECT_EQ(orderBox().get("id").toString(), orderId);
            EXPECT_EQ(requests("/api/v2/pos/products/stock", "GET").size(), 1);
        }
    }
}

TEST_F(RealtimeHandlersTest, ARedirectWhoseFetchFailedStaysPutWithOneBanner)
{
    become(kPreparation);
    const QString previous = createOrder();
    const QString sent = createOrder();
    ASSERT_TRUE(run(fetchOrder(previous)).has_value());
    failNext("GET", "/api/v2/pos/orders/" + sent + "/fetch", 500);

    emitEvent(QString::fromLatin1(kPreparation.serial) + ":order:redirect", QJsonObject{{"orderId", sent}});

    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    settle();
    EXPECT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_EQ(orderBox().get("id").toString(), previous);
}

TEST_F(RealtimeHandlersTest, OfTwoRedirectsCloseTogetherTheNewestWins)
{
    become(kPreparation);
    const QString first = createOrder();
    const QString second = createOrder();
    const QString event = QString::fromLatin1(kPreparation.serial) + ":order:redirect";
    clearJournal();

    latency(600ms);
    emitEvent(event, QJsonObject{{"orderId", first}});
    ASSERT_TRUE(testenv::waitFor([&] { return !requests("/api/v2/pos/orders/" + first + "/fetch").isEmpty(); }));
    latency(0ms);
    emitEvent(event, QJsonObject{{"orderId", second}});

    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    // The first one's answers come in after the second opened its order.
    testenv::waitFor([] { return false; }, 1500);
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(orderBox().get("id").toString(), second);
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(RealtimeHandlersTest, TheFirstLinesPrintTheKioskTicketOnTheCentralPrinterWhenEnabled)
{
    struct Case
    {
        QJsonValue enabled; // undefined: not set
        QJsonValue publicKioskUrl;
        QString expectedBase; // empty: nothing printed
    };
    const Case cases[] = {
        {QJsonValue::Undefined, QJsonValue::Undefined, {}},
        {false, QJsonValue::Undefined, {}},
        {true, QJsonValue::Undefined, "https://acme.kiosk.test/kiosk"},
        {true, QJsonValue::Null, "https://acme.kiosk.test/kiosk"},
        {true, "https://go.example/k?x=1", "https://go.example/k?x=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"enabled", c.enabled}, {"url", c.publicKioskUrl}})
                         .toJson(QJsonDocument::Compact)
                         .toStdString());
        nextCase();
        if (!c.enabled.isUndefined())
            configBox().put("posCentralPrinterEnabled", c.enabled);
        if (!c.publicKioskUrl.isUndefined())
            configBox().put("publicKioskUrl", c.publicKioskUrl);
        become(kCentralPrinter);
        const QString orderId = createOrder();
        auto heard = probe(QString::fromLatin1(kCentralPrinter.serial) + ":order:first-add-lines");

        addBeer(orderId);
        addBeer(orderId, "g-more"); // not the first lines any more: no second ticket

        ASSERT_TRUE(testenv::waitFor([&] { return *heard == 1; }));
        if (!c.expectedBase.isEmpty()) {
            ASSERT_TRUE(testenv::waitFor([&] { return !printed("print_qrcode").isEmpty(); }));
        }
        settle();
        const QList<QJsonObject> tickets = printed("print_qrcode");
        if (c.expectedBase.isEmpty()) {
            EXPECT_TRUE(tickets.isEmpty());
        } else {
            ASSERT_EQ(tickets.size(), 1);
            const QJsonObject order = tickets[0]["order"].toObject();
            EXPECT_EQ(order["_id"].toString(), orderId);
            EXPECT_FALSE(order["uuid"].toString().isEmpty());
            EXPECT_EQ(tickets[0]["qrCode"].toString(), c.expectedBase + "?order=" + order["uuid"].toString());
        }
    }
}

TEST_F(RealtimeHandlersTest, ASecondSetUpLeavesOneSocketOnTheBackEnd)
{
    become(kPreparation);
    connect();
    auto socketsOfThisDevice = [this] {
        int count = 0;
        for (const QJsonValue& socket : backend().getJson("/__test/state")["realtime"]["sockets"].toArray())
            count += socket["serial"].toString() == QString::fromLatin1(kPreparation.serial) ? 1 : 0;
        return count;
    };
    ASSERT_TRUE(testenv::waitFor([&] { return socketsOfThisDevice() == 1; }));
    settle();
    EXPECT_EQ(socketsOfThisDevice(), 1);
}

TEST_F(RealtimeHandlersTest, AnOlderRedirectWhoseStockReloadEndsLastOpensNothing)
{
    become(kPreparation);
    const QString first = createOrder();
    const QString second = createOrder();
    const QString event = QString::fromLatin1(kPreparation.serial) + ":order:redirect";
    // The first redirect's order arrives at once, its stock reload takes about a second.
    FailRule slowStock;
    slowStock.method = "GET";
    slowStock.path = "/api/v2/pos/products/stock";
    slowStock.mode = FailMode::Trickle;
    slowStock.status = 200;
    slowStock.body = QJsonObject{{"products", QJsonArray()}};
    slowStock.intervalMs = 60;
    failNext(slowStock);
    clearJournal();

    emitEvent(event, QJsonObject{{"orderId", first}});
    ASSERT_TRUE(testenv::waitFor([&] { return !requests("/api/v2/pos/products/stock").isEmpty(); }));
    emitEvent(event, QJsonObject{{"orderId", second}});

    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    ASSERT_TRUE(testenv::waitFor([&] { return requests("/api/v2/pos/products/stock").size() == 2; }));
    testenv::waitFor([] { return false; }, 1500);
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_EQ(orderBox().get("id").toString(), second);
}

// The preparation terminal validates a cart itself and sends it to preparation (the setting): each
// group prints once on it.
TEST_F(RealtimeHandlersTest, ACartValidatedOnThePreparationTerminalPrintsEachGroupOnce)
{
    become(kPreparation);
    configBox().put("posSendProductsAfterCardValidation", true);
    const std::optional<QJsonValue> created = run(::createOrder());
    const QString orderId = created ? (*created)["order"]["_id"].toString() : QString();
    ASSERT_FALSE(orderId.isEmpty());
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    for (const auto& [product, price] : {std::pair{"prd_beer", "prc_beer_25cl"}, std::pair{"prd_soda", "prc_soda"}})
        cartAddLine(QJsonObject{{"line_type", "product"}, {"product", product}, {"price", price}, {"quantity", 1}});
    clearJournal();

    EXPECT_TRUE(run(validateCart(cartLines())));
    // The road ends with the order sent to preparation and fetched again: every push is sent by then.
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            return !requests("/api/v2/pos/orders/" + orderId + "/print-to-device", "POST").isEmpty()
                   && !isCartHandOverRunning() && !model.actionInProgress();
        },
        15000));
    int asked = 0;
    for (const QJsonValue& push : pushes())
        if (push["data"]["orderId"].toString() == orderId
            && (push["event"].toString() == QString::fromLatin1(kPreparation.serial) + ":print-lines"
                || (push["event"].toString() == u"order:add-lines"
                    && push["data"]["serial_number"].toString() == QString::fromLatin1(kPreparation.serial))))
            ++asked;
    ASSERT_GE(asked, 1);
    ASSERT_TRUE(testenv::waitFor([&] { return printed("print_order_lines").size() >= asked; }));
    QMap<QString, int> prints;
    for (const QJsonObject& args : printed("print_order_lines"))
        for (const QJsonValue& group : args["groupUUIDS"].toArray())
            ++prints[group.toString()];
    QStringList groups;
    for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
        if (!groups.contains(line["group_uuid"].toString()))
            groups << line["group_uuid"].toString();
    ASSERT_EQ(groups.size(), 2);
    for (const QString& group : groups) {
        EXPECT_EQ(prints.value(group), 1) << group.toStdString();
    }
    EXPECT_EQ(asked, 1);
}
