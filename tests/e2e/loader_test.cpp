// The start-up loading against the demo back-end: what is asked of the server and in which order,
// what lands in the boxes, and how a bad configuration file ends the start.
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/store/hive_helper.h"

#include "core/channels/method_channel.h"
#include "core/config/config_cipher.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/loader/loader_helper.h"
#include "core/loader/settings_rules.h"
#include "core/net/request_error.h"
#include "core/platform.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using LoaderTest = ProvisionedBackendFixture;

namespace {

// A task cannot return an exception_ptr itself (QCoro keeps its own in the same variant).
struct Outcome
{
    std::exception_ptr error;
};

QCoro::Task<Outcome> initCatching()
{
    try {
        // A named loader: GCC 12 mishandles a temporary object in a co_await expression.
        LoaderHelper loader;
        co_await loader.init();
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// Runs the start of the splash loading to its end; the exception it ended with, if any. (QCoro 0.8's
// waitFor never returns when the task throws, so the exception is caught inside the task.)
std::exception_ptr runInit() { return QCoro::waitFor(initCatching()).error; }

QStringList apiCalls(const QJsonArray& journal)
{
    QStringList out;
    for (const QJsonValue& e : journal) {
        const QString path = e[u"path"].toString();
        if (path.startsWith(u"/api/v2/") && path != u"/api/v2/ping")
            out.append(e[u"method"].toString() + u' ' + path);
    }
    return out;
}

QJsonObject entryFor(const QJsonArray& journal, const QString& path)
{
    for (const QJsonValue& e : journal)
        if (e[u"path"].toString() == path)
            return e.toObject();
    return {};
}

QJsonObject recordById(const QJsonValue& list, const QString& id)
{
    for (const QJsonValue& r : list.toArray())
        if (r[u"_id"].toString() == id)
            return r.toObject();
    return {};
}

QStringList ids(const QJsonValue& list)
{
    QStringList out;
    for (const QJsonValue& r : list.toArray())
        out.append(r[u"_id"].toString());
    return out;
}

int configErrorEntries()
{
    int count = 0;
    for (const QJsonValue& entry : logBox().values())
        count += entry[u"message"].toString() == u"POS: Configuration file error" ? 1 : 0;
    return count;
}

} // namespace

TEST_F(LoaderTest, DownloadsInTheirOrderWithTheirQueries)
{
    QStringList steps;
    auto sub = eventBus().subscribe<SplashScreenStep>([&](const SplashScreenStep& e) { steps.append(e.step); });

    ASSERT_FALSE(runInit());
    testenv::processEvents();
    const QJsonArray log = journal();

    EXPECT_EQ(apiCalls(log), (QStringList{
                                 "GET /api/v2/devices/VIRTUALDEVICE",
                                 "GET /api/v2/organization/infos",
                                 "GET /api/v2/organization/customization",
                                 "GET /api/v2/resources/listing",
                                 "GET /api/v2/pos/payment-storage/location/VIRTUALDEVICE",
                                 "GET /api/v2/pos/payment-storage/locations",
                                 "GET /api/v2/devices/listing",
                                 "GET /api/v2/devices/VIRTUALDEVICE",
                                 "GET /api/v2/pos/products/listing",
                                 "GET /api/v2/premises/listing",
                                 "GET /api/v2/pos/rooms/listing",
                                 "GET /api/v2/pos/accounts/listing",
                                 "GET /api/v2/organization/members",
                                 "GET /api/v2/payment-modes/listing",
                                 "GET /api/v2/customer-categories",
                                 "GET /api/v2/pos/product-categories/listing",
                                 "GET /api/v2/price-categories/listing",
                                 "GET /api/v2/pos/attributes/listing",
                                 "GET /api/v2/pos/attributes/values",
                                 "GET /api/v2/tags/listing",
                                 "GET /api/v2/floor-plans/listing",
                                 "GET /api/v2/templates/listing",
                                 "GET /api/v2/pos/grid-layouts/listing",
                                 "GET /api/v2/pos/coupons/listing",
                                 "POST /api/v2/devices/VIRTUALDEVICE/metadata",
                             }));

    // Steps fired by the loader on a desktop (the identity is read once, by the configuration step).
    const QStringList loaderSteps = splash_screen::loaderStepKeys().mid(4, 25);
    EXPECT_EQ(steps, (QStringList{"config_file", "device_infos"} + loaderSteps));

    // Queries.
    const QJsonObject customization = entryFor(log, "/api/v2/organization/customization");
    EXPECT_EQ(customization[u"query"][u"fields"].toString(), organisationSettingKeys().join(u','));
    for (const char* path :
         {"/api/v2/pos/products/listing", "/api/v2/pos/rooms/listing", "/api/v2/pos/product-categories/listing",
          "/api/v2/price-categories/listing", "/api/v2/pos/grid-layouts/listing"})
        EXPECT_EQ(entryFor(log, path)[u"query"][u"serial_number"].toString(), "VIRTUALDEVICE") << path;
    EXPECT_EQ(entryFor(log, "/api/v2/price-categories/listing")[u"query"][u"type"].toString(), "voucher");
    EXPECT_EQ(entryFor(log, "/api/v2/templates/listing")[u"query"][u"type"].toString(), "booking");
    EXPECT_EQ(entryFor(log, "/api/v2/pos/products/listing")[u"headers"][u"authorization"].toString(),
              QStringLiteral("Bearer ") + BackendProcess::kVirtualApiKey);

    // The icons are fetched within their list's step, from the image service, without the device's key.
    int productIcons = 0;
    bool inProducts = false;
    for (const QJsonValue& e : log) {
        const QString path = e[u"path"].toString();
        if (path == u"/api/v2/pos/products/listing")
            inProducts = true;
        else if (path == u"/api/v2/premises/listing")
            inProducts = false;
        else if (path.startsWith(u"/brackwell/image/upload/w_150,ar_16:9,c_fill,g_center/")) {
            productIcons += inProducts ? 1 : 0;
            EXPECT_FALSE(e[u"headers"].toObject().contains(u"authorization")) << path.toStdString();
        }
    }
    EXPECT_EQ(productIcons, 9);

    // What the boxes hold.
    Box& config = configBox();
    EXPECT_EQ(config.get("version").toString(), APP_VERSION);
    EXPECT_EQ(config.get("printerInitType").toString(), "api");
    EXPECT_EQ(config.get("printerReference").toString(), "PRN-ACCUEIL");
    EXPECT_EQ(config.get("terminalInitType").toString(), "usb");
    EXPECT_FALSE(config.contains("terminalAddress"));
    EXPECT_TRUE(config.get("organization").isObject());
    EXPECT_FALSE(config.get("organization").toObject().contains(u"_i18n"));
    EXPECT_TRUE(config.get("accounts").isArray());
    EXPECT_TRUE(config.get("paymentStorageLocation").isObject());
    EXPECT_FALSE(config.contains("pos_video_url")) << "no customer display on a desktop";
    EXPECT_TRUE(devicesBox().get("current_device").isObject());
    for (Box* box : {&premisesBox(), &roomsBox(), &paymentModesBox(), &customerCategoriesBox(), &priceCategoriesBox(),
                     &tagsBox(), &templatesBox(), &floorPlansBox(), &gridLayoutsBox(), &couponsBox()})
        EXPECT_TRUE(box->get("list").isArray()) << box->name().toStdString();

    // The metadata report.
    const QJsonObject report = entryFor(log, "/api/v2/devices/VIRTUALDEVICE/metadata")[u"body"].toObject();
    EXPECT_EQ(report[u"storage"][u"sizeDetails"].toArray().size(), 23);
    EXPECT_EQ(report[u"storage"][u"sizeDetails"][0][u"key"].toString(), "config");
    EXPECT_GT(report[u"storage"][u"totalSize"].toString().toDouble(), 0.0);
    EXPECT_EQ(report[u"metadata"][u"appVersion"].toString(), APP_VERSION);
    EXPECT_EQ(report[u"metadata"][u"cloudflareDNSPingResult"].toString(), "0");
    EXPECT_NE(report[u"metadata"][u"domainPingResult"].toString(), "error");
    EXPECT_TRUE(ui.banners.isEmpty());
}

// The writing rule over two starts: the config box survives a restart, so a key the server stops
// sending keeps the last start's value.
TEST_F(LoaderTest, SettingsWritingRuleAcrossTwoStarts)
{
    ASSERT_FALSE(runInit());
    Box* config = &configBox();
    ASSERT_EQ(config->get("posTicketImage").toString(), "demo-ticket-logo");
    ASSERT_FALSE(config->contains("posButtonSoundEnabled")) << "null in the seed";

    backend().postJson("/__test/settings", QJsonObject{{"posFixedImage", QJsonValue::Null},
                                                       {"posButtonSoundEnabled", true},
                                                       {"posLiveEnabled", QJsonValue::Null},
                                                       {"posLiveCurrentOrderEnabled", ""},
                                                       {"posDisplayProductStock", false},
                                                       {"posCashDefaultReturnsMode", ""},
                                                       {"$unset", QJsonArray{"posTicketImage", "timezone"}}});
    store.restart();
    ASSERT_FALSE(runInit());
    config = &configBox();

    struct Case
    {
        const char* key;
        QJsonValue expected; // Undefined: no value
    };
    const Case cases[] = {
        {"posTicketImage", "demo-ticket-logo"},   // left out: the last start's value
        {"timezone", "Europe/Paris"},             // left out: the last start's value
        {"posFixedImage", QJsonValue::Undefined}, // null: no value
        {"posButtonSoundEnabled", true},          // given
        {"posLiveEnabled", true},                 // default-true key, null
        {"posLiveCurrentOrderEnabled", true},     // default-true key, empty
        {"posLiveResourcePhysicalSpaceEnabled", true},
        {"posOrderNoCustomerExitAllowed", true},
        {"posDisplayProductStock", false}, // default-true key, given
        {"posCashDefaultReturnsMode", ""}, // empty text stays empty
        {"posDefaultCalendarDepartureInterval", 0},
    };
    for (const Case& c : cases) {
        const QJsonValue stored = config->contains(c.key) ? config->get(c.key) : QJsonValue(QJsonValue::Undefined);
        EXPECT_EQ(stored, c.expected) << c.key;
    }
}

TEST_F(LoaderTest, DeviceOverrideWinsAndTheDeviceListLeavesThisDeviceOut)
{
    patch("devices", "dev_virtual",
          QJsonObject{{"override_customization", true},
                      {"customization", QJsonObject{{"posActionAfterLoggedIn", "goto_planning"},
                                                    {"posLiveEnabled", QJsonValue::Null},
                                                    {"posFloorPlanEnabled", false}}}});
    backend().postJson("/__test/settings", QJsonObject{{"posLiveEnabled", false}});
    ASSERT_FALSE(runInit());

    Box& config = configBox();
    EXPECT_EQ(config.get("posActionAfterLoggedIn").toString(), "goto_planning");
    EXPECT_EQ(config.get("posFloorPlanEnabled"), QJsonValue(false));
    EXPECT_EQ(config.get("posLiveEnabled"), QJsonValue(true)) << "the device's null goes through the rule too";

    EXPECT_EQ(ids(devicesBox().get("list")), (QStringList{"dev_a920", "dev_e800"}));
    EXPECT_EQ(devicesBox().get("current_device")[u"_id"].toString(), "dev_virtual");
    EXPECT_EQ(devicesBox().get("device_premises").toArray(), (QJsonArray{"prem_main", "prem_annex"}));
    EXPECT_EQ(devicesBox().get("device_members").toArray(), QJsonArray());
}

TEST_F(LoaderTest, DeviceOverrideIgnoredWhenNotSet)
{
    patch("devices", "dev_virtual",
          QJsonObject{{"override_customization", false},
                      {"customization", QJsonObject{{"posActionAfterLoggedIn", "goto_planning"}}}});
    ASSERT_FALSE(runInit());
    EXPECT_EQ(configBox().get("posActionAfterLoggedIn").toString(), "goto_dashboard");
}

TEST_F(LoaderTest, ProductAndAttributeFilters)
{
    ASSERT_FALSE(runInit());
    const QStringList products = ids(productsBox().get("list"));
    for (const char* kept : {"prd_espresso", "prd_pkg_duo", "prd_ticket_vr", "prd_gift_free"})
        EXPECT_TRUE(products.contains(kept)) << kept;
    for (const char* dropped : {"prd_pkg_empty", "prd_poster"})
        EXPECT_FALSE(products.contains(dropped)) << dropped;
    EXPECT_EQ(products.size(), 45);

    const QStringList attributes = ids(attributesBox().get("list"));
    EXPECT_EQ(attributes, (QStringList{"attr_milk", "attr_sugar", "attr_cooking", "attr_toppings", "attr_cake_message",
                                       "attr_size", "attr_difficulty", "attr_language", "attr_menu_size",
                                       "attr_menu_sauce", "attr_menu_extras", "attr_menu_message", "attr_arena_mode",
                                       "attr_room_theme", "attr_room_level", "attr_room_name", "attr_slot_duration"}));
}

TEST_F(LoaderTest, IconsStayInTheirFolderAndAFailedOneIsSkipped)
{
    // A record id that would climb out of the folder, and one icon that cannot be fetched.
    patch("products", "prd_latte", QJsonObject{{"_id", "../../escaped"}});
    failNext("GET", "/brackwell/image/upload/w_150,ar_16:9,c_fill,g_center/demo-soda.webp", 404);
    ASSERT_FALSE(runInit());

    const QString folder = QDir(HiveHelper::storeFolder()).filePath("products");
    const QJsonValue list = productsBox().get("list");
    const QJsonObject espresso = recordById(list, "prd_espresso");
    EXPECT_EQ(espresso["icon_path"].toString(), QDir(folder).filePath("prd_espresso.webp"));
    EXPECT_TRUE(QFile::exists(espresso["icon_path"].toString()));

    const QJsonObject escaped = recordById(list, "../../escaped");
    const QString escapedPath = escaped["icon_path"].toString();
    EXPECT_EQ(QFileInfo(escapedPath).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(escapedPath));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("../../escaped.webp")));

    EXPECT_FALSE(recordById(list, "prd_soda").contains("icon_path"));
    EXPECT_FALSE(recordById(list, "prd_tea").contains("icon_path")) << "no icon, no path";
    EXPECT_EQ(ui.banners.size(), 1) << "the failed icon is reported once";

    EXPECT_TRUE(recordById(roomsBox().get("list"), "room_pirates").contains("icon_path"));
    EXPECT_TRUE(recordById(productCategoriesBox().get("list"), "cat_drinks").contains("icon_path"));
}

TEST_F(LoaderTest, NoIconFolderWithoutGridIcons)
{
    backend().postJson("/__test/settings", QJsonObject{{"posUseGridIcon", false}});
    ASSERT_FALSE(runInit());
    EXPECT_FALSE(QDir(HiveHelper::storeFolder()).exists("products"));
    EXPECT_FALSE(recordById(productsBox().get("list"), "prd_espresso").contains("icon_path"));
    for (const QJsonValue& e : journal())
        EXPECT_FALSE(e[u"path"].toString().startsWith(u"/brackwell/image/upload/w_150"))
            << e[u"path"].toString().toStdString();
}

TEST_F(LoaderTest, ADeviceRequestFailureStopsTheLoadingAtThatStep)
{
    failNext("GET", "/api/v2/pos/products/listing", 500);
    const std::exception_ptr error = runInit();
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), RequestError);
    const QStringList calls = apiCalls(journal());
    EXPECT_EQ(calls.last(), "GET /api/v2/pos/products/listing") << "nothing is asked after the failed step";
    EXPECT_EQ(ui.banners.size(), 1);
}

// Every unusable configuration file ends the application with code 0 before any request.
TEST_F(LoaderTest, BadConfigurationFileQuitsWithCodeZero)
{
    const QByteArray rightKey = configKey(QString::fromLatin1(kKeyPiece), "VIRTUALDEVICE");
    const QByteArray wrongKey = configKey(QStringLiteral("another-key-0123456789abcdefghij"), "VIRTUALDEVICE");
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"missing", [] { ASSERT_TRUE(removeConfigFile()); }},
        {"no separator", [] { ASSERT_TRUE(createConfigFile("bm90IGEgY29uZmln")); }},
        {"not base64", [] { ASSERT_TRUE(createConfigFile("***|***")); }},
        {"wrong key",
         [&] { ASSERT_TRUE(createConfigFile(encryptConfig(QByteArray(R"({"base_url":"x"})"), wrongKey))); }},
        {"not JSON", [&] { ASSERT_TRUE(createConfigFile(encryptConfig(QByteArray("base_url=x"), rightKey))); }},
        {"no key piece",
         [] {
             DeploymentSettings deployment = DeploymentSettings::current();
             deployment.configKeyPiece.clear();
             DeploymentSettings::setForTests(deployment);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provision("VIRTUALDEVICE");
        DeploymentSettings deployment = DeploymentSettings::current();
        deployment.configKeyPiece = QString::fromLatin1(kKeyPiece);
        DeploymentSettings::setForTests(deployment);
        clearJournal();
        const qsizetype quitsBefore = quitCodes().size();
        const int logged = configErrorEntries();
        c.spoil();

        const std::exception_ptr error = runInit();
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), StartupQuit);
        EXPECT_EQ(quitCodes().mid(quitsBefore), QList<int>{0});
        EXPECT_TRUE(apiCalls(journal()).isEmpty());
        EXPECT_EQ(configErrorEntries(), logged + 1);
    }
}

// A terminal reads its identity from the system channel, may set its printer up, and writes the
// customer display's images and the ticket logo.
TEST_F(LoaderTest, TerminalIdentityPrinterAndImages)
{
    struct Case
    {
        const char* brand;
        const char* connection;
        bool printerInit;
    };
    const Case cases[] = {
        {"SUNMI", "bluetooth", true},
        {"PAX", "bluetooth", false},
        {"SUNMI", "default", false},
        {"SUNMI", "api", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.brand) + " " + c.connection);
        backend().postJson("/__test/reset", QJsonObject());
        patch("devices", "dev_e800",
              QJsonObject{{"printer", QJsonObject{{"reference", "PRN-E800"},
                                                  {"name", "Imprimante"},
                                                  {"printer_config", QJsonObject{{"connection", c.connection},
                                                                                 {"address", QJsonValue::Null}}}}}});
        PlatformProfile profile = platform().profile();
        profile.desktop = false;
        profile.brand = QString::fromLatin1(c.brand);
        platform().setProfile(profile);
        configBox().remove("sn_forced");
        provision("E800SERIAL01");

        QList<QVariantMap> printerCalls;
        int infoCalls = 0;
        MethodChannel(channels::kSystem, MethodChannel::Side::Host)
            .setMethodCallHandler([&](const MethodCall& call) -> QCoro::Task<QVariant> {
                ++infoCalls;
                const QString key = call.arguments.value(u"key").toString();
                co_return key == u"SN" ? QStringLiteral("E800SERIAL01") : QStringLiteral("E800");
            });
        MethodChannel(channels::kPrinter, MethodChannel::Side::Host)
            .setMethodCallHandler([&](const MethodCall& call) -> QCoro::Task<QVariant> {
                printerCalls.append(call.arguments.toVariant().toMap());
                co_return QVariant();
            });

        const std::exception_ptr error = runInit();
        binaryMessenger().clearHostMessageHandlers();
        ASSERT_FALSE(error);

        EXPECT_EQ(configBox().get("SN").toString(), "E800SERIAL01");
        EXPECT_EQ(testenv::deviceModel(), "E800");
        EXPECT_EQ(infoCalls, 4) << "serial and model, read at the start and again with the file";
        EXPECT_EQ(configBox().get("terminalInitType").toString(), "network");
        EXPECT_EQ(configBox().get("terminalAddress").toString(), "127.0.0.1");
        if (c.printerInit) {
            ASSERT_EQ(printerCalls.size(), 1);
            EXPECT_EQ(printerCalls[0].value("name").toString(), "Imprimante");
            EXPECT_EQ(printerCalls[0].value("connection").toString(), c.connection);
            EXPECT_EQ(printerCalls[0].value("address").toString(), "localhost");
        } else {
            EXPECT_TRUE(printerCalls.isEmpty());
        }

        const QDir storage(HiveHelper::storeFolder());
        EXPECT_TRUE(storage.exists("fixed_image/fixed_image.webp"));
        EXPECT_TRUE(storage.exists("carousel_image/carousel_image_demo-carousel-1.webp"));
        EXPECT_TRUE(storage.exists("carousel_image/carousel_image_demo-carousel-2.webp"));
        EXPECT_TRUE(storage.exists("organization_icon/icon.jpg"));
        EXPECT_FALSE(configBox().contains("pos_video_url")) << "null in the seed: no value";
    }
}

// The customer display's images are cosmetic: one that fails is reported and the start goes on.
TEST_F(LoaderTest, AFailedCustomerDisplayImageDoesNotStopTheStart)
{
    PlatformProfile profile = platform().profile();
    profile.desktop = false;
    profile.brand = QStringLiteral("PAX");
    platform().setProfile(profile);
    configBox().put("sn_forced", true);
    provision("E800SERIAL01");
    MethodChannel(channels::kSystem, MethodChannel::Side::Host)
        .setMethodCallHandler([](const MethodCall&) -> QCoro::Task<QVariant> { co_return QStringLiteral("E800"); });
    failNext("GET", "/brackwell/image/upload/w_1280,h_720,c_fill/demo-carousel-1.webp", 503);
    failNext("GET", "/brackwell/image/upload/w_426,h_240,c_pad,b_rgb:ffffff/demo-ticket-logo.jpg", 503);

    const std::exception_ptr error = runInit();
    binaryMessenger().clearHostMessageHandlers();
    ASSERT_FALSE(error);
    EXPECT_EQ(configBox().get("SN").toString(), "E800SERIAL01") << "a forced serial is kept";
    const QDir storage(HiveHelper::storeFolder());
    // A folder is replaced only when every picture of it arrived: the device keeps what it had (here,
    // at its first start, nothing).
    EXPECT_FALSE(storage.exists("carousel_image/carousel_image_demo-carousel-1.webp"));
    EXPECT_FALSE(storage.exists("carousel_image/carousel_image_demo-carousel-2.webp"));
    EXPECT_FALSE(storage.exists("organization_icon/icon.jpg"));
    EXPECT_FALSE(storage.exists("carousel_image.new")) << "no half-made folder is left behind";
    EXPECT_EQ(ui.banners.size(), 2);
    EXPECT_EQ(apiCalls(journal()).last(), "POST /api/v2/devices/E800SERIAL01/metadata");
}
