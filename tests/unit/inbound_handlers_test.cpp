// The inbound channels as the terminal's native side drives them: the terminal simulator calls the
// app's handlers over the real messenger and records what the app asks of the printer.
#include "core/channels/method_channel.h"
#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/terminal_channels.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/inbound/inbound_handlers.h"
#include "core/inbound/nepting_handler.h"
#include "core/platform.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

int logCount(const QString& message)
{
    int count = 0;
    for (const QJsonValue& entry : logBox().values())
        count += entry[QStringLiteral("message")].toString() == message;
    return count;
}

QStringList queuedKeys()
{
    QStringList keys;
    for (const QJsonValue& entry : logBox().values())
        if (entry[QStringLiteral("message")].toString() == u"DEBUG-POS: PROCESS QUEUE")
            keys << entry[QStringLiteral("metadata")][QStringLiteral("key")].toString();
    return keys;
}

// A terminal's answer to a payment, as its library sends it.
QVariantMap paymentResult(const QString& id, const QString& idKey = QStringLiteral("MERCHANT_TRANS_ID"),
                          bool privateData = true)
{
    QVariantMap result{{idKey, id},
                       {QStringLiteral("GLOBAL_STATUS"), QStringLiteral("1")},
                       {QStringLiteral("POS_FINAL_AMOUNT"), QStringLiteral("1250")},
                       {QStringLiteral("HOLDER_TICKET"), QStringLiteral("HOLDER ") + id},
                       {QStringLiteral("MERCHANT_TICKET"), QStringLiteral("MERCHANT ") + id}};
    if (privateData)
        result.insert(QStringLiteral("MERCHANT_PRIVATE_DATA"), id);
    return result;
}

class InboundHandlersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlatformProfile terminal = platform().profile();
        terminal.desktop = false;
        terminal.brand = QStringLiteral("PAX");
        platform().setProfile(terminal);
        configBox().put(QStringLiteral("SN"), QStringLiteral("A920SERIAL01"));
        testenv::setDeviceModel(QStringLiteral("A920"));
        configBox().put(QStringLiteral("posPaymentCustomerTicketEnabled"), true);
        configBox().put(QStringLiteral("posPaymentMerchantTicketEnabled"), true);
        simulator = std::make_unique<TerminalSimulator>(TerminalSimulatorOptions{});
        simulator->install();
        run(registerInboundChannelHandlers());
    }

    void TearDown() override
    {
        ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
        simulator.reset();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
        setScanDispatcher({});
    }

    void deliver(const QString& method, const QVariant& argument = QVariant())
    {
        run(simulator->sendNeptingCall(method, argument));
    }

    QStringList printedTickets() const
    {
        QStringList tickets;
        for (const auto& call : simulator->calls(QStringLiteral("printer"), QStringLiteral("print")))
            tickets << call.arguments[QStringLiteral("ticketData")].toString();
        return tickets;
    }

    // The receipts of a result are queued once the printer status came back; then the queue drains.
    void waitForReceipts(int statusRequests = 1)
    {
        ASSERT_TRUE(testenv::waitFor([&] { return simulator->printerStatusRequests() >= statusRequests; }));
        testenv::processEvents();
        ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    }

    TempStore store;
    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
};

} // namespace

TEST_F(InboundHandlersTest, AResultWithATransactionIdIsStoredAndItsReceiptsPrintedHolderFirst)
{
    struct Case
    {
        bool holder;
        bool merchant;
        QStringList printed;
    } cases[] = {
        {true, true, {"HOLDER p1", "MERCHANT p1"}},
        {true, false, {"HOLDER p1"}},
        {false, true, {"MERCHANT p1"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed.join('+').toStdString());
        simulator->clearCalls();
        neptingBox().clear();
        configBox().put(QStringLiteral("posPaymentCustomerTicketEnabled"), c.holder);
        if (c.merchant)
            configBox().put(QStringLiteral("posPaymentMerchantTicketEnabled"), true);
        else
            configBox().remove(QStringLiteral("posPaymentMerchantTicketEnabled")); // missing counts as false
        int transactionEvents = 0;
        Subscription sub =
            eventBus().subscribe<MethodChannelResponseTransaction>([&](const auto&) { ++transactionEvents; });

        deliver(QStringLiteral("result_nepting_transaction"), paymentResult(QStringLiteral("p1")));
        waitForReceipts();

        EXPECT_EQ(printedTickets(), c.printed);
        for (const auto& call : simulator->calls(QStringLiteral("printer"), QStringLiteral("print")))
            EXPECT_EQ(call.arguments[QStringLiteral("deviceModel")].toString(), QStringLiteral("A920"));
        // Stored whatever is printed; the payment page finishes the payment from it, no event.
        EXPECT_EQ(neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("MERCHANT_TRANS_ID")].toString(),
                  QStringLiteral("p1"));
        EXPECT_EQ(transactionEvents, 0);
    }
}

TEST_F(InboundHandlersTest, AResultDeliveredTwiceWhileItsReceiptsWaitPrintsEachOnce)
{
    simulator->setPrintDelay(150ms); // the first receipt is still coming out when the copy arrives
    deliver(QStringLiteral("result_nepting_transaction"), paymentResult(QStringLiteral("p7")));
    deliver(QStringLiteral("result_nepting_transaction"), paymentResult(QStringLiteral("p7")));
    waitForReceipts(2);
    ASSERT_TRUE(testenv::waitFor([&] { return printedTickets().size() >= 2 && PrintTaskQueue::instance().isIdle(); }));

    EXPECT_EQ(printedTickets(), (QStringList{"HOLDER p7", "MERCHANT p7"}));
    EXPECT_EQ(logCount(QStringLiteral("DEBUG-POS: ALREADY EXIST KEY QUEUE")), 2);
    EXPECT_EQ(queuedKeys(), (QStringList{"payment-p7-ticket-holder", "payment-p7-ticket-merchant"}));
}

TEST_F(InboundHandlersTest, ReceiptsOfResultsWithoutPrivateDataAreKeyedByTheirTransactionId)
{
    // Two payments in a row whose results lack the private data must not share one key (the second
    // payment's receipts would be dropped); "MERCHANT_TRS_ID" counts like "MERCHANT_TRANS_ID".
    simulator->setPrintDelay(100ms);
    deliver(QStringLiteral("result_nepting_transaction"),
            paymentResult(QStringLiteral("p1"), QStringLiteral("MERCHANT_TRANS_ID"), false));
    deliver(QStringLiteral("result_nepting_transaction"),
            paymentResult(QStringLiteral("p2"), QStringLiteral("MERCHANT_TRS_ID"), false));
    waitForReceipts(2);
    ASSERT_TRUE(testenv::waitFor([&] { return printedTickets().size() >= 4 && PrintTaskQueue::instance().isIdle(); }));

    EXPECT_EQ(printedTickets(), (QStringList{"HOLDER p1", "MERCHANT p1", "HOLDER p2", "MERCHANT p2"}));
    EXPECT_EQ(queuedKeys(), (QStringList{"payment-p1-ticket-holder", "payment-p1-ticket-merchant",
                                         "payment-p2-ticket-holder", "payment-p2-ticket-merchant"}));
    EXPECT_EQ(neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("MERCHANT_TRS_ID")].toString(),
              QStringLiteral("p2"));
    EXPECT_EQ(neptingTicketId(QJsonObject{{"MERCHANT_PRIVATE_DATA", "pay_9"}, {"MERCHANT_TRANS_ID", "x"}}), "pay_9");
    EXPECT_EQ(neptingTicketId(QJsonObject{{"GLOBAL_STATUS", "1"}}), "none");
}

TEST_F(InboundHandlersTest, APrinterThatIsNeverReadyPrintsNothingButTheResultStays)
{
    simulator->setPrinterStatuses({QStringLiteral("Out of paper")});
    deliver(QStringLiteral("result_nepting_transaction"), paymentResult(QStringLiteral("p3")));
    waitForReceipts(11);

    EXPECT_EQ(simulator->printerStatusRequests(), 11);
    EXPECT_TRUE(printedTickets().isEmpty());
    // Not silently: the cashier sees why no receipt came out, and the log keeps it.
    ASSERT_TRUE(testenv::waitFor([&] { return !ui.banners.isEmpty(); }));
    ASSERT_EQ(ui.banners.size(), 1);
    EXPECT_TRUE(ui.banners[0].text.contains(QStringLiteral("Out of paper"))) << ui.banners[0].text.toStdString();
    EXPECT_EQ(ui.banners[0].color, banner_colors::red);
    const QJsonValue entry = logBox().values().last();
    EXPECT_EQ(entry[QStringLiteral("message")].toString(), QStringLiteral("POS: Printer not ready"));
    EXPECT_EQ(entry[QStringLiteral("metadata")][QStringLiteral("status")].toString(), QStringLiteral("Out of paper"));
    EXPECT_EQ(neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("MERCHANT_TRANS_ID")].toString(),
              QStringLiteral("p3"));
}

TEST_F(InboundHandlersTest, AResultWithoutIdClosesTheTopDialogOnlyForTheCodes30And31)
{
    struct Case
    {
        QVariant text;
        bool closes;
    } cases[] = {
        {QStringLiteral("31"), true},
        {QStringLiteral("30 Transaction abandonnee"), true},
        {QStringLiteral("Code 31"), true},
        {30, true},
        {QStringLiteral("130"), false}, // contains "30", is not 30
        {QStringLiteral("Montant 2031"), false},
        {QStringLiteral("05 Refusee"), false},
        {QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toString().toStdString());
        ui.closedDialogs = 0;
        QList<QJsonObject> results;
        Subscription sub =
            eventBus().subscribe<MethodChannelResponseTransaction>([&](const auto& e) { results << e.result; });
        deliver(QStringLiteral("result_nepting_transaction"),
                QVariantMap{{QStringLiteral("GLOBAL_STATUS"), QStringLiteral("2")},
                            {QStringLiteral("EXTENDED_RESULT_TEXT"), c.text}});
        ASSERT_TRUE(testenv::waitFor([&] { return results.size() == 1; }));
        EXPECT_EQ(ui.closedDialogs, c.closes ? 1 : 0);
        EXPECT_EQ(results.first()[QStringLiteral("GLOBAL_STATUS")].toString(), QStringLiteral("2"));
    }
    // No result at all: nothing is closed, the event still goes out (with an empty result).
    ui.closedDialogs = 0;
    int events = 0;
    Subscription sub =
        eventBus().subscribe<MethodChannelResponseTransaction>([&](const auto& e) { events += e.result.isEmpty(); });
    deliver(QStringLiteral("result_nepting_transaction"));
    ASSERT_TRUE(testenv::waitFor([&] { return events == 1; }));
    EXPECT_EQ(ui.closedDialogs, 0);
    EXPECT_FALSE(neptingBox().contains(QStringLiteral("last_transaction")));
    EXPECT_EQ(simulator->printerStatusRequests(), 0);
}

TEST_F(InboundHandlersTest, TheLoginTokenIsStoredWithoutALogEntryAndOtherCallsAreLogged)
{
    int tokens = 0;
    QList<QJsonObject> closings;
    QList<QJsonObject> refunds;
    Subscription a = eventBus().subscribe<MethodChannelResponseToken>([&](const auto&) { ++tokens; });
    Subscription b =
        eventBus().subscribe<MethodChannelResponseClosingTransaction>([&](const auto& e) { closings << e.result; });
    Subscription c =
        eventBus().subscribe<MethodChannelResponseTransactionRefund>([&](const auto& e) { refunds << e.result; });
    EXPECT_FALSE(isNeptingLoggedIn().has_value());

    // The login goes out on the outbound channel; the terminal answers with the token.
    run(nepting_channel::login(QStringLiteral("1234567"), nepting_channel::kUsb, std::nullopt));
    ASSERT_TRUE(testenv::waitFor([&] { return tokens == 1; }));
    EXPECT_EQ(isNeptingLoggedIn(), std::optional<QString>(QStringLiteral("sim-token-A920SERIAL01")));
    const auto login = simulator->calls(QStringLiteral("nepting"), QStringLiteral("login"));
    ASSERT_EQ(login.size(), 1);
    EXPECT_EQ(login[0].arguments, QJsonValue(QJsonObject{{"merchantCode", "1234567"},
                                                         {"terminalInitType", "usb"},
                                                         {"terminalIp", QJsonValue()},
                                                         {"isProd", true}}));

    deliver(QStringLiteral("result_nepting_closing_transaction"),
            QVariantMap{{"RESERVATION_ID", "r1"}, {"GLOBAL_STATUS", "1"}});
    deliver(QStringLiteral("result_nepting_transaction_refund"), QVariantMap{{"MERCHANT_PRIVATE_DATA", "refund_1"}});
    deliver(QStringLiteral("something_new"), QVariantMap{{"A", "1"}});
    ASSERT_TRUE(testenv::waitFor([&] { return closings.size() == 1 && refunds.size() == 1; }));
    EXPECT_EQ(closings[0][QStringLiteral("RESERVATION_ID")].toString(), QStringLiteral("r1"));
    EXPECT_EQ(refunds[0][QStringLiteral("MERCHANT_PRIVATE_DATA")].toString(), QStringLiteral("refund_1"));

    QStringList messages;
    for (const QJsonValue& entry : logBox().values())
        if (entry[QStringLiteral("message")].toString().startsWith(u"POS: Retour Nepting"))
            messages << entry[QStringLiteral("message")].toString();
    EXPECT_EQ(messages, (QStringList{"POS: Retour Nepting (result_nepting_closing_transaction)",
                                     "POS: Retour Nepting (result_nepting_transaction_refund)",
                                     "POS: Retour Nepting (something_new)"}));
}

TEST_F(InboundHandlersTest, ScreenOffLogsOutAndLeavesTheOrderButKeepsTheCart)
{
    accountBox().put(QStringLiteral("token"), QStringLiteral("jwt-1"));
    accountBox().put(QStringLiteral("user"), QJsonObject{{"_id", "acc_claire"}});
    orderBox().put(QStringLiteral("id"), QStringLiteral("order_1"));
    cartBox().put(QStringLiteral("lines"), QJsonArray{QJsonObject{{"product", "prod_1"}}});
    ui.current = QStringLiteral("/order");

    run(simulator->injectScreenOff());

    EXPECT_TRUE(accountBox().isEmpty());
    EXPECT_TRUE(orderBox().isEmpty());
    EXPECT_EQ(cartBox().get(QStringLiteral("lines")).toArray().size(), 1);
    EXPECT_EQ(ui.routes, QStringList{"/login"});
}

TEST_F(InboundHandlersTest, ScannedCodesGoToTheDispatcher)
{
    // Until the scan dispatcher is set, a scan is a ScanResult on the bus.
    QStringList heard;
    Subscription sub = eventBus().subscribe<ScanResult>([&](const ScanResult& e) { heard << e.code; });
    run(simulator->injectScan(QStringLiteral("3760123456789")));
    ASSERT_TRUE(testenv::waitFor([&] { return heard.size() == 1; }));
    EXPECT_EQ(heard.first(), QStringLiteral("3760123456789"));

    QStringList dispatched;
    setScanDispatcher([&](const QString& code) { dispatched << code; });
    run(simulator->injectScan(QStringLiteral("CPN-ABC_12:3")));
    EXPECT_EQ(dispatched, QStringList{"CPN-ABC_12:3"});

    // A dispatcher that breaks drops the scan; the listener still gets its answer.
    setScanDispatcher([](const QString&) { throw std::runtime_error("unknown code"); });
    run(simulator->injectScan(QStringLiteral("???")));
    testenv::processEvents();
    EXPECT_EQ(heard.size(), 1);
}
