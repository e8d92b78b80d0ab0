// Scanned codes against the demo back-end: what is asked of the server, what opens, which events
// fire, on which screen; and the staff badge, which logs in without any PIN leaving the server.
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/log_upload.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/domain_dialogs.h"
#include "domain/scan/scan_dispatcher.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QCoroTask>
#include <gtest/gtest.h>

namespace {

const QStringList kPins{"123456", "234567", "345678", "456789", "567890"};
const QString kEmma = QStringLiteral("250100000001");
const QString kHugoBadge = QStringLiteral("04D4E5F6");

// The scan dialogs as the domain opens them, recorded; the badge dialog answers `logIn`.
struct ScanDialogRecorder
{
    ScanDialogRecorder()
    {
        DomainDialogs& d = domainDialogs();
        d.ticketScan = [this](QJsonObject ticket, QJsonValue order) -> QCoro::Task<void> {
            record("ticket", {{"ticket", ticket}, {"order", order}});
            co_return;
        };
        d.voucherScan = [this](QJsonObject voucher) -> QCoro::Task<void> {
            record("voucher", {{"voucher", voucher}});
            co_return;
        };
        d.couponScan = [this](QJsonObject coupon) -> QCoro::Task<void> {
            record("coupon", {{"coupon", coupon}});
            co_return;
        };
        d.loyaltyCardScan = [this](QJsonObject card, QJsonObject options) -> QCoro::Task<void> {
            record("loyalty", {{"card", card}, {"options", options}});
            co_return;
        };
        d.productScan = [this](QJsonObject product) -> QCoro::Task<void> {
            record("product", {{"product", product}});
            co_return;
        };
        d.badgeLogin = [this](QJsonObject account) -> QCoro::Task<bool> {
            record("badge", {{"account", account}});
            co_return logIn;
        };
    }
    void record(const char* kind, const QJsonObject& told)
    {
        kinds.append(QString::fromLatin1(kind));
        opened.append(told);
    }

    QStringList kinds;
    QList<QJsonObject> opened;
    bool logIn = true;
};

// What the bus delivered of the three scan events, in order: "ScanResult <code>", ...
struct ScanEvents
{
    ScanEvents()
        : result(eventBus().subscribe<ScanResult>([this](const ScanResult& e) { seen << "ScanResult " + e.code; })),
          nfc(eventBus().subscribe<ScanNfc>([this](const ScanNfc& e) { seen << "ScanNfc " + e.uid; })),
          product(eventBus().subscribe<ScanAddProduct>(
              [this](const ScanAddProduct& e) { seen << "ScanAddProduct " + jsonToText(e.product.value("_id")); }))
    {}
    QStringList delivered()
    {
        testenv::processEvents();
        return seen;
    }
    QStringList seen;
    Subscription result, nfc, product;
};

class ScanDispatchTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        clearJournal();
    }

    void scan(const QString& route, const QString& text)
    {
        ui.current = route;
        testenv::run(scanParseResult(text));
    }

    QJsonObject state() const { return backend().getJson(QStringLiteral("/__test/state")).toObject(); }
    QJsonObject pendingOrder() const
    {
        for (const QJsonValue& order : getIn(state(), u"orders.orders").toArray()) {
            if (order["status"] == QJsonValue("pending"))
                return order.toObject();
        }
        return {};
    }
    QStringList bannerTexts() const
    {
        QStringList out;
        for (const RecordedBanner& b : ui.banners)
            out << b.text;
        return out;
    }

    RecordingUiServices ui;
    ScanDialogRecorder dialogs;
    ScanEvents events;
};

TEST_F(ScanDispatchTest, AnOrderCodeOnTheDashboardMakesItCurrentReloadsTheStockAndOpensIt)
{
    const QJsonObject order = pendingOrder();
    const QString id = order["_id"].toString();
    ASSERT_FALSE(id.isEmpty());
    const QString reference = order["reference"].toString();

    scan(routes::dashboard, "order:" + reference);

    EXPECT_EQ(paths(journal(), true),
              QStringList({"GET " + api("/orders/" + reference), "GET " + api("/pos/orders/" + id + "/fetch"),
                           "GET " + api("/pos/products/stock")}));
    EXPECT_EQ(orderBox().get("id"), QJsonValue(id));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_TRUE(ui.banners.isEmpty());
    EXPECT_TRUE(events.delivered().isEmpty());
}

TEST_F(ScanDispatchTest, AnOrderCodeOnTheLoginScreensIsIgnored)
{
    const QString reference = pendingOrder()["reference"].toString();
    for (const QString& route : {routes::login, routes::neptingLogin}) {
        scan(route, "order:" + reference);
        scan(route, "3760000000001");
    }
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_TRUE(events.delivered().isEmpty());
}

TEST_F(ScanDispatchTest, AnOrderIsOpenedOnlyWhenItsFetchGaveIt)
{
    const QJsonObject order = pendingOrder();
    const QString id = order["_id"].toString();
    const QJsonValue before = orderBox().get("id");
    failNext("GET", api("/pos/orders/" + id + "/fetch"));

    scan(routes::planning, "order:" + id);

    EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch")).size(), 1);
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_TRUE(requests(api("/pos/products/stock")).isEmpty());
    EXPECT_EQ(orderBox().get("id"), before);

    // An unknown order: the server's refusal in a red banner, nothing fetched.
    ui.banners.clear();
    scan(routes::dashboard, "order:ord_nope");
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, "Order not found");
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_TRUE(ui.routes.isEmpty());
}

TEST_F(ScanDispatchTest, ABarcodeOnThePaymentScreenOnlyFiresScanResult)
{
    scan(routes::orderPayments, "3760000000001");
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(events.delivered(), QStringList{"ScanResult 3760000000001"});
    EXPECT_TRUE(dialogs.kinds.isEmpty());
}

TEST_F(ScanDispatchTest, ABarcodeAddsItsProductOnAnOrderScreenAndOpensItsStockElsewhere)
{
    scan(routes::order, "3760000000001");
    EXPECT_EQ(paths(journal(), true), QStringList{"GET " + api("/pos/products/barcode/3760000000001")});
    EXPECT_EQ(events.delivered(), QStringList({"ScanAddProduct prd_espresso", "ScanResult 3760000000001"}));
    EXPECT_TRUE(dialogs.kinds.isEmpty());

    scan(routes::dashboard, "3760000000002");
    EXPECT_EQ(dialogs.kinds, QStringList{"product"});
    EXPECT_EQ(getIn(dialogs.opened[0], u"product._id"), QJsonValue("prd_latte"));
    EXPECT_EQ(events.delivered().last(), "ScanResult 3760000000002");
}

TEST_F(ScanDispatchTest, AnUnknownBarcodeIsABadCodeAndStillFiresScanResult_AnUnansweredOneDoesNot)
{
    scan(routes::order, "0000000000");
    ASSERT_EQ(bannerTexts(), QStringList{i18n("scan.bad_qrcode")});
    EXPECT_EQ(events.delivered(), QStringList{"ScanResult 0000000000"});

    failNext("GET", api("/pos/products/barcode/3760000000003"));
    scan(routes::order, "3760000000003");
    EXPECT_EQ(events.delivered(), QStringList{"ScanResult 0000000000"}) << "no ScanResult after a failed look-up";
}

TEST_F(ScanDispatchTest, TicketVoucherAndCouponCodesOpenTheirDialogs)
{
    const QJsonObject ticket = getIn(state(), u"orders.tickets").toArray().at(0).toObject();
    const QString ticketId = ticket["_id"].toString();

    scan(routes::dashboard, "ticket:" + ticketId);
    scan(routes::orders, "voucher:GV-DEMO-5000");
    scan(routes::settings, "coupon:WELCOME10");

    EXPECT_EQ(paths(journal()), QStringList({api("/tickets/" + ticketId), api("/gift-vouchers/GV-DEMO-5000"),
                                             api("/coupons/WELCOME10")}));
    ASSERT_EQ(dialogs.kinds, QStringList({"ticket", "voucher", "coupon"}));
    EXPECT_EQ(getIn(dialogs.opened[0], u"ticket._id"), QJsonValue(ticketId));
    EXPECT_EQ(getIn(dialogs.opened[0], u"order._id"), ticket["order"]);
    EXPECT_EQ(getIn(dialogs.opened[1], u"voucher.amount_off"), QJsonValue(5000));
    EXPECT_EQ(getIn(dialogs.opened[2], u"coupon._id"), QJsonValue("cpn_welcome10"));

    // A refusal is the server's text, as it stands.
    scan(routes::dashboard, "coupon:NOPE");
    EXPECT_EQ(bannerTexts(), QStringList{"Coupon not found"});
    EXPECT_EQ(dialogs.kinds.size(), 3);
}

TEST_F(ScanDispatchTest, ALoyaltyCardOpensOnOrderScreensAndIsOnlyLookedUpElsewhere)
{
    scan(routes::order, "loyalty:" + kEmma);
    ASSERT_EQ(dialogs.kinds, QStringList{"loyalty"});
    EXPECT_EQ(getIn(dialogs.opened[0], u"card.converted_amount_formatted"), QJsonValue(formatCurrency(12.0)));
    EXPECT_EQ(dialogs.opened[0]["options"], QJsonObject({{"can_add", true}, {"can_remove", false}}));

    scan(routes::planning, "https://shop.example/loyalty/" + kEmma);
    EXPECT_EQ(requests(api("/loyalty-cards/" + kEmma)).size(), 2);
    EXPECT_EQ(dialogs.kinds.size(), 1);

    scan(routes::orderPayments, "https://shop.example/loyalty/nope");
    EXPECT_EQ(bannerTexts(), QStringList{i18n("scan.bad_qrcode")});
}

TEST_F(ScanDispatchTest, ABadgeOnTheSettingsOrPlanningFiresScanNfcWithoutARequest)
{
    scan(routes::settings, kHugoBadge);
    scan(routes::planning, "04A1B2C3D4E5F6");
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(events.delivered(), QStringList({"ScanNfc " + kHugoBadge, "ScanNfc 04A1B2C3D4E5F6"}));
}

TEST_F(ScanDispatchTest, AnUnknownBadgeFindsNoAccount_AFailedSearchEndsTheScan)
{
    scan(routes::dashboard, "ZZZZ9999");
    EXPECT_EQ(bannerTexts(), QStringList{i18n("scan.account_not_found")});

    ui.banners.clear();
    failNext("GET", api("/search/nfc-tag"));
    scan(routes::dashboard, kHugoBadge);
    // Only the device client's own report of the failure.
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.startsWith(i18n("general.error_occurred")));
    EXPECT_TRUE(dialogs.kinds.isEmpty());
}

TEST_F(ScanDispatchTest, TheInstalledDispatcherHandlesWhatTheScannersSend)
{
    installScanDispatcher();
    ui.current = routes::orderPayments;
    receiveScan("3760000000001");
    EXPECT_TRUE(testenv::waitFor([&] { return !events.delivered().isEmpty(); }));
    EXPECT_EQ(events.seen, QStringList{"ScanResult 3760000000001"});
    setScanDispatcher({});
}

// Logged out, on the PIN login screen: a badge logs its holder in.
class BadgeLoginTest : public BackendFixture
{
protected:
    void SetUp() override
    {
        BackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        provisionDesktop();
        baseApi().resetForTests();
    }

    RecordingUiServices ui;
    ScanDialogRecorder dialogs;
};

TEST_F(BadgeLoginTest, ABadgeLogsInWithoutAnyPinInTheJournalOrTheLogUpload)
{
    // A first try whose login post fails leaves an error in the log; the badge is shown again.
    failNext("POST", api("/auth/token-pos"));
    ui.current = routes::login;
    testenv::run(scanParseResult(kHugoBadge));
    EXPECT_TRUE(accountBox().get("token").isUndefined() || accountBox().get("token").isNull());
    // The search itself fails once: its address carries the badge's tag.
    failNext("GET", api("/search/nfc-tag"));
    testenv::run(scanParseResult(kHugoBadge));

    testenv::run(scanParseResult(kHugoBadge));

    ASSERT_EQ(dialogs.kinds, QStringList({"badge", "badge"}));
    const QJsonObject shown = dialogs.opened[1]["account"].toObject();
    EXPECT_EQ(shown["username"], QJsonValue("hugo"));
    EXPECT_EQ(getIn(shown, u"user.name.full"), QJsonValue("Hugo Bernard"));
    EXPECT_FALSE(shown.contains("pos_code")) << "the dialog never holds the code";

    EXPECT_FALSE(accountBox().get("token").toString().isEmpty());
    EXPECT_EQ(getIn(accountBox().get("user"), u"username"), QJsonValue("hugo"));
    // From the login screen the settings name the screen: the dashboard.
    EXPECT_EQ(ui.routes, QStringList{routes::dashboard});

    const QJsonArray posts = requests(api("/auth/token-pos"), "POST");
    ASSERT_EQ(posts.size(), 2);
    QStringList codes;
    for (const QJsonValue& post : posts) {
        EXPECT_EQ(getIn(post, u"body.username"), QJsonValue("hugo"));
        codes << jsonToText(getIn(post, u"body.code"));
    }
    EXPECT_NE(codes[0], codes[1]) << "each badge read gives a new one-time code";
    for (const QString& code : codes)
        EXPECT_FALSE(kPins.contains(code));
    const QByteArray sent = QJsonDocument(journal()).toJson(QJsonDocument::Compact);
    for (const QString& pin : kPins)
        EXPECT_FALSE(sent.contains(pin.toUtf8())) << pin.toStdString();

    // The log the device uploads: the failures are there, no code, no PIN, no badge tag.
    ASSERT_FALSE(logBox().values().isEmpty());
    clearJournal();
    testenv::run(processLog());
    const QJsonArray uploads = requests(api("/devices/VIRTUALDEVICE/logger"), "POST");
    ASSERT_EQ(uploads.size(), 1);
    const QByteArray uploaded = QJsonDocument(uploads.at(0)["body"].toObject()).toJson(QJsonDocument::Compact);
    EXPECT_TRUE(uploaded.contains("token-pos"));
    EXPECT_TRUE(uploaded.contains("nfc-tag"));
    for (const QString& secret : kPins + codes + QStringList{kHugoBadge})
        EXPECT_FALSE(uploaded.contains(secret.toUtf8())) << secret.toStdString();
}

TEST_F(BadgeLoginTest, ABadgeOnAnotherScreenReopensThatScreen_NoMeansNoLogin)
{
    const QString claire = logInAs(QStringLiteral("claire"), QStringLiteral("123456"));
    ASSERT_FALSE(claire.isEmpty());
    clearJournal();

    dialogs.logIn = false;
    ui.current = routes::orders;
    testenv::run(scanParseResult(kHugoBadge));
    EXPECT_EQ(dialogs.kinds, QStringList{"badge"});
    EXPECT_TRUE(requests(api("/auth/token-pos")).isEmpty());
    EXPECT_EQ(accountBox().get("token"), QJsonValue(claire));

    dialogs.logIn = true;
    testenv::run(scanParseResult(kHugoBadge));
    EXPECT_EQ(requests(api("/auth/token-pos")).size(), 1);
    EXPECT_EQ(getIn(accountBox().get("user"), u"username"), QJsonValue("hugo"));
    EXPECT_EQ(ui.routes, QStringList{routes::orders});
}

} // namespace
