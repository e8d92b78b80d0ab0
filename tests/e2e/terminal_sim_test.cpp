// The terminal simulator as the app's native side: the outbound channel wrappers, the journal of what
// the till printed, showed and opened, the terminal's answers to payments, and the server requests of
// the cash drawer and of the printer pool against the demo back-end.
#include "core/channels/display_manager.h"
#include "core/channels/method_channel.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/hardware/cash_drawer.h"
#include "core/hardware/printer_channel.h"
#include "core/hardware/terminal_channels.h"
#include "core/inbound/inbound_handlers.h"
#include "core/inbound/nepting_handler.h"
#include "core/net/api_helper.h"
#include "core/platform.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <QCoroTask>

#include <gtest/gtest.h>

#include <memory>

namespace {

using testenv::run;

QList<QJsonObject> journalLines(const QString& path)
{
    QFile file(path);
    QList<QJsonObject> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}

class TerminalSimTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testenv::setDesktop(false);
        configBox().put(QStringLiteral("SN"), QStringLiteral("E800SERIAL01"));
        testenv::setDeviceModel(QStringLiteral("E800"));
        TerminalSimulatorOptions options;
        options.model = QStringLiteral("E800");
        options.journalPath = store.documents() + QStringLiteral("/terminal-journal.jsonl");
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
        run(registerInboundChannelHandlers());
    }

    void TearDown() override
    {
        EXPECT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
        simulator.reset();
        for (const QString& channel :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(channel, {});
    }

    QList<QJsonObject> journal() const
    {
        return journalLines(store.documents() + QStringLiteral("/terminal-journal.jsonl"));
    }

    TempStore store;
    RecordingUiServices ui;
    std::unique_ptr<TerminalSimulator> simulator;
};

// With the demo back-end: a logged-in user on a provisioned device.
class TerminalServerTest : public TerminalSimTest
{
protected:
    void SetUp() override
    {
        if (auto why = BackendProcess::missing())
            GTEST_SKIP() << why->toStdString();
        backend = sharedBackendProcess();
        ASSERT_NE(backend, nullptr) << "the demo back-end did not start";
        TerminalSimTest::SetUp();
        backend->postJson(QStringLiteral("/__test/reset"), QJsonObject());
        configBox().put(QStringLiteral("BASE_URL"), backend->baseUrl());
        configBox().put(QStringLiteral("version"), QStringLiteral("1.0.0"));
        const QJsonValue login = backend->postJson(QStringLiteral("/api/v2/auth/token-pos"),
                                                   QJsonObject{{"username", "claire"}, {"code", "123456"}});
        ASSERT_TRUE(login[QStringLiteral("token")].isString())
            << QJsonDocument(login.toObject()).toJson().toStdString();
        accountBox().put(QStringLiteral("token"), login[QStringLiteral("token")].toString());
        baseApi().resetForTests();
    }

    // The POST requests the back-end received, in order: path without "/api/v2", and body.
    QList<QPair<QString, QJsonValue>> posts() const
    {
        QList<QPair<QString, QJsonValue>> found;
        for (const QJsonValue& request : backend->getJson(QStringLiteral("/__test/journal")).toArray()) {
            if (request[QStringLiteral("method")].toString() != u"POST")
                continue;
            QString path = request[QStringLiteral("path")].toString();
            if (!path.startsWith(u"/api/v2/") || path.startsWith(u"/api/v2/auth/"))
                continue;
            found.append({path.mid(7), request[QStringLiteral("body")]});
        }
        return found;
    }

    void poolPrinter(bool drawerOnPrinter)
    {
        configBox().put(QStringLiteral("printerInitType"), QStringLiteral("api"));
        configBox().put(QStringLiteral("printerReference"), QStringLiteral("PRN-ACCUEIL"));
        devicesBox().put(QStringLiteral("current_device"),
                         QJsonObject{{"pos_use_printer_cashdrawer", drawerOnPrinter}});
    }

    BackendProcess* backend = nullptr; // the program's one back-end
};

} // namespace

TEST_F(TerminalSimTest, AnswersTheSystemChannelAndTheScanner)
{
    EXPECT_EQ(run(system_channel::getInfos(system_channel::kSerialNumber)), QStringLiteral("E800SERIAL01"));
    EXPECT_EQ(run(system_channel::getInfos(system_channel::kModel)), QStringLiteral("E800"));
    simulator->setScanAnswer(QStringLiteral("VOUCHER-42"));
    EXPECT_EQ(run(scanner_channel::launchScanner()), QStringLiteral("VOUCHER-42"));
    EXPECT_EQ(simulator->calls("scanner", "launchScanner")[0].arguments, QJsonValue(QJsonObject{{"type", "REAR"}}));
    EXPECT_THROW(run(system_channel::getInfos(QStringLiteral("IMEI"))), PlatformError);

    // Without the simulator the calls fail as on a desktop.
    simulator->uninstall();
    EXPECT_THROW(run(system_channel::getInfos(system_channel::kSerialNumber)), MissingPlugin);
    EXPECT_THROW(run(cash_drawer_channel::open()), MissingPlugin);
}

TEST_F(TerminalSimTest, TheJournalHoldsWhatWasPrintedShownAndOpened)
{
    run(printer_channel::printTicketData(QStringLiteral("TICKET CLIENT")));
    run(printer_channel::printQrcode({QJsonObject{{"_id", "o1"}}, QStringLiteral("https://kiosk/o1"),
                                      QStringLiteral("E800"), QJsonObject{{"name", "Demo"}}}));
    run(DisplayManagerHelper::showPdf(QByteArray(2048, 'x')));
    run(cash_drawer_channel::open());
    run(nepting_channel::reports(nepting_channel::kReconciliationReport, QStringLiteral("secret-token")));
    PrintXTicketArgs x{QStringLiteral("01/02/2025 10:00"),
                       QJsonObject{},
                       QJsonObject{},
                       QJsonObject{},
                       QStringLiteral("E800"),
                       QStringLiteral("Claire"),
                       QJsonObject{{"cash", 1}},
                       std::nullopt};
    run(printer_channel::printXTicket(x));

    const QList<QJsonObject> lines = journal();
    ASSERT_EQ(lines.size(), 5); // the terminal's report is not something the till printed
    EXPECT_EQ(lines[0], (QJsonObject{{"channel", "printer"},
                                     {"method", "print_ticket_data"},
                                     {"arguments", QJsonObject{{"ticket", "TICKET CLIENT"}}}}));
    EXPECT_EQ(lines[1][QStringLiteral("method")].toString(), QStringLiteral("print_qrcode"));
    EXPECT_EQ(lines[1][QStringLiteral("arguments")][QStringLiteral("qrCode")].toString(),
              QStringLiteral("https://kiosk/o1"));
    EXPECT_EQ(lines[2], (QJsonObject{{"channel", "display_manager"},
                                     {"method", "pdf_screen"},
                                     {"arguments", QJsonObject{{"bytes", "<2048 bytes>"}}}}));
    EXPECT_EQ(lines[3][QStringLiteral("channel")].toString(), QStringLiteral("cash_drawer"));
    const QJsonObject xArgs = lines[4][QStringLiteral("arguments")].toObject();
    EXPECT_TRUE(xArgs.contains("groupByMode"));
    EXPECT_FALSE(xArgs.contains("groupByProviders"));
    // Secrets never reach the records.
    EXPECT_EQ(simulator->calls("nepting", "reports")[0].arguments[QStringLiteral("token")].toString(),
              QStringLiteral("***"));
}

TEST_F(TerminalSimTest, TheCustomerDisplayIsResetToTheChosenScreen)
{
    configBox().put(QStringLiteral("pos_video_url"), QStringLiteral("https://cdn.example/intro.mp4"));
    struct Case
    {
        QJsonValue choice;
        QString method;
        QJsonObject arguments;
    } cases[] = {
        {QJsonValue(QJsonValue::Undefined), "first_screen", {}},
        {QString(), "first_screen", {}},
        {QStringLiteral("first_screen"), "first_screen", {}},
        {QStringLiteral("video_screen"), "video_screen", {{"url", "https://cdn.example/intro.mp4"}}},
        {QStringLiteral("black_screen"), "black_screen", {}},
        {QStringLiteral("carousel_screen"), "carousel_screen", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method.toStdString());
        simulator->clearCalls();
        if (c.choice.isUndefined())
            configBox().remove(QStringLiteral("second_display_choice"));
        else
            configBox().put(QStringLiteral("second_display_choice"), c.choice);
        run(DisplayManagerHelper::instance().initSecondScreen());
        ASSERT_TRUE(testenv::waitFor([&] { return simulator->calls("display_manager").size() == 1; }));
        const auto call = simulator->calls("display_manager")[0];
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.arguments.toObject(), c.arguments);
        EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), c.method);
    }
    EXPECT_EQ(journal().size(), 6);
}

TEST_F(TerminalSimTest, TheTerminalAnswersPaymentsAsConfigured)
{
    QList<QJsonObject> abandoned;
    QList<QJsonObject> refunds;
    QList<QJsonObject> closings;
    Subscription a =
        eventBus().subscribe<MethodChannelResponseTransaction>([&](const auto& e) { abandoned << e.result; });
    Subscription b =
        eventBus().subscribe<MethodChannelResponseTransactionRefund>([&](const auto& e) { refunds << e.result; });
    Subscription c =
        eventBus().subscribe<MethodChannelResponseClosingTransaction>([&](const auto& e) { closings << e.result; });
    const auto pay = [](const QString& id, bool refund = false) {
        NeptingTransactionArgs args;
        args.token = QStringLiteral("tok");
        args.merchantCode = QStringLiteral("7654321");
        args.merchantTransId = id;
        args.amountCents = 1250;
        args.isRefund = refund;
        return nepting_channel::transaction(args);
    };

    run(pay(QStringLiteral("pay_1")));
    ASSERT_TRUE(testenv::waitFor([] { return neptingBox().contains(QStringLiteral("last_transaction")); }));
    QJsonObject stored = neptingBox().get(QStringLiteral("last_transaction")).toObject();
    EXPECT_EQ(stored[QStringLiteral("GLOBAL_STATUS")].toString(), QStringLiteral("1"));
    EXPECT_EQ(stored[QStringLiteral("POS_FINAL_AMOUNT")].toString(), QStringLiteral("1250"));
    EXPECT_EQ(stored[QStringLiteral("MERCHANT_PRIVATE_DATA")].toString(), QStringLiteral("pay_1"));
    const auto sent = simulator->calls("nepting", "transaction")[0].arguments.toObject();
    EXPECT_EQ(sent, (QJsonObject{{"isProd", true},
                                 {"token", "***"},
                                 {"merchantCode", "7654321"},
                                 {"merchantTransId", "pay_1"},
                                 {"isCardPrint", false},
                                 {"isRefund", false},
                                 {"amount", "1250"}}));

    simulator->setOutcome(TerminalSimulator::Outcome::Refused);
    run(pay(QStringLiteral("pay_2")));
    ASSERT_TRUE(testenv::waitFor([] {
        return neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("MERCHANT_TRANS_ID")].toString()
               == u"pay_2";
    }));
    EXPECT_EQ(neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("GLOBAL_STATUS")].toString(),
              QStringLiteral("3"));

    simulator->setOutcome(TerminalSimulator::Outcome::Abandoned);
    run(pay(QStringLiteral("pay_3")));
    ASSERT_TRUE(testenv::waitFor([&] { return abandoned.size() == 1; }));
    EXPECT_EQ(ui.closedDialogs, 1);

    simulator->setOutcome(TerminalSimulator::Outcome::Approved);
    run(pay(QStringLiteral("refund_1"), true));
    run(nepting_channel::closeCardprintTransaction(
        {QStringLiteral("tok"), QStringLiteral("7654321"), QStringLiteral("res_1"), QStringLiteral("pay_4"), 3500}));
    ASSERT_TRUE(testenv::waitFor([&] { return refunds.size() == 1 && closings.size() == 1; }));
    EXPECT_EQ(refunds[0][QStringLiteral("MERCHANT_PRIVATE_DATA")].toString(), QStringLiteral("refund_1"));
    EXPECT_EQ(closings[0][QStringLiteral("POS_FINAL_AMOUNT")].toString(), QStringLiteral("3500"));
    EXPECT_EQ(closings[0][QStringLiteral("RESERVATION_ID")].toString(), QStringLiteral("res_1"));

    // No answer: the terminal keeps the payment to itself.
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    run(pay(QStringLiteral("pay_5")));
    testenv::processEvents();
    EXPECT_EQ(abandoned.size(), 1);
    EXPECT_NE(neptingBox().get(QStringLiteral("last_transaction"))[QStringLiteral("MERCHANT_TRANS_ID")].toString(),
              QStringLiteral("pay_5"));
}

TEST_F(TerminalSimTest, TheProgramInstallsATerminalOnlyForKnownModels)
{
    simulator.reset();
    const PlatformProfile before = platform().profile();
    EXPECT_FALSE(installTerminalSimulator(QStringLiteral("X990"), QString(), QString()));
    EXPECT_EQ(QCoreApplication::instance()->findChild<TerminalSimulator*>(), nullptr);

    PlatformProfile desktop = before;
    desktop.desktop = true;
    platform().setProfile(desktop);
    ASSERT_TRUE(installTerminalSimulator(QStringLiteral("A920"), QStringLiteral("A920SERIAL09"), QString()));
    auto* installed = QCoreApplication::instance()->findChild<TerminalSimulator*>();
    ASSERT_NE(installed, nullptr);
    EXPECT_FALSE(platform().isDesktop());
    EXPECT_EQ(platform().profile().brand, QStringLiteral("PAX"));
    EXPECT_EQ(run(system_channel::getInfos(system_channel::kSerialNumber)), QStringLiteral("A920SERIAL09"));
    // A day of calls: the program's simulator keeps only the latest ones.
    for (int i = 0; i < 250; ++i)
        run(system_channel::getInfos(system_channel::kModel));
    run(cash_drawer_channel::open());
    EXPECT_EQ(installed->calls().size(), 200);
    EXPECT_EQ(installed->calls().last().channel, QStringLiteral("cash_drawer"));
    delete installed;
    platform().setProfile(before);
}

TEST_F(TerminalServerTest, TheCashDrawerOpensThroughThePoolOrTheChannelAndIsRecorded)
{
    configBox().put(QStringLiteral("paymentStorageLocation"), QJsonObject{{"_id", "psl_main_register"}});
    const QString record = QStringLiteral("/pos/payment-storage/locations/psl_main_register/cash-drawer");
    struct Case
    {
        const char* name;
        bool pool;
        bool drawerOnPrinter;
        bool throughChannel;
    } cases[] = {
        {"pool printer with its drawer", true, true, false},
        {"pool printer, drawer on the till", true, false, true},
        {"built-in printer", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->postJson(QStringLiteral("/__test/reset"), QJsonObject());
        const QJsonValue login = backend->postJson(QStringLiteral("/api/v2/auth/token-pos"),
                                                   QJsonObject{{"username", "claire"}, {"code", "123456"}});
        accountBox().put(QStringLiteral("token"), login[QStringLiteral("token")].toString());
        simulator->clearCalls();
        if (c.pool) {
            poolPrinter(c.drawerOnPrinter);
        } else {
            configBox().put(QStringLiteral("printerInitType"), QStringLiteral("default"));
            devicesBox().put(QStringLiteral("current_device"), QJsonObject{});
        }

        run(openCashDrawer());
        ASSERT_TRUE(testenv::waitFor([&] { return !posts().isEmpty() && posts().last().first == record; }));
        testenv::processEvents();

        QStringList paths;
        for (const auto& post : posts())
            paths << post.first;
        const QStringList expected =
            c.throughChannel ? QStringList{record} : QStringList{"/pool-printers/PRN-ACCUEIL/cash-drawer", record};
        EXPECT_EQ(paths, expected);
        EXPECT_EQ(simulator->calls("cash_drawer", "open").size(), c.throughChannel ? 1 : 0);
    }
}

TEST_F(TerminalServerTest, ReceiptsOfAPoolPrinterGoToThePrinterPool)
{
    poolPrinter(true);
    configBox().put(QStringLiteral("posPaymentCustomerTicketEnabled"), true);
    configBox().put(QStringLiteral("posPaymentMerchantTicketEnabled"), true);
    run(simulator->sendNeptingCall(QStringLiteral("result_nepting_transaction"),
                                   QVariantMap{{"MERCHANT_TRANS_ID", "pay_1"},
                                               {"MERCHANT_PRIVATE_DATA", "pay_1"},
                                               {"HOLDER_TICKET", "HOLDER"},
                                               {"MERCHANT_TICKET", "MERCHANT"}}));
    ASSERT_TRUE(testenv::waitFor([&] { return posts().size() == 2 && PrintTaskQueue::instance().isIdle(); }));

    const auto sent = posts();
    EXPECT_EQ(sent[0].first, QStringLiteral("/pool-printers/PRN-ACCUEIL/print-receipt-ticket"));
    EXPECT_EQ(sent[0].second, QJsonValue(QJsonObject{{"ticket", "HOLDER"}}));
    EXPECT_EQ(sent[1].second, QJsonValue(QJsonObject{{"ticket", "MERCHANT"}}));
    // A pool printer is not asked for its status, and the terminal's printer stays idle.
    EXPECT_EQ(simulator->printerStatusRequests(), 0);
    EXPECT_TRUE(simulator->calls("printer", "print").isEmpty());
}
