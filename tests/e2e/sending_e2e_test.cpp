// Sending the order on against the demo back-end and its journal, through the dialogs: the cart link,
// the payment link (its amount check, its answers), the hand-over heard by another till's real-time
// connection, the preparation on a simulated terminal, the notification, the order's QR code printed
// once, and a line's ship date stored as the Paris instant.
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include "core/channels/channel_errors.h"
#include "core/channels/method_channel.h"
#include "core/channels/standard_codec.h"
#include "core/colors.h"
#include "core/config/deployment_settings.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/print_queue.h"
#include "core/realtime/socket_io_helper.h"
#include "core/realtime/socketio_client.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_line_actions.h"
#include "domain/order/order_screen_model.h"
#include "domain/realtime/realtime_handlers.h"
#include "domain/sending/sending.h"
#include "ui/order/order_row_text.h"
#include "ui/order/order_screen_dialogs.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/link_dialogs.h"
#include "ui/sending/notify_dialog.h"
#include "ui/sending/qrcode_dialog.h"
#include "ui/sending/ship_product_dialog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Qt::StringLiterals;
using testenv::run;

QJsonValue post(const QString& path, const QJsonObject& body)
{
    return run(baseApi().post(path, body)).value_or(QJsonValue());
}

class SendingE2eTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ui.current = routes::order;
    }

    // A current order of one T-shirt (20.00 left to pay) and more `lines`, for `customer` (none when
    // empty).
    QString newOrder(const QString& customer = u"cus_alice"_s, const QJsonArray& lines = {})
    {
        const QString id = post(u"/orders/add"_s, {})["order"]["_id"].toString();
        QJsonArray all{QJsonObject{{"product", "prd_tshirt"}, {"price", "prc_tshirt"}, {"quantity", 1}}};
        for (const QJsonValue& line : lines)
            all.append(line);
        post("/orders/" + id + "/lines", QJsonObject{{"lines", all}});
        if (!customer.isEmpty())
            post("/pos/orders/" + id + "/update-customer-pos", QJsonObject{{"_id", customer}});
        EXPECT_TRUE(run(fetchOrder(id)));
        clearJournal();
        return id;
    }

    QJsonValue state() { return backend().getJson(u"/__test/state"_s); }
    QJsonArray outbox() { return state()["outbox"].toArray(); }

    // Opens the dialog `open` makes, lets `act` press its buttons, and waits until it has closed.
    template <typename Dialog, typename Act>
    void through(QCoro::Task<void> shown, const QString& name, Act act)
    {
        auto* dialog = openDialog<Dialog>(name);
        ASSERT_NE(dialog, nullptr) << name.toStdString();
        act(dialog);
        if (dialog == testenv::openDialog<Dialog>(name))
            dialog->reject();
        QCoro::waitFor(shown);
    }

    RecordingUiServices ui;
};

} // namespace

// ---- cart link ----

TEST_F(SendingE2eTest, CartLinkTurnsTheOrderIntoAWaitingPublicCartAndReopensTheOrder)
{
    const QString id = newOrder();
    through<DialogSendCart>(DialogSendCart::present(), u"dialogSendCart"_s, [](DialogSendCart* dialog) {
        dialog->emailField()->setText(u"bob@example.invalid"_s);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(paths(journal(), true),
              (QStringList{"POST " + api("/orders/" + id + "/switch-to-public-cart"),
                           "GET " + api("/pos/orders/" + id + "/fetch"), "GET " + api("/pos/products/stock")}));
    EXPECT_EQ(requests(api("/orders/" + id + "/switch-to-public-cart")).at(0)["body"].toObject(),
              (QJsonObject{{"to", "bob@example.invalid"}, {"expires_on_minutes", "15"}}));
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    const QJsonObject order = orderBox().get("order").toObject();
    EXPECT_EQ(order["source"].toString(), u"public"_s);
    EXPECT_EQ(order["status"].toString(), u"on-hold"_s);
    EXPECT_FALSE(order["expires_on"].toString().isEmpty());
    EXPECT_EQ(outbox().size(), 1);
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(SendingE2eTest, ARefusedCartLinkShowsTheErrorInRedAndStillReopensTheOrder)
{
    const QString id = newOrder();
    through<DialogSendCart>(DialogSendCart::present(), u"dialogSendCart"_s, [](DialogSendCart* dialog) {
        dialog->emailField()->setText(u"not an address"_s);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, u"Adresse e-mail invalide"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    EXPECT_EQ(requests(api("/pos/orders/" + id + "/fetch")).size(), 1);
    EXPECT_EQ(ui.routes, QStringList{routes::order});
    EXPECT_TRUE(outbox().isEmpty());
}

// ---- payment link ----

TEST_F(SendingE2eTest, PaymentLinkRecordsAPendingPaymentAndSendsItsLink)
{
    QString id;
    int sended = 0;
    const Subscription sub = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });
    const struct
    {
        const char* typed; // nullptr: the prefill
        const char* posted;
    } cases[] = {{nullptr, "20.0"}, {"12,50", "12.50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted);
        // An order of its own: the first link, pending, holds the whole rest of its order.
        id = newOrder();
        clearJournal();
        ui.banners.clear();
        const int before = sended;
        through<DialogSendPayment>(DialogSendPayment::present(), u"dialogSendPayment"_s,
                                   [&c](DialogSendPayment* dialog) {
                                       EXPECT_EQ(dialog->amountField()->text(), u"20.0"_s);
                                       if (c.typed)
                                           dialog->amountField()->setText(QString::fromUtf8(c.typed));
                                       QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
                                   });
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
        const QJsonArray posts = requests(api("/orders/" + id + "/payment-json"));
        ASSERT_EQ(posts.size(), 1);
        const QJsonObject body = posts[0]["body"].toObject();
        EXPECT_EQ(body["amount"], QJsonValue(QString::fromLatin1(c.posted)));
        EXPECT_EQ(body["expires_time"], QJsonValue("30"));
        EXPECT_EQ(body["is_sharepay"], QJsonValue(false));
        EXPECT_EQ(body["status"], QJsonValue("pending"));
        EXPECT_EQ(body["mode"], QJsonValue("credit-card"));
        EXPECT_EQ(body["balance"], QJsonValue("credit"));
        const QJsonArray payments = state()["orders"]["payments"].toArray();
        const QString paymentId = payments.last()["_id"].toString();
        EXPECT_EQ(requests(api("/payments/" + paymentId + "/link"), "GET").size(), 1);
        EXPECT_EQ(sended, before + 1);
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners[0].text, i18n(u"general.operation_done"_s));
        EXPECT_EQ(ui.banners[0].color, banner_colors::green600);
    }
    EXPECT_EQ(outbox().size(), 2);
}

TEST_F(SendingE2eTest, AnAmountAboveWhatIsLeftSendsNothing)
{
    const QString id = newOrder();
    through<DialogSendPayment>(DialogSendPayment::present(), u"dialogSendPayment"_s, [](DialogSendPayment* dialog) {
        dialog->amountField()->setText(u"25"_s);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        testenv::processEvents();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->amountError()->text(), i18n(u"sending.amount_above_left"_s));
    });
    testenv::processEvents();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(ui.banners.isEmpty());
}

TEST_F(SendingE2eTest, ALinkNobodyCanReceiveIsRedButThePaymentIsShown)
{
    newOrder(QString());
    int sended = 0;
    const Subscription sub = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });
    through<DialogSendPayment>(DialogSendPayment::present(), u"dialogSendPayment"_s, [](DialogSendPayment* dialog) {
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    ASSERT_EQ(state()["orders"]["payments"].toArray().last()["status"].toString(), u"pending"_s);
    EXPECT_EQ(sended, 1);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, u"Le client de la commande n'a pas d'adresse e-mail"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

TEST_F(SendingE2eTest, ARefusedPaymentIsRedAndAsksForNoLink)
{
    const QString id = newOrder();
    backend().postJson("/__test/orders/" + id + "/set", QJsonObject{{"locked", true}});
    int sended = 0;
    const Subscription sub = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });
    through<DialogSendPayment>(DialogSendPayment::present(), u"dialogSendPayment"_s, [](DialogSendPayment* dialog) {
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    EXPECT_EQ(ui.banners[0].text, u"Cette commande est verrouillée"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    testenv::processEvents();
    // The order read again before the link's payment is recorded, then the refused post: no link.
    EXPECT_EQ(paths(journal()),
              (QStringList{api("/pos/orders/" + id + "/fetch"), api("/orders/" + id + "/payment-json")}));
    EXPECT_EQ(sended, 0);
}

TEST_F(SendingE2eTest, AnAcceptedAnswerWithoutAPaymentAsksForNoLinkAndIsRed)
{
    const QString id = newOrder();
    failNext(FailRule{.method = u"POST"_s,
                      .path = api("/orders/" + id + "/payment-json"),
                      .status = 200,
                      .body = QJsonObject{{"success", true}}});
    int sended = 0;
    const Subscription sub = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });
    through<DialogSendPayment>(DialogSendPayment::present(), u"dialogSendPayment"_s, [](DialogSendPayment* dialog) {
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    testenv::processEvents();
    EXPECT_EQ(requests(api("/orders/" + id + "/payment-json"), "POST").size(), 1);
    for (const QString& path : paths(journal()))
        EXPECT_FALSE(path.endsWith(u"/link"_s)) << path.toStdString();
    EXPECT_EQ(sended, 1) << "the screens read the order again all the same";
    ASSERT_EQ(ui.banners.size(), 1) << "no green banner";
    EXPECT_EQ(ui.banners[0].text, i18n(u"sending.link_not_sent"_s));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

// ---- notification ----

TEST_F(SendingE2eTest, NotifyPostsNothingButItsPathAndSaysWhatTheServerDid)
{
    // An order with a gift voucher line: the server has something to send.
    const QString id = newOrder(
        u"cus_alice"_s, QJsonArray{QJsonObject{{"product", "prd_gift_50"}, {"price", "prc_gift_50"}, {"quantity", 1}}});
    through<DialogNotify>(DialogNotify::present(), u"dialogNotify"_s,
                          [](DialogNotify* dialog) { QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    const QJsonArray posts = requests(api("/orders/" + id + "/notify"), "POST");
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0]["body"].toObject(), QJsonObject());
    EXPECT_EQ(ui.banners[0].text, i18n(u"general.operation_done"_s));
    EXPECT_EQ(ui.banners[0].color, banner_colors::green600);
    EXPECT_FALSE(outbox().isEmpty());

    // Nothing to send on an order of merchandise: the refusal in red, nothing green.
    newOrder();
    ui.banners.clear();
    through<DialogNotify>(DialogNotify::present(), u"dialogNotify"_s,
                          [](DialogNotify* dialog) { QTest::mouseClick(dialog->validateButton(), Qt::LeftButton); });
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, u"Rien à envoyer pour cette commande"_s);
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
}

// ---- hand-over ----

TEST_F(SendingE2eTest, TickedTillsHearTheOrderInTickOrder)
{
    DeploymentSettings settings;
    settings.realtimeUrl = backend().baseUrl();
    DeploymentSettings::setForTests(settings);
    configBox().put("organization", QJsonObject{{"reference", "acme"}, {"name", "Acme"}});
    run(initSocketIo());
    ASSERT_TRUE(testenv::waitFor([] { return SocketIoHelper::instance().current()->isConnected(); }, 10000));

    // The preparation terminal, listening as another till would.
    SocketIoOptions options;
    options.url = QUrl(backend().baseUrl());
    options.query = QJsonObject{{"serial_number", "A920SERIAL01"}};
    options.auth = QJsonObject{{"apiKey", "demo-api-key-a920serial01-0002"}};
    SocketIoClient other(options);
    QJsonArray heard;
    other.on(u"A920SERIAL01:order:redirect"_s, [&heard](const QJsonValue& data) { heard.append(data); });
    other.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return other.isConnected(); }, 10000));

    const QString id = newOrder();
    const QJsonArray tills{QJsonObject{{"name", "Bar"}, {"reference", "A920SERIAL01"}},
                           QJsonObject{{"name", "Accueil"}, {"reference", "E800SERIAL01"}}};
    through<DialogSendToDevice>(DialogSendToDevice::present(tills, orderBox().get("order").toObject()),
                                u"dialogSendToDevice"_s, [](DialogSendToDevice* dialog) {
                                    // The bar, the front desk, the bar off: the front desk then the bar.
                                    for (const int row : {0, 1, 0, 0})
                                        dialog->tills()->toggle(row);
                                    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
                                });
    ASSERT_TRUE(testenv::waitFor([&] { return heard.size() == 1; }, 10000));
    EXPECT_EQ(heard.at(0)["orderId"].toString(), id);
    ASSERT_TRUE(testenv::waitFor([&] { return state()["realtime"]["events"].toArray().size() == 2; }));
    const QJsonArray events = state()["realtime"]["events"].toArray();
    QStringList targets;
    for (const QJsonValue& event : events) {
        EXPECT_EQ(event["event"].toString(), u"order:redirect"_s);
        EXPECT_EQ(event["from"].toString(), u"VIRTUALDEVICE"_s);
        EXPECT_EQ(event["data"]["orderId"].toString(), id);
        targets << event["data"]["serial_number"].toString();
    }
    EXPECT_EQ(targets, (QStringList{u"E800SERIAL01"_s, u"A920SERIAL01"_s}));
    // Nothing else on this till: no request, no banner, no route.
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_TRUE(ui.banners.isEmpty());
    EXPECT_TRUE(ui.routes.isEmpty());

    // Sent while this till's connection is not up yet: held, then delivered once it connects.
    run(initSocketIo());
    ASSERT_FALSE(SocketIoHelper::instance().current()->isConnected());
    sendOrderToDevices(id, {u"A920SERIAL01"_s});
    ASSERT_TRUE(testenv::waitFor([&] { return heard.size() == 2; }, 10000));
    EXPECT_EQ(heard.at(1)["orderId"].toString(), id);
    other.disconnectFromServer();
    SocketIoHelper::instance().current()->disconnectFromServer();
}

// ---- preparation ----

namespace {

class PreparationE2eTest : public SendingE2eTest
{
protected:
    void SetUp() override
    {
        SendingE2eTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("A920");
        testenv::setDesktop(false);
        simulator = std::make_unique<TerminalSimulator>(TerminalSimulatorOptions{.model = u"A920"_s});
        simulator->install();
        setPrinterStatusPause([]() -> QCoro::Task<void> { co_return; });
        orderId = newOrder(u"cus_alice"_s, QJsonArray{QJsonObject{{"product", "prd_burger"},
                                                                  {"price", "prc_burger"},
                                                                  {"quantity", 1},
                                                                  {"pos_picked_up_later", true}}});
    }

    void TearDown() override
    {
        simulator.reset();
        SendingE2eTest::TearDown();
    }

    void press(bool quit)
    {
        through<DialogPrintToDevice>(DialogPrintToDevice::present(orderBox().get("order").toObject()),
                                     u"dialogPrintToDevice"_s, [quit](DialogPrintToDevice* dialog) {
                                         QTest::mouseClick(quit ? dialog->sendAndQuitButton() : dialog->sendButton(),
                                                           Qt::LeftButton);
                                     });
    }

    QString printToDevice() const { return api("/pos/orders/" + orderId + "/print-to-device"); }

    std::unique_ptr<TerminalSimulator> simulator;
    QString orderId;
};

} // namespace

TEST_F(PreparationE2eTest, SendPrintsTheLinesThenReopensTheOrderInGreen)
{
    press(false);
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    const QList<TerminalSimulator::Call> printed = simulator->calls(u"printer"_s, u"print_order_lines_pick_up_later"_s);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].arguments["lines"].toArray().size(), 1);
    EXPECT_EQ(requests(printToDevice(), "POST").size(), 1);
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_EQ(ui.banners[0].text, i18n(u"general.print_in_progress"_s));
    EXPECT_EQ(ui.banners[0].color, banner_colors::green600);
    EXPECT_EQ(ui.routes, QStringList{routes::order});
}

TEST_F(PreparationE2eTest, WhatDidNotGoLeavesTheScreenAndSaysWhy)
{
    const struct
    {
        const char* name;
        std::function<void()> arrange;
        int printToDevicePosts;
        QString banner;
        Argb color;
    } cases[] = {
        {"refused",
         [this] {
             failNext(
                 FailRule{.method = u"POST"_s,
                          .path = printToDevice(),
                          .status = 200,
                          .body = QJsonObject{{"success", false}, {"error", "Imprimante de préparation absente"}}});
         },
         1, u"Imprimante de préparation absente"_s, banner_colors::redAccent},
        {"printer never ready", [this] { simulator->setPrinterStatuses({u"Paper out"_s}); }, 0,
         i18n(u"printing.printer_not_ready"_s, {{u"status"_s, u"Paper out"_s}}), banner_colors::red},
        {"printer channel threw",
         [] {
             MethodChannel(channels::kPrinter, MethodChannel::Side::Host)
                 .setMethodCallHandler([](const MethodCall& call) -> QCoro::Task<QVariant> {
                     if (call.method == u"getPrinterStatus")
                         co_return QVariant(u"Success"_s);
                     throw PlatformError(u"PRINT"_s, u"jammed"_s);
                 });
         },
         0, i18n(u"sending.printer_failed"_s), banner_colors::redAccent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.banners.clear();
        ui.routes.clear();
        clearJournal();
        c.arrange();
        press(false);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
        testenv::processEvents();
        EXPECT_EQ(requests(printToDevice(), "POST").size(), c.printToDevicePosts);
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners[0].text, c.banner);
        EXPECT_EQ(ui.banners[0].color, c.color);
        EXPECT_TRUE(ui.routes.isEmpty()) << "the screen stays as it was";
        // Put the terminal's own printer back for the next case.
        simulator->uninstall();
        simulator->setPrinterStatuses({u"Success"_s});
        simulator->install();
    }
}

TEST_F(PreparationE2eTest, SendAndQuitEndsOnTheDashboardEveryTimeWithItsBanner)
{
    const struct
    {
        bool refuse;
        QString banner;
        Argb color;
    } cases[] = {
        {false, i18n(u"general.print_in_progress"_s), banner_colors::green600},
        {true, u"Refusé"_s, banner_colors::redAccent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse);
        ui.banners.clear();
        ui.routes.clear();
        if (c.refuse)
            failNext(FailRule{.method = u"POST"_s,
                              .path = printToDevice(),
                              .status = 200,
                              .body = QJsonObject{{"success", false}, {"error", "Refusé"}}});
        press(true);
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
        EXPECT_EQ(ui.routes, QStringList{routes::dashboard});
        ASSERT_EQ(ui.banners.size(), 1);
        EXPECT_EQ(ui.banners[0].text, c.banner);
        EXPECT_EQ(ui.banners[0].color, c.color);
    }
}

// ---- QR code ----

TEST_F(SendingE2eTest, TwoQuickPrintsOfTheQrCodeGoOnceToThePoolPrinter)
{
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    const QString id = newOrder();
    latency(std::chrono::milliseconds(200));
    through<DialogQrcode>(DialogQrcode::present("order:" + id, 200, true), u"dialogQrcode"_s, [](DialogQrcode* dialog) {
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    latency(std::chrono::milliseconds(0));
    const QJsonArray jobs = state()["printJobs"].toArray();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0]["document"].toString(), u"print-qrcode"_s);
    EXPECT_EQ(jobs[0]["body"].toObject(), (QJsonObject{{"order", id}, {"qrCode", "order:" + id}}));
}

// ---- ship date ----

TEST_F(SendingE2eTest, AShipDateAtFourteenOFiveIsStoredAsTheParisInstantAndShownSo)
{
    const QString id = newOrder();
    const QJsonObject line = orderBox().get("order")["lines"][0].toObject();
    OrderScreenModel model(OrderScreenModel::Kind::Order);
    run(model.refetchOrderData(false));
    model.tapOrderLine(line);
    clearJournal();

    QCoro::Task<std::optional<QString>> asked = openShipProductDialog();
    auto* dialog = openDialog<DialogShipProduct>(u"dialogShipProduct"_s);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->timeBox(), Qt::LeftButton);
    QDialog* picker = openDialog(u"dialogPickTime"_s);
    ASSERT_NE(picker, nullptr);
    picker->findChild<QTimeEdit*>(u"timePicker"_s)->setTime(QTime(14, 5));
    picker->accept();
    ASSERT_TRUE(testenv::waitFor([&] { return dialog->choice().time() == QTime(14, 5); }));
    const QDate day = dialog->choice().date();
    QTest::mouseClick(dialog->validateButton(), Qt::LeftButton);
    const std::optional<QString> text = run(std::move(asked));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, day.toString(u"yyyy-MM-dd"_s) + u" 14:05:00.000"_s);

    run(model.lineActions().shipLine(*text));
    const QString shipPath = api("/orders/" + id + "/line/" + line["_id"].toString() + "/product-shipping");
    ASSERT_EQ(requests(shipPath).size(), 1);
    EXPECT_EQ(requests(shipPath).at(0)["body"]["shipped_on"].toString(), *text);
    // Stored as the instant Paris clocks show then.
    const QDateTime paris(day, QTime(14, 5), parisZone());
    QString stored;
    for (const QJsonValue& order : state()["orders"]["orders"].toArray())
        if (order["_id"].toString() == id)
            stored = order["lines"][0]["shipped_on"].toString();
    EXPECT_EQ(QDateTime::fromString(stored, Qt::ISODateWithMs), paris.toUTC()) << stored.toStdString();
    // The row says 14:05.
    const QJsonObject shown = orderBox().get("order")["lines"][0].toObject();
    const OrderRowText row = orderRowText(orderBox().get("order").toObject(), shown, true, false);
    EXPECT_TRUE(row.shipping.contains(formatSkeleton(paris, u"jm"))) << row.shipping.toStdString();
}
