// The large order screens against the demo back-end, where what the user did must not be lost or shown
// as done when it was not: cart lines kept beside an order through the fetches of that same order (a
// coupon, a real-time push) and posted once validated; a refused preparation shown red; a loyalty card
// scanned where there is no order; a cart validated under an after-validation setting no route
// answers.
#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "domain/cart/cart.h"
#include "domain/cart/cart_validation.h"
#include "domain/cart/product_taps.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"
#include "domain/realtime/realtime_handlers.h"
#include "domain/scan/scan_dispatcher.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/coupons/scan_dialogs.h"
#include "ui/loyalty/loyalty_card_dialogs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QPushButton>

#include <QCoroTask>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OrderScreenAnswersE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ui.current = routes::order;
    }

    void TearDown() override
    {
        if (SocketIoClient* client = SocketIoHelper::instance().current())
            client->disconnectFromServer();
    }

    QString newOrder()
    {
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        const QString id = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(id.isEmpty());
        return id;
    }

    static QJsonObject productLine(const char* product, const char* price, int quantity, int amount)
    {
        return {{"line_type", "product"},
                {"product", product},
                {"price", price},
                {"quantity", quantity},
                {"amount_charged", amount}};
    }

    static QStringList productsIn(const QJsonArray& lines)
    {
        QStringList products;
        for (const QJsonValue& line : lines)
            products << line["product"].toString();
        return products;
    }

    // Validates the cart as its panel does, or hands `save` to the screens, and waits until the lines
    // were posted to the order `id` and the screen has had the time to finish.
    void validateAndWait(OrderScreenModel& model, const QString& id, std::optional<CartSave> save = std::nullopt)
    {
        const QString path = api("/orders/" + id + "/lines");
        const qsizetype before = requests(path, "POST").size();
        if (save) {
            eventBus().fire(std::move(*save));
        } else {
            ASSERT_TRUE(testenv::run(validateCart(cartLines())));
        }
        ASSERT_TRUE(testenv::waitFor([&] { return !isCartHandOverRunning() && requests(path, "POST").size() > before; },
                                     15000));
        testenv::waitFor([&] { return !model.actionInProgress(); }, 3000);
    }

    QList<RecordedBanner> bannersOf(Argb color) const
    {
        QList<RecordedBanner> out;
        for (const RecordedBanner& banner : ui.banners)
            if (banner.color == color)
                out << banner;
        return out;
    }

    RecordingUiServices ui;
};

} // namespace

// Two products wait in the cart beside the order while the catalogue applies coupons (one refused,
// one taken) and a push makes the till fetch the order again: each fetch is of the order already
// current, so the lines stay, and validating them posts them. Another order starts from an empty
// cart.
TEST_F(OrderScreenAnswersE2eTest, CartLinesBesideAnOrderOutliveTheFetchesOfThatOrderAndArePostedOnce)
{
    DeploymentSettings settings;
    settings.realtimeUrl = backend().baseUrl();
    DeploymentSettings::setForTests(settings);
    testenv::run(initSocketIo());
    ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));

    const QString id = newOrder();
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    cartAddLine(productLine("prd_soda", "prc_soda", 2, 600));
    cartAddLine(productLine("prd_sandwich", "prc_sandwich", 1, 650));
    const QStringList gathered{"prd_soda", "prd_sandwich"};
    clearJournal();

    // The catalogue's coupon tiles: a refused coupon, then a taken one, each followed by a fetch.
    int applied = 0;
    auto refresh = [&] {
        ++applied;
        fireAndForget(model.refetchOrderData(false), "refresh after a coupon");
    };
    testenv::run(processAddCoupon(QJsonObject{{"reference", "OLDPROMO"}}, refresh));
    EXPECT_EQ(productsIn(cartLines()), gathered) << "a refused coupon";
    testenv::run(processAddCoupon(QJsonObject{{"reference", "WELCOME10"}}, refresh));
    ASSERT_EQ(applied, 1);
    ASSERT_FALSE(requests(api("/pos/orders/" + id + "/fetch")).isEmpty());
    EXPECT_EQ(productsIn(cartLines()), gathered) << "a coupon applied";

    // A push to this till about the same order: fetched again, opened again.
    clearJournal();
    EXPECT_EQ(emitEvent(QString::fromLatin1(BackendProcess::kVirtualSerial) + ":order:redirect",
                        QJsonObject{{"orderId", id}}),
              1);
    ASSERT_TRUE(testenv::waitFor([&] { return ui.routes.contains(routes::order); }, 10000));
    EXPECT_FALSE(requests(api("/pos/orders/" + id + "/fetch")).isEmpty());
    EXPECT_EQ(productsIn(cartLines()), gathered) << "a real-time fetch";

    // Validated: both lines posted in one request, and out of the cart.
    clearJournal();
    validateAndWait(model, id);
    const QJsonArray posts = requests(api("/orders/" + id + "/lines"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(productsIn(posts[0]["body"]["lines"].toArray()), gathered);
    EXPECT_TRUE(cartLines().isEmpty());
    QStringList ordered;
    for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
        ordered << getInString(line, u"product._id");
    for (const QString& product : gathered) {
        EXPECT_TRUE(ordered.contains(product)) << product.toStdString();
    }

    // Another order becoming current empties the cart.
    cartAddLine(productLine("prd_soda", "prc_soda", 1, 300));
    newOrder();
    EXPECT_TRUE(cartLines().isEmpty());
}

// "Validate the preparation" shows green only when the server took it; a refusal shows its reason
// and a failed request only the client's report. The order is read again every time.
TEST_F(OrderScreenAnswersE2eTest, APreparationValidationIsGreenOnlyWhenTheServerTookIt)
{
    const QString id = newOrder();
    const QString path = api("/pos/orders/" + id + "/validate-preparation");
    struct Case
    {
        const char* what;
        std::optional<FailRule> rule;
        bool green;
        QString reason; // a text the red banner holds; empty: the client's own report, or none
    };
    const Case cases[] = {
        {"taken", std::nullopt, true, {}},
        {"refused",
         FailRule{"POST", path, 200, 1, FailMode::Status,
                  QJsonObject{{"success", false}, {"error", "Rien à préparer"}}},
         false, "Rien à préparer"},
        {"server error", FailRule{"POST", path, 500}, false, {}},
    };
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rule)
            failNext(*c.rule);
        ui.banners.clear();
        clearJournal();
        testenv::run(model.taps().validatePreparation());
        ASSERT_EQ(requests(path, "POST").size(), 1);
        const QList<RecordedBanner> green = bannersOf(banner_colors::green600);
        EXPECT_EQ(green.size(), c.green ? 1 : 0);
        if (c.green) {
            EXPECT_EQ(green[0].text, i18n("general.update_done"));
            EXPECT_EQ(ui.banners.size(), 1);
        } else {
            // One red banner: the server's reason, or the client's report of the failed request.
            ASSERT_EQ(ui.banners.size(), 1);
            EXPECT_NE(ui.banners[0].color, banner_colors::green600);
            if (!c.reason.isEmpty()) {
                EXPECT_TRUE(ui.banners[0].text.contains(c.reason)) << ui.banners[0].text.toStdString();
            }
        }
        EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch"), "GET").size(), 1) << "refreshed either way";
        EXPECT_FALSE(model.actionInProgress());
    }
}

// A loyalty code scanned on the new-order screen opens the card; applying it, with no order to put it
// on, sends nothing and says so in red.
TEST_F(OrderScreenAnswersE2eTest, ALoyaltyCardAppliedOnTheNewOrderScreenSaysThereIsNoOrder)
{
    testenv::setDeviceModel(u"E800"_s);
    registerScanDialogs();
    TerminalSimulator simulator(TerminalSimulatorOptions{.model = u"E800"_s});
    simulator.install();
    OrderScreenModel model(OrderScreenModel::Kind::Create);
    ASSERT_TRUE(currentOrderId().isEmpty());
    ui.current = routes::orderCreate;
    clearJournal();

    auto task = scanParseResult(u"loyalty:lc_hugo"_s);
    QPointer<DialogLoyaltyCardScan> dialog = openDialog<DialogLoyaltyCardScan>(u"loyaltyCardScanDialog"_s);
    ASSERT_TRUE(dialog);
    ASSERT_NE(dialog->validateButton(), nullptr);
    dialog->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return task.isReady(); }));

    for (const QString& sent : paths(journal())) {
        EXPECT_FALSE(sent.endsWith(u"/loyalty-card"_s)) << sent.toStdString();
    }
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n("loyalty.no_current_order"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    simulator.uninstall();
}

// A validated cart whose after-validation route no screen answers: the lines go through and the
// order screen stays usable (not busy, the order refreshed), whether the setting is unknown or the
// route reaches the screen as it is.
TEST_F(OrderScreenAnswersE2eTest, AnAfterValidationRouteNobodyAnswersLeavesTheOrderScreenUsable)
{
    configBox().put("posActionAfterCardValidated", "nonsense");
    const QString id = newOrder();
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    testenv::run(model.refetchOrderData(false));

    cartAddLine(productLine("prd_soda", "prc_soda", 2, 600));
    validateAndWait(model, id);
    EXPECT_TRUE(ui.routes.isEmpty()) << "stays, as with \"none\"";
    EXPECT_FALSE(model.actionInProgress());
    EXPECT_FALSE(model.cartIsDisplayed());
    EXPECT_FALSE(model.currentOrder()["lines"].toArray().isEmpty()) << "the order shown is the one with the lines";

    // The same for a route the route table does not hold, handed straight to the screen.
    cartAddLine(productLine("prd_sandwich", "prc_sandwich", 1, 650));
    const QJsonArray lines = cartLines();
    const QJsonObject prepared = prepareCartLines(lines);
    CartSave save;
    save.cartLines = prepared["cartLines"].toArray();
    save.validatedLines = lines;
    save.redirectRoute = QString();
    validateAndWait(model, id, std::move(save));
    EXPECT_TRUE(ui.routes.isEmpty());
    EXPECT_FALSE(model.actionInProgress());
    EXPECT_EQ(requests(api("/orders/" + id + "/lines"), "POST").size(), 2);
}
