// What follows a payment of the current order, against the demo back-end with the terminal simulator
// as the till's printer: the status dialog, the QR ticket, the products sent to preparation, the
// finish dialog and its two roads, the refund of an overpaid order; and the two printing operations
// on their own (pool or channel, a printer that is not ready, an order that is not the current one).
#include "core/clock.h"
#include "core/colors.h"
#include "core/hardware/printer_status.h"
#include "core/i18n.h"
#include "core/loader/loader_helper.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/device_client.h"
#include "core/platform.h"
#include "core/print_queue.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/order/after_payment.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_print.h"
#include "domain/payment/payment_status.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/payment_cash.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using testenv::run;

namespace {

// The organisation's settings, then the device record (whose own settings win when it overrides them).
QCoro::Task<void> loadSettingsAsTheSplashDoes()
{
    LoaderHelper loader; // named: GCC 12 mishandles a temporary in a co_await expression
    DeviceClient client = getDioDevice();
    co_await loader.loadOrganizationCustomization(client);
    co_await loader.loadDevices(client);
}

class AfterPaymentTest : public LoggedInBackendFixture
{
protected:
    void SetUp() override
    {
        LoggedInBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDeviceModel("E800");
        configBox().put("organization", QJsonObject{{"name", "Brackwell Loisirs"}});

        // The till runs as a terminal whose printer is the simulator's.
        testenv::setDesktop(false);
        TerminalSimulatorOptions options;
        options.model = "E800";
        options.journalPath = journalPath();
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();

        orderId = newOrder();
        ASSERT_FALSE(orderId.isEmpty());
        ASSERT_TRUE(run(fetchOrder(orderId)));
        clearJournal();
    }

    void TearDown() override
    {
        EXPECT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
        simulator.reset();
        BackendFixture::TearDown();
    }

    QString journalPath() const { return store.documents() + "/terminal-journal.jsonl"; }

    // What the simulated printer printed, from its journal file: method and arguments (the status
    // questions left out).
    QList<QJsonObject> printed() const
    {
        QList<QJsonObject> lines;
        QFile file(journalPath());
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (!entry.isEmpty() && entry["method"].toString() != "getPrinterStatus")
                lines << entry;
        }
        return lines;
    }
    QStringList printedMethods() const
    {
        QStringList out;
        for (const QJsonObject& line : printed())
            out << line["method"].toString();
        return out;
    }

    static QJsonValue post(const QString& path, const QJsonObject& body)
    {
        return run(baseApi().post(path, body)).value_or(QJsonValue());
    }

    // A new order with a burger picked up later and a soda served at once.
    static QString newOrder()
    {
        const QString id = post("/orders/add", {})["order"]["_id"].toString();
        const QJsonArray lines{
            QJsonObject{{"product", "prd_burger"},
                        {"price", "prc_burger"},
                        {"quantity", 1},
                        {"pos_picked_up_later", true}},
            QJsonObject{{"product", "prd_soda"}, {"price", "prc_soda"}, {"quantity", 1}},
        };
        post("/orders/" + id + "/lines", QJsonObject{{"lines", lines}});
        return id;
    }

    // Records a payment of `cents` on the current order and fetches it again, as the payment screens
    // do before the after-payment step; gives the payment record.
    QJsonObject pay(const QString& mode, const QString& status, qint64 cents)
    {
        const QJsonObject body{{"mode", mode}, {"status", status}, {"amount", moneyText(cents)}};
        const QJsonObject payment = post("/orders/" + orderId + "/payment-json", body)["payment"].toObject();
        EXPECT_FALSE(payment.isEmpty());
        EXPECT_TRUE(run(fetchOrder(orderId)));
        clearJournal();
        return payment;
    }
    static qint64 leftToPay() { return paymentBox().get("leftToPay").toInteger(); }

    static void settings(const QJsonValue& action, bool sendProducts, bool qrTicket)
    {
        configBox().put("posActionAfterOrderPaid", action);
        configBox().put("posSendProductsAfterOrderPaid", sendProducts);
        configBox().put("posOrderQrCodeTicketEnabled", qrTicket);
    }

    // The paths (without "/api/v2") of the requests received, with their method.
    QStringList requestsSeen()
    {
        QStringList out;
        for (const QString& p : paths(journal(), true))
            out << QString(p).replace("/api/v2", "");
        return out;
    }

    QString fetchRequest() const { return "GET /pos/orders/" + orderId + "/fetch"; }
    QString printToDeviceRequest() const { return "POST /pos/orders/" + orderId + "/print-to-device"; }

    QJsonObject orderLine(const QString& productId) const
    {
        for (const QJsonValue& line : orderBox().get("order")["lines"].toArray())
            if (line["product"]["_id"].toString() == productId)
                return line.toObject();
        return {};
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
    std::unique_ptr<TerminalSimulator> simulator;
    QString orderId;
    int callbacks = 0;
    std::function<void()> callback = [this] { ++callbacks; };
};

} // namespace

TEST_F(AfterPaymentTest, CashPayingTheOrderSendsTheProductsThenAsks)
{
    settings("goto_dashboard", true, true);
    const QJsonObject payment = pay("cash", "captured", leftToPay());
    ASSERT_EQ(leftToPay(), 0);

    run(processActionAfterOrderPaid(payment, callback));
    ASSERT_TRUE(testenv::waitFor([&] { return !dialogs.opened.isEmpty(); }));

    // No status dialog for cash, no QR ticket; the finish dialog once the products went out.
    EXPECT_EQ(dialogs.kinds(), QStringList{"finish"});
    EXPECT_EQ(dialogs.opened[0].told["action"].toString(), "goto_dashboard");
    EXPECT_EQ(printedMethods(), QStringList{"print_order_lines_pick_up_later"});
    const QJsonObject args = printed()[0]["arguments"].toObject();
    ASSERT_EQ(args["lines"].toArray().size(), 1);
    EXPECT_EQ(args["lines"][0]["product"]["_id"].toString(), "prd_burger");
    EXPECT_EQ(args["order"]["_id"].toString(), orderId);
    EXPECT_EQ(args["serialNumber"].toString(), "VIRTUALDEVICE");
    EXPECT_EQ(args["deviceModel"].toString(), "E800");
    EXPECT_FALSE(args["nowDateTime"].toString().isEmpty());

    // The fetch comes after print-to-device answered, so the boxes show the lines as sent.
    EXPECT_EQ(requestsSeen(), (QStringList{printToDeviceRequest(), fetchRequest()}));
    EXPECT_TRUE(orderLine("prd_burger")["pos_is_printed"].toBool());
    // "stay" (the recorder's answer) calls the callback and keeps the order.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(orderBox().get("id").toString(), orderId);
    EXPECT_TRUE(ui.routes.isEmpty());
}

// Cash that needs no change (paid exactly, or validated before any note was counted) runs the
// after-payment job as cash with change does: the products go to preparation, the finish question
// follows, and the panel hears the payment once.
TEST_F(AfterPaymentTest, CashWithoutChangeSendsTheProductsThenAsks)
{
    settings("goto_dashboard", true, false);
    configBox().put("posCashDefaultReturnsMode", "manual");
    const QJsonObject cash{{"reference", "cash"}, {"name", "Espèces"}};
    const struct
    {
        const char* what;
        bool typeExact;
    } cases[] = {{"validated before any note", false}, {"paid exactly", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        orderId = newOrder();
        ASSERT_TRUE(run(fetchOrder(orderId)));
        const qint64 left = leftToPay();
        ASSERT_GT(left, 0);
        clearJournal();
        dialogs.opened.clear();
        const qsizetype printedBefore = printedMethods().size();
        QList<QJsonObject> paid;
        PaymentCash panel({.paymentModeSelected = cash,
                           .withAmountStep = false,
                           .onPaid = [&paid](QJsonObject payment) { paid << payment; }});
        auto* keys = panel.findChild<QWidget*>("cashManualKeyboard");
        ASSERT_TRUE(keys);
        if (c.typeExact)
            press(keys, QString::number(left).split(QString(), Qt::SkipEmptyParts).join(u' '));
        keys->findChild<QPushButton*>("validateKey")->click();

        ASSERT_TRUE(testenv::waitFor([&] { return !dialogs.opened.isEmpty(); }, 10000));
        EXPECT_EQ(dialogs.kinds(), QStringList{"finish"});
        EXPECT_EQ(leftToPay(), 0);
        EXPECT_TRUE(requestsSeen().contains(printToDeviceRequest())) << requestsSeen().join(", ").toStdString();
        EXPECT_EQ(printedMethods().mid(printedBefore), (QStringList{"open", "print_order_lines_pick_up_later"}))
            << "the drawer, then the products";
        // "stay" (the recorder's answer) ends the job with the panel's callback, once.
        ASSERT_TRUE(testenv::waitFor([&] { return !paid.isEmpty(); }));
        QTest::qWait(50);
        EXPECT_EQ(paid.size(), 1);
        EXPECT_EQ(paid[0]["mode"], "cash");
        EXPECT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    }
}

TEST_F(AfterPaymentTest, AFailedCardShowsItsStatusAndTheJobRunsHalfASecondAfterClosing)
{
    settings("none", false, true);
    paymentModesBox().put("list", QJsonArray{}); // the card mode is unknown: the status is told
    // The order is already paid in cash; a card payment then fails.
    pay("cash", "captured", leftToPay());
    const QJsonObject failed = pay("credit-card", "failed", 500);
    ASSERT_EQ(leftToPay(), 0);

    dialogs.holdPaymentStatus = true;
    QCoro::Task<void> operation = processActionAfterOrderPaid(failed, callback);
    ASSERT_TRUE(testenv::waitFor([&] { return dialogs.paymentStatusOpen(); }));
    ASSERT_EQ(dialogs.kinds(), QStringList{"payment_status"});
    EXPECT_EQ(dialogs.opened[0].told, (QJsonObject{{"success", false}, {"message", i18n("payment.payment_failed")}}));

    // What the job decides on was read before the dialog: a change now does not count.
    paymentBox().put("leftToPay", 500);
    store.clock().advance(2s);
    EXPECT_TRUE(printedMethods().isEmpty()) << "nothing runs while the dialog is open";

    dialogs.closePaymentStatus();
    run(std::move(operation));
    EXPECT_TRUE(store.clock().pending().contains(500ms));
    store.clock().advance(499ms);
    testenv::processEvents();
    EXPECT_TRUE(printedMethods().isEmpty());
    EXPECT_EQ(callbacks, 0);

    store.clock().advance(1ms);
    ASSERT_TRUE(testenv::waitFor([&] { return callbacks == 1; }));
    ASSERT_TRUE(testenv::waitFor([&] { return printedMethods().contains("print_qrcode"); }));
    const QJsonObject qr = printed()[0]["arguments"].toObject();
    EXPECT_EQ(qr["qrCode"].toString(), "order:" + orderId);
    EXPECT_EQ(qr["order"]["_id"].toString(), orderId);
    EXPECT_EQ(qr["deviceModel"].toString(), "E800");
    EXPECT_EQ(qr["organization"]["name"].toString(), "Brackwell Loisirs");
    EXPECT_EQ(dialogs.kinds(), QStringList{"payment_status"}) << "action none: no finish dialog";
}

TEST_F(AfterPaymentTest, APendingPaymentShowsNothingAndPrintsNoQrTicket)
{
    settings("none", true, true);
    paymentModesBox().put("list", QJsonArray{});
    pay("cash", "captured", leftToPay());
    const QJsonObject pending = pay("credit-card", "pending", 300);

    run(processActionAfterOrderPaid(pending, callback));
    ASSERT_TRUE(testenv::waitFor([&] { return callbacks == 1; }));
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_EQ(printedMethods(), QStringList{"print_order_lines_pick_up_later"});
    EXPECT_EQ(requestsSeen(), (QStringList{printToDeviceRequest(), fetchRequest()}));
}

TEST_F(AfterPaymentTest, NothingLeftWithActionNoneCallsBackAtOnce)
{
    settings(QJsonValue(), false, false); // a missing action counts as "none"
    const QJsonObject payment = pay("cash", "captured", leftToPay());

    run(processActionAfterOrderPaid(payment, callback));
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(dialogs.opened.isEmpty());
    EXPECT_TRUE(requestsSeen().isEmpty());
    EXPECT_TRUE(printedMethods().isEmpty());
    EXPECT_EQ(ui.closedDialogs, 0);
}

TEST_F(AfterPaymentTest, AnOverpaidOrderOpensTheRefundEvenWithActionNone)
{
    settings("none", false, true);
    const qint64 total = leftToPay();
    const QJsonObject payment = pay("cash", "captured", total + 250);
    ASSERT_EQ(leftToPay(), -250);

    int closedWhenRefundOpened = -1;
    dialogs.onOpen = [&](const OpenedDialog&) { closedWhenRefundOpened = ui.closedDialogs; };
    run(processActionAfterOrderPaid(payment, callback));
    ASSERT_TRUE(testenv::waitFor([&] { return callbacks == 1; }));

    ASSERT_EQ(dialogs.kinds(), QStringList{"refund"});
    EXPECT_EQ(dialogs.opened[0].told["step"].toString(), "refund");
    // One step back before the refund dialog, one after it.
    EXPECT_EQ(closedWhenRefundOpened, 1);
    EXPECT_EQ(ui.closedDialogs, 2);
    EXPECT_TRUE(printedMethods().isEmpty()) << "an overpaid order is not paid exactly: no QR ticket";
}

// A card payment overpays the order by the cash it gave back; the job is planned on the excess while
// its status dialog is open, and the cash back's debit is then recorded. Recorded by this till (the
// order fetched again after it), the debit is no change to tell: nothing is left to give back, so no
// refund is offered and no banner says the order changed. Recorded by another till (this one still
// showing the excess), the cashier is told what changed.
TEST_F(AfterPaymentTest, ThisTillsOwnActAfterThePlanIsNoChangeToTell)
{
    settings("none", false, false);
    paymentModesBox().put("list", QJsonArray{}); // the card mode is unknown: the status is told
    for (const bool ownAct : {true, false}) {
        SCOPED_TRACE(ownAct ? "this till records the debit" : "another till records the debit");
        orderId = newOrder();
        ASSERT_TRUE(run(fetchOrder(orderId)));
        const qint64 total = leftToPay();
        const QJsonObject card = pay("credit-card", "captured", total + 500);
        ASSERT_EQ(leftToPay(), -500);
        ui.banners.clear();
        dialogs.opened.clear();
        callbacks = 0;

        dialogs.holdPaymentStatus = true;
        QCoro::Task<void> operation = processActionAfterOrderPaid(card, callback);
        ASSERT_TRUE(testenv::waitFor([&] { return dialogs.paymentStatusOpen(); }));
        QJsonObject debit{{"mode", "cash"},      {"amount", "5.0"},      {"origin_payment", card["_id"]},
                          {"is_cashback", true}, {"status", "captured"}, {"balance", "debit"},
                          {"on_site", true}};
        if (ownAct)
            ASSERT_TRUE(run(addPaymentToOrder(debit, false)));
        else
            post("/orders/" + orderId + "/payment-json", debit);
        dialogs.closePaymentStatus();
        run(std::move(operation));
        store.clock().advance(kAfterPaymentDelay);
        ASSERT_TRUE(testenv::waitFor([&] { return callbacks == 1; }));

        QStringList banners;
        for (const RecordedBanner& banner : ui.banners)
            banners << banner.text;
        const bool toldChanged =
            std::any_of(banners.cbegin(), banners.cend(), [](const QString& text) { return text.contains("changed"); });
        EXPECT_EQ(toldChanged, !ownAct) << banners.join(" | ").toStdString();
        EXPECT_FALSE(dialogs.kinds().contains("refund")) << "nothing is left to give back";
        EXPECT_EQ(leftToPay(), 0);
        dialogs.holdPaymentStatus = false;
    }
}

TEST_F(AfterPaymentTest, LeavingThePaidOrderGoesWhereTheActionSays)
{
    const struct
    {
        QString action;
        bool mayAddOrders;
        QString route;
        bool boxesEmptied;
    } cases[] = {
        {"goto_dashboard", true, routes::dashboard, false}, {"goto_planning", true, routes::planning, false},
        {"goto_order", true, routes::orderCreate, true},    {"", true, routes::orderCreate, true},
        {"goto_order", false, routes::dashboard, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.toStdString() + (c.mayAddOrders ? " with" : " without") + " the right to add orders");
        ASSERT_TRUE(run(fetchOrder(orderId)));
        cartBox().put("lines", QJsonArray{QJsonObject{{"product", "prd_soda"}}});
        accountBox().put("permissions", QJsonObject{{"pos", c.mayAddOrders ? QJsonArray{"addOrder"} : QJsonArray{}}});
        settings(c.action, false, false);
        paymentBox().put("leftToPay", 0);
        dialogs.opened.clear();
        dialogs.finishAnswer = FinishChoice::Leave;
        ui.routes.clear();
        callbacks = 0;

        // The route opens on boxes already emptied (or kept).
        bool emptiedBeforeRoute = false;
        QString routeSeen;
        run(processActionAfterOrderPaid(QJsonObject{{"mode", "cash"}, {"status", "captured"}}, callback));
        ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
        routeSeen = ui.routes.last();
        emptiedBeforeRoute = orderBox().keys().isEmpty() && cartBox().keys().isEmpty() && paymentBox().keys().isEmpty();

        EXPECT_EQ(dialogs.kinds(), QStringList{"finish"});
        EXPECT_EQ(ui.routes, QStringList{c.route});
        EXPECT_EQ(emptiedBeforeRoute, c.boxesEmptied);
        if (!c.boxesEmptied) {
            EXPECT_EQ(orderBox().get("id").toString(), orderId);
        }
        EXPECT_EQ(callbacks, 0) << "only staying calls back";
    }
}

// The demo venue's settings, loaded as the splash loads them (the organisation's, then the device's
// own when it overrides them): the last payment of an order asks whether to stay or to start the next
// one, and leaving starts it.
TEST_F(AfterPaymentTest, TheSeededSettingsAskToStayOrLeaveAfterTheLastPayment)
{
    for (const char* key : {"posActionAfterOrderPaid", "posSendProductsAfterOrderPaid", "posOrderQrCodeTicketEnabled"})
        configBox().remove(key);
    run(loadSettingsAsTheSplashDoes());
    accountBox().put("permissions", QJsonObject{{"pos", QJsonArray{"addOrder"}}});
    const QJsonObject payment = pay("cash", "captured", leftToPay());
    ASSERT_EQ(leftToPay(), 0);

    dialogs.finishAnswer = FinishChoice::Leave;
    run(processActionAfterOrderPaid(payment, callback));
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.routes.isEmpty(); }));
    EXPECT_EQ(dialogs.kinds(), QStringList{"finish"});
    EXPECT_EQ(ui.routes, QStringList{routes::orderCreate});
    EXPECT_TRUE(orderBox().keys().isEmpty()) << "the paid order is put away before the next one";
    EXPECT_EQ(callbacks, 0);
}

TEST_F(AfterPaymentTest, TheSameQrTicketAskedTwiceWhileWaitingPrintsOnce)
{
    simulator->setPrintDelay(300ms);
    const QJsonObject order{{"_id", orderId}};
    run(printQrCode("order:" + orderId, order));
    run(printQrCode("order:" + orderId, order)); // the first is printing
    run(printQrCode("order:other", QJsonObject{{"_id", "other"}}));
    run(printQrCode("order:" + orderId, order)); // still queued or printing
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));

    QStringList codes;
    for (const QJsonObject& line : printed())
        codes << line["arguments"]["qrCode"].toString();
    EXPECT_EQ(codes, (QStringList{"order:" + orderId, "order:other"}));
}

TEST_F(AfterPaymentTest, APoolPrinterTakesTheDocumentsAndWithoutReferenceTheChannelDoes)
{
    configBox().put("printerInitType", "api");
    configBox().put("printerReference", "PRN-ACCUEIL");
    ASSERT_TRUE(run(orderPrintToDevice(orderId)));
    run(printQrCode("order:" + orderId, orderBox().get("order").toObject()));
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));

    EXPECT_EQ(requestsSeen(), (QStringList{"POST /pool-printers/PRN-ACCUEIL/print-lines-preparations-later",
                                           printToDeviceRequest(), "POST /pool-printers/PRN-ACCUEIL/print-qrcode"}));
    const QJsonArray jobs = backend().getJson("/__test/state")["printJobs"].toArray();
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_EQ(jobs[0]["body"]["order"].toString(), orderId);
    ASSERT_EQ(jobs[0]["body"]["lines"].toArray().size(), 1);
    EXPECT_EQ(jobs[0]["body"]["lines"][0]["product"]["_id"].toString(), "prd_burger");
    EXPECT_EQ(jobs[1]["body"].toObject(), (QJsonObject{{"order", orderId}, {"qrCode", "order:" + orderId}}));
    EXPECT_TRUE(printedMethods().isEmpty());
    EXPECT_EQ(simulator->printerStatusRequests(), 0) << "a pool printer is always ready";

    // "api" without a reference is not a pool printer.
    ASSERT_TRUE(run(fetchOrder(orderId)));
    configBox().put("printerReference", "");
    clearJournal();
    run(printQrCode("order:again", QJsonObject{{"_id", orderId}}));
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    EXPECT_EQ(printedMethods(), QStringList{"print_qrcode"});
    EXPECT_TRUE(requestsSeen().isEmpty());
}

TEST_F(AfterPaymentTest, WithNothingToPrintOnlyPrintToDeviceIsPosted)
{
    ASSERT_TRUE(run(orderPrintToDevice(orderId)));
    ASSERT_TRUE(run(fetchOrder(orderId)));
    simulator->clearCalls();
    clearJournal();

    // The burger is printed now: nothing is due.
    const std::optional<QJsonValue> answer = run(orderPrintToDevice(orderId));
    ASSERT_TRUE(answer);
    EXPECT_TRUE((*answer)["success"].toBool());
    EXPECT_TRUE(simulator->calls("printer").isEmpty()) << "no status asked, nothing printed";
    EXPECT_EQ(requestsSeen(), QStringList{printToDeviceRequest()});
}

TEST_F(AfterPaymentTest, APrinterNotReadyKeepsTheLinesUnsent)
{
    simulator->setPrinterStatuses({"Paper out"});
    EXPECT_FALSE(run(orderPrintToDevice(orderId)));

    EXPECT_EQ(simulator->printerStatusRequests(), kPrinterStatusAttempts);
    EXPECT_TRUE(printedMethods().isEmpty());
    EXPECT_TRUE(requestsSeen().isEmpty()) << "print-to-device would mark the lines printed";
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains("Paper out"));
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    // The server still has them to print.
    ASSERT_TRUE(run(fetchOrder(orderId)));
    EXPECT_FALSE(orderLine("prd_burger")["pos_is_printed"].toBool());
}

TEST_F(AfterPaymentTest, AnotherOrderIsPrintedFromItsOwnLinesAndTheBoxesStay)
{
    // The current order stays; another one (from the live screen, say) is sent to preparation.
    const QString otherId = newOrder();
    post("/orders/" + otherId + "/lines",
         QJsonObject{{"lines", QJsonArray{QJsonObject{{"product", "prd_beer"},
                                                      {"price", "prc_beer_50cl"},
                                                      {"quantity", 2},
                                                      {"pos_picked_up_later", true}}}}});
    const QJsonObject orderBefore = orderBox().get("order").toObject();
    const QJsonValue paymentsBefore = paymentBox().get("leftToPay");
    clearJournal();
    int changes = 0;
    // Heard while the test's body lives: the box lives on with the fixture's store.
    const QObject listening;
    QObject::connect(&orderBox(), &Box::changed, &listening, [&] { ++changes; });

    ASSERT_TRUE(run(orderPrintToDevice(otherId)));
    testenv::processEvents();

    EXPECT_EQ(requestsSeen(), (QStringList{"GET /pos/orders/" + otherId + "/fetch",
                                           "POST /pos/orders/" + otherId + "/print-to-device"}));
    ASSERT_EQ(printedMethods(), QStringList{"print_order_lines_pick_up_later"});
    const QJsonObject args = printed()[0]["arguments"].toObject();
    EXPECT_EQ(args["order"]["_id"].toString(), otherId);
    QStringList products;
    for (const QJsonValue& line : args["lines"].toArray())
        products << line["product"]["_id"].toString();
    EXPECT_EQ(products, (QStringList{"prd_burger", "prd_beer"}));

    EXPECT_EQ(changes, 0);
    EXPECT_EQ(orderBox().get("id").toString(), orderId);
    EXPECT_EQ(orderBox().get("order").toObject(), orderBefore);
    EXPECT_EQ(paymentBox().get("leftToPay"), paymentsBefore);
}

TEST_F(AfterPaymentTest, APaymentHandedToAServerTerminalIsLogged)
{
    const QJsonObject payment = pay("credit-card", "pending", 300);
    const TerminalHandOver answer = run(sendPaymentToTerminal(payment["_id"].toString(), "term_accueil"));
    EXPECT_EQ(answer.outcome, TerminalOutcome::Made);
    EXPECT_TRUE(answer.answer["success"].toBool());
    const QJsonArray sent = requests("/api/v2/payments/" + payment["_id"].toString() + "/terminals", "POST");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"].toObject(), (QJsonObject{{"terminal", "term_accueil"}}));
    const QJsonArray handOvers = backend().getJson("/__test/state")["data"]["paymentTerminalHandOvers"].toArray();
    ASSERT_EQ(handOvers.size(), 1);
    EXPECT_EQ(handOvers[0]["payment"].toString(), payment["_id"].toString());

    // Logged whatever the answer: a refusal too.
    const TerminalHandOver refused = run(sendPaymentToTerminal(payment["_id"].toString(), "term_nowhere"));
    EXPECT_EQ(refused.outcome, TerminalOutcome::Refused);
    EXPECT_FALSE(refused.answer["success"].toBool());
    int logged = 0;
    for (const QJsonValue& entry : logBox().values())
        if (entry["message"].toString() == "POS: Paiement vers TPE")
            ++logged;
    EXPECT_EQ(logged, 2);
}
