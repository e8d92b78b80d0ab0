// The start-up against a server that answers badly or leaves things out: hostile answers stop the
// splash on their step, lists the server leaves out are stored as the loader's rules say, the
// metadata report (its pings, the terminal's system) and its failure, and the reachability test of
// a deployment without its own ping address.
#include "support/backend_fixture.h"

#include "core/channels/method_channel.h"
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/loader/device_metadata.h"
#include "core/loader/loader_helper.h"
#include "core/loader/splash_screen.h"
#include "core/net/device_client.h"
#include "core/net/http_client.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"
#include "ui/shell/splash_page.h"

#include <QCoroTask>
#include <QTest>

#include <memory>

using StartupAnswersTest = ProvisionedBackendFixture;

namespace {

// The request time-out of one test, given back afterwards.
struct ShortTimeout
{
    explicit ShortTimeout(std::chrono::milliseconds timeout) { setRequestTimeout(timeout); }
    ~ShortTimeout() { setRequestTimeout(kDefaultRequestTimeout); }
};

QList<QJsonObject> requestErrors()
{
    QList<QJsonObject> found;
    for (const QJsonValue& entry : logBox().values()) {
        if (entry[u"message"].toString() == u"POS: Dio Request Error")
            found.append(entry[u"metadata"].toObject());
    }
    return found;
}

QCoro::Task<void> loadAll()
{
    LoaderHelper loader; // named: GCC 12 mishandles a temporary in a co_await expression
    co_await loader.init();
}

} // namespace

// A server (or a captive portal in front of it) whose products answer is cut, an HTML page, or
// arrives a byte at a time: the splash stops on the products step with a message, within the
// time-out, one banner is shown and the log holds the failed request.
TEST_F(StartupAnswersTest, AHostileProductsAnswerStopsTheSplashOnItsStep)
{
    const ShortTimeout timeout(std::chrono::milliseconds(1500));
    const QJsonObject products{{"success", true}, {"products", QJsonArray{}}};
    struct Case
    {
        const char* what;
        FailMode mode;
        QString kind;   // the log entry's type
        QString status; // the log entry's status_code
    } cases[] = {
        {"cut JSON body", FailMode::Cut, "bad response", "200"},
        {"HTML page", FailMode::Html, "bad response", "200"},
        {"one byte every 300 ms", FailMode::Trickle, "receive timeout", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        splash_screen::resetForTests();
        logBox().clear();
        ui.banners.clear();
        FailRule rule;
        rule.method = "GET";
        rule.path = "/api/v2/pos/products/listing";
        rule.mode = c.mode;
        rule.body = products;
        rule.intervalMs = 300; // the whole answer would take about ten seconds
        failNext(rule);

        auto page = std::make_unique<SplashScreenLoader>();
        ASSERT_TRUE(testenv::waitFor([&] { return !page->failure().isEmpty(); }, 20000)) << "the splash must stop";
        testenv::processEvents();
        EXPECT_EQ(page->currentStep(), "products");
        EXPECT_TRUE(ui.routes.isEmpty());
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners[0].color, banner_colors::red);

        BoxStore::instance().flush();
        const QList<QJsonObject> errors = requestErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors[0][u"type"].toString(), c.kind);
        EXPECT_EQ(errors[0][u"status_code"].toString(), c.status);
        EXPECT_TRUE(errors[0][u"request_options_uri"].toString().contains(u"/api/v2/pos/products/listing"));
        EXPECT_FALSE(productsBox().contains("list")) << "nothing of the answer is stored";
        page.reset();
        // The trickle's connection is closed by the client: the back-end stops it.
        QTest::qWait(50);
    }
}

// A start-up download that is valid JSON but not a map (a list, a bare value) is no answer either.
TEST_F(StartupAnswersTest, ADownloadThatIsNotAMapFailsLikeABadAnswer)
{
    FailRule rule;
    rule.method = "GET";
    rule.path = "/api/v2/pos/accounts/listing";
    rule.status = 200;
    rule.body = QJsonArray{QJsonObject{{"_id", "acc_claire"}}};
    failNext(rule);
    configBox().put("accounts", QJsonArray{QJsonObject{{"_id", "kept"}}});

    EXPECT_THROW(testenv::run(loadAll()), RequestError);
    ASSERT_EQ(requestErrors().size(), 1);
    EXPECT_EQ(requestErrors()[0][u"status_code"].toString(), "200");
    EXPECT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(journal().last()[u"path"].toString(), "/api/v2/pos/accounts/listing");
}

// What the loader stores for lists the server leaves out of its answers, or answers empty.
TEST_F(StartupAnswersTest, ListsLeftOutOrEmptyAreStoredByTheLoadersRules)
{
    const QStringList collections{"premises", "rooms", "paymentModes", "coupons", "tags", "products"};
    const QJsonValue emptyText = QStringLiteral("");
    const QJsonValue nothing = QJsonValue(QJsonValue::Undefined);
    struct Row
    {
        const char* box;
        QJsonValue leftOut; // what "list" holds when the answer lacks the key (undefined: nothing)
    } rows[] = {
        {"premises", emptyText}, {"rooms", emptyText},   {"paymentModes", emptyText},
        {"coupons", emptyText},  {"tags", QJsonArray()}, {"products", nothing},
    };

    for (const bool remove : {true, false}) {
        SCOPED_TRACE(remove ? "keys left out" : "empty lists");
        backend().postJson("/__test/reset", QJsonObject());
        clear(collections, remove);
        testenv::run(loadAll());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.box);
            Box* box = BoxStore::instance().box(QString::fromLatin1(row.box));
            ASSERT_NE(box, nullptr);
            const QJsonValue expected = remove ? row.leftOut : QJsonValue(QJsonArray());
            if (expected.isUndefined())
                EXPECT_FALSE(box->contains("list"));
            else
                EXPECT_EQ(box->get("list"), expected);
        }
    }
}

// The metadata report is informative: its failure is reported by the client, and the start goes on
// to the terminal login.
TEST_F(StartupAnswersTest, AFailedMetadataReportStillHandsOver)
{
    failNext("POST", "/api/v2/devices/VIRTUALDEVICE/metadata", 500);
    auto page = std::make_unique<SplashScreenLoader>();
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }, 20000));
    EXPECT_EQ(ui.routes, QStringList{"/nepting-login"});
    EXPECT_TRUE(page->failure().isEmpty());
    EXPECT_EQ(requests("/api/v2/devices/VIRTUALDEVICE/metadata", "POST").size(), 1);
    EXPECT_EQ(ui.banners.size(), 1);
}

// Each ping is the mean of five requests; an address the deployment leaves unset keeps "0" and is
// not asked; a terminal reports its system and release, a desktop neither.
TEST_F(StartupAnswersTest, MetadataPingsAndSystem)
{
    provisionDesktop();
    const QString base = backend().baseUrl();
    const QString cdnPath = "/brackwell/image/upload/w_1,h_1/cdn-ping.png";
    struct Case
    {
        const char* what;
        bool terminal;
        bool cdnSet;
    } cases[] = {
        {"terminal with every address", true, true},
        {"desktop without the content-delivery address", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().postJson("/__test/reset", QJsonObject());
        latency(std::chrono::milliseconds(30));
        PlatformProfile profile = platform().profile();
        profile.desktop = !c.terminal;
        profile.osVersion = c.terminal ? QStringLiteral("10") : QString();
        platform().setProfile(profile);
        DeploymentSettings deployment = DeploymentSettings::current();
        deployment.cdnPingUrl = c.cdnSet ? base + cdnPath : QString();
        DeploymentSettings::setForTests(deployment);

        DeviceClient client = getDioDevice();
        testenv::run(saveMetadata(client));

        const QJsonObject metadata =
            backend().getJson("/__test/state")[u"metadata"][u"VIRTUALDEVICE"][u"metadata"].toObject();
        const struct
        {
            const char* key;
            QString path;
            bool measured;
        } pings[] = {
            {"cloudflareDNSPingResult", cdnPath, c.cdnSet},
            {"googlePingResult", "/ping", true},
            {"dnsPingResult", "/brackwell/image/upload/w_16,h_16,c_fill/ping.png", true},
            {"domainPingResult", "/api/v2/ping", true},
        };
        for (const auto& ping : pings) {
            SCOPED_TRACE(ping.key);
            const QString result = metadata[QLatin1String(ping.key)].toString();
            if (ping.measured) {
                // Every request waits the back-end's latency, so their mean cannot be below it.
                EXPECT_GE(result.toInt(), 30) << result.toStdString();
                EXPECT_EQ(requests(ping.path, "GET").size(), 5);
            } else {
                EXPECT_EQ(result, "0");
                EXPECT_EQ(requests(ping.path).size(), 0);
            }
        }
        EXPECT_EQ(metadata.contains("os"), c.terminal);
        EXPECT_EQ(metadata[u"osVersion"].toString(), c.terminal ? QStringLiteral("10") : QString());
        EXPECT_EQ(metadata.contains("osVersion"), c.terminal);
    }
}

// A deployment that names no ping address tests the server's own ping instead, read from the
// configuration file on the first start after provisioning, and the terminal goes on loading.
TEST_F(StartupAnswersTest, WithoutAPingAddressTheTerminalPingsItsServer)
{
    DeploymentSettings deployment = DeploymentSettings::current();
    deployment.pingUrl.clear();
    DeploymentSettings::setForTests(deployment);
    testenv::setDesktop(false);
    provision("E800SERIAL01");
    MethodChannel(channels::kSystem, MethodChannel::Side::Host)
        .setMethodCallHandler([](const MethodCall& call) -> QCoro::Task<QVariant> {
            co_return call.arguments.value(u"key").toString() == u"SN" ? QStringLiteral("E800SERIAL01")
                                                                       : QStringLiteral("E800");
        });
    // As on the first start after provisioning: only the file knows the server and its key.
    configBox().remove("BASE_URL");
    configBox().remove("SN");
    clearJournal();

    auto page = std::make_unique<SplashScreenLoader>();
    ASSERT_TRUE(testenv::waitFor([&] { return !requests("/api/v2/devices/E800SERIAL01").isEmpty(); }, 20000))
        << "the start must go past the reachability test";
    EXPECT_FALSE(page->networkError());
    const QStringList sent = paths(journal());
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), "/api/v2/ping");
    // The loading runs to its end before the fixture goes.
    (void)testenv::waitFor([&] { return !ui.routes.isEmpty() || !page->failure().isEmpty(); }, 20000);
}
