// What waits for the card terminal's answer across a start of the app, against the demo back-end and the
// simulated terminal of an E800: a refund sent to the card terminal and a card imprint closing are
// answered after the app started again through its real start (the recorders installed, then the
// splash's loading, which empties the boxes), in this process and with the real program run again in
// between; what waited past its time is forgotten at the start, and the terminal's later answer with it.
#include "core/app_exit.h"
#include "core/channels/binary_messenger.h"
#include "core/channels/method_channel.h"
#include "core/clock.h"
#include "core/config/deployment_settings.h"
#include "core/inbound/inbound_handlers.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_print.h"
#include "domain/payment/refunds.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/dialog_card_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kSerial = QStringLiteral("E800SERIAL01");

// One order with what the terminal was asked about it.
struct Requests
{
    QString orderId;
    QString refundId;    // a refund of 10.00 sent to the card terminal
    QJsonObject imprint; // a card imprint of 50.00, its closing at 35.00 sent to the terminal
    QString imprintId() const { return imprint["_id"].toString(); }
};

class TerminalAnswersAcrossAStartTest : public ProvisionedBackendFixture
{
protected:
    void SetUp() override
    {
        ProvisionedBackendFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The pauses are looked at: the clock moves only when the test says.
        store.clock().setRunAtOnce(false);
        deployment = DeploymentSettings::current();
        // An E800: its store and its configuration file are in the documents folder itself.
        testenv::setDesktop(false);
        store.restart();
        provision(kSerial);
        TerminalSimulatorOptions options;
        options.model = QStringLiteral("E800");
        options.serial = kSerial;
        simulator = std::make_unique<TerminalSimulator>(options);
        simulator->install();
        // The terminal takes the requests; its answers come when the test gives them.
        simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    }

    void TearDown() override
    {
        simulator.reset();
        for (const QString& channel : {channels::kFlutterNepting, channels::kFlutterHardware})
            binaryMessenger().setMessageHandler(channel, {});
        ProvisionedBackendFixture::TearDown();
    }

    // A start of the app, as the window's start and its splash page run it: the recorders of the
    // terminal's answers start, then the splash's loading; then claire logs in and the terminal is
    // logged in again.
    void startApp()
    {
        installCardPrintRecorder();
        refund_recorder::install();
        startupHooks().registerChannelHandlers = registerInboundChannelHandlers;
        QCoro::Task<splash_screen::LoadResult> loading = splash_screen::loadData();
        // The splash hands over two seconds after its last step.
        ASSERT_TRUE(testenv::waitFor([&] { return store.clock().pending().contains(kHandOverDelay); }, 30000))
            << "the splash's loading did not reach its end";
        store.clock().advance(kHandOverDelay);
        ASSERT_EQ(testenv::run(std::move(loading)), splash_screen::LoadResult::Done);
        ASSERT_FALSE(logInAs(QStringLiteral("claire"), QStringLiteral("123456")).isEmpty());
        neptingBox().put(QStringLiteral("token"), QStringLiteral("nepting-token"));
    }

    // What the ended process held in memory is gone; the sandbox's stand-ins are put back.
    void forgetTheProcess()
    {
        store.clock().dropTimers();
        resetSeams();
        appclock::setClock(&store.clock());
        setUiServices(&ui);
        setQuitHandler([](int code) { ADD_FAILURE() << "the app quit with code " << code; });
        DeploymentSettings::setForTests(deployment);
    }

    // The app ends and starts again over the same store.
    void restartApp()
    {
        store.restart();
        forgetTheProcess();
        startApp();
    }

    // An order of ten teas (30.00) paid by card, a 10.00 refund of that payment sent to the card
    // terminal, and a card imprint of 50.00 whose closing at 35.00 is sent to the terminal.
    Requests sendRequests()
    {
        Requests sent;
        simulator->clearCalls();
        // The card terminal takes the refund: the device record names no server-side terminal.
        QJsonObject device = devicesBox().get("current_device").toObject();
        device.remove("terminal");
        devicesBox().put("current_device", device);
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        sent.orderId = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(sent.orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        QJsonObject card{{"mode", "credit-card"}, {"amount", "30.0"}, {"status", "captured"}, {"balance", "credit"}};
        const std::optional<QJsonValue> paid = testenv::run(addPaymentToOrder(card, false));
        EXPECT_TRUE(paid && (*paid)["success"].toBool());
        QJsonObject imprint{{"mode", "credit-card"},
                            {"amount", "50.0"},
                            {"status", "charged"},
                            {"is_cardprint", true},
                            {"metadata", QJsonObject{{"RESERVATION_ID", "RES-" + sent.orderId},
                                                     {"MERCHANT_TRS_ID", "trs-" + sent.orderId}}}};
        const std::optional<QJsonValue> reserved = testenv::run(addPaymentToOrder(imprint, false));
        EXPECT_TRUE(reserved && (*reserved)["success"].toBool());
        sent.imprint = reserved ? (*reserved)["payment"].toObject() : QJsonObject();

        const QJsonObject record = buildRefundRecord({.amount = "1000",
                                                      .paymentMode = "credit-card",
                                                      .originPayment = (*paid)["payment"]["_id"].toString(),
                                                      .refundMode = refund_modes::terminal});
        const RefundOutcome refund = testenv::run(refundPayment(record, refund_modes::terminal));
        EXPECT_TRUE(refund.recorded);
        EXPECT_EQ(refund.road, RefundRoad::CardTerminal);
        sent.refundId = refund.paymentId;
        EXPECT_EQ(testenv::run(CardPrintRecorder::instance().sendClosing(sent.imprint, 3500, Layout::Large)),
                  CardPrintRecorder::SendOutcome::Sent);
        EXPECT_EQ(simulator->calls("nepting", "transaction").size(), 1);
        EXPECT_EQ(simulator->calls("nepting", "close_cardprint_transaction").size(), 1);
        simulator->clearCalls();
        clearJournal();
        return sent;
    }

    // The terminal's answers, through its inbound channel: the refund made, the imprint settled.
    void answer(const Requests& sent)
    {
        testenv::run(simulator->sendNeptingCall("result_nepting_transaction_refund",
                                                QVariantMap{{"POS_FINAL_AMOUNT", "1000"},
                                                            {"MERCHANT_PRIVATE_DATA", sent.refundId},
                                                            {"MERCHANT_TRANS_ID", sent.refundId},
                                                            {"GLOBAL_STATUS", "1"}}));
        testenv::run(simulator->sendNeptingCall("result_nepting_closing_transaction",
                                                QVariantMap{{"RESERVATION_ID", "RES-" + sent.orderId},
                                                            {"MERCHANT_TRANS_ID", "trs-" + sent.orderId},
                                                            {"GLOBAL_STATUS", "1"},
                                                            {"POS_FINAL_AMOUNT", "3500"}}));
    }

    QJsonArray updatesOf(const QString& orderId, const QString& paymentId)
    {
        return requests(api("/orders/" + orderId + "/payments/" + paymentId), "POST");
    }

    // The payment's status on the server.
    QString statusOnServer(const QString& orderId, const QString& paymentId)
    {
        EXPECT_TRUE(testenv::run(fetchOrder(orderId)));
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["_id"] == paymentId)
                return p["status"].toString();
        return {};
    }

    static bool closingKept(const QString& paymentId)
    {
        for (const QJsonValue& closing : neptingBox().get("cardprintClosings").toArray())
            if (closing["paymentId"] == paymentId)
                return true;
        return false;
    }

    // Both answers are recorded on their order, the refund and the imprint captured, and nothing
    // waits any more.
    void expectBothRecorded(const Requests& sent)
    {
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                return updatesOf(sent.orderId, sent.refundId).size() == 1
                       && updatesOf(sent.orderId, sent.imprintId()).size() == 1;
            },
            10000))
            << "an answer given after the start was not recorded";
        const QJsonObject refund = updatesOf(sent.orderId, sent.refundId).at(0)["body"].toObject();
        EXPECT_EQ(refund["status"], "captured");
        EXPECT_EQ(refund["amount"], "10.0");
        EXPECT_EQ(refund["balance"], "debit");
        const QJsonObject closing = updatesOf(sent.orderId, sent.imprintId()).at(0)["body"].toObject();
        EXPECT_EQ(closing["status"], "captured");
        EXPECT_EQ(closing["amount"], "35.0");
        EXPECT_EQ(statusOnServer(sent.orderId, sent.refundId), "captured");
        EXPECT_EQ(statusOnServer(sent.orderId, sent.imprintId()), "captured");
        EXPECT_TRUE(refund_recorder::waiting().isEmpty());
        EXPECT_FALSE(closingKept(sent.imprintId()));
    }

    RecordingUiServices ui;
    DeploymentSettings deployment;
    std::unique_ptr<TerminalSimulator> simulator;
};

} // namespace

// The app starts again between the requests and the terminal's answers: the start leaves both
// requests waiting (the imprint's dialog still waits), and both answers land on their payments once.
TEST_F(TerminalAnswersAcrossAStartTest, ARefundAndAnImprintClosingAnsweredAfterTheStartAreRecorded)
{
    startApp();
    const Requests sent = sendRequests();
    ASSERT_FALSE(HasFailure());

    restartApp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(orderBox().isEmpty()) << "the start empties the boxes";
    EXPECT_EQ(refund_recorder::waiting(), QStringList{sent.refundId});
    EXPECT_TRUE(CardPrintRecorder::instance().waiting(sent.imprintId()));
    large::DialogCardPrint dialog(sent.imprint, {});
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cardPrintCancel")->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLabel*>("cardPrintWaiting")->isVisible());

    answer(sent);
    expectBothRecorded(sent);
    EXPECT_TRUE(testenv::waitFor([&] { return !dialog.isVisible(); }));

    // The same answers again find nothing waiting.
    clearJournal();
    answer(sent);
    QTest::qWait(200);
    EXPECT_TRUE(updatesOf(sent.orderId, sent.refundId).isEmpty());
    EXPECT_TRUE(updatesOf(sent.orderId, sent.imprintId()).isEmpty());
}

// A request is forgotten at the start once the terminal can no longer answer it: a closing two
// minutes after it was sent (it may then be sent again), a refund ten minutes after. Until then it
// waits; a closing's dialog frees its keys when its time runs out, and its answer still lands.
TEST_F(TerminalAnswersAcrossAStartTest, AtTheStartWhatWaitedPastItsTimeIsForgotten)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds after; // from the requests to the start
        bool refundKept;
        bool closingKept;
    };
    const Case cases[] = {
        {"a minute after", 1min, true, true},
        {"just within the closing's time", kCardPrintTimeLimit - 5s, true, true},
        {"past the closing's time", kCardPrintTimeLimit + 1s, true, false},
        {"just within the refund's time", kRefundAnswerLimit - 3s, true, false},
        {"past the refund's time", kRefundAnswerLimit + 1s, false, false},
    };
    startApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Requests sent = sendRequests();
        ASSERT_FALSE(HasFailure());
        store.clock().advance(c.after);
        restartApp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(refund_recorder::waiting().contains(sent.refundId), c.refundKept);
        EXPECT_EQ(closingKept(sent.imprintId()), c.closingKept);
        EXPECT_EQ(CardPrintRecorder::instance().waiting(sent.imprintId()), c.closingKept);
        if (c.closingKept) {
            // The dialog opened after the start waits, and frees its keys when the time runs out.
            large::DialogCardPrint dialog(sent.imprint, {});
            dialog.show();
            auto* cancel = dialog.findChild<QPushButton*>("cardPrintCancel");
            EXPECT_FALSE(cancel->isEnabled());
            // The start took the splash's hand-over pause of that time.
            const auto left = kCardPrintTimeLimit - c.after - kHandOverDelay;
            store.clock().advance(left - 1ms);
            EXPECT_FALSE(cancel->isEnabled());
            store.clock().advance(1ms);
            EXPECT_TRUE(cancel->isEnabled());
        }

        answer(sent);
        if (c.refundKept && c.closingKept) {
            expectBothRecorded(sent);
            continue;
        }
        ASSERT_TRUE(
            testenv::waitFor([&] { return updatesOf(sent.orderId, sent.refundId).size() == int(c.refundKept); }));
        QTest::qWait(200);
        EXPECT_EQ(updatesOf(sent.orderId, sent.refundId).size(), int(c.refundKept));
        EXPECT_TRUE(updatesOf(sent.orderId, sent.imprintId()).isEmpty()) << "a forgotten closing records no answer";
        EXPECT_EQ(statusOnServer(sent.orderId, sent.imprintId()), "charged");
        if (!c.refundKept) {
            EXPECT_EQ(statusOnServer(sent.orderId, sent.refundId), "pending")
                << "a refund the terminal may have made keeps holding back what may be refunded";
        }
        EXPECT_TRUE(refund_recorder::waiting().isEmpty());
        // A forgotten closing may be sent again.
        simulator->clearCalls();
        EXPECT_EQ(testenv::run(CardPrintRecorder::instance().sendClosing(sent.imprint, 0, Layout::Large)),
                  CardPrintRecorder::SendOutcome::Sent);
        EXPECT_EQ(simulator->calls("nepting", "close_cardprint_transaction").size(), 1);
    }
}

// A closing whose answer came but whose update the server refused keeps that answer across the start,
// however long ago: it is the imprint's settlement, recorded by the dialog's retry.
TEST_F(TerminalAnswersAcrossAStartTest, AnAnswerTheServerRefusedBeforeTheStartIsRecordedOnRetry)
{
    startApp();
    const Requests sent = sendRequests();
    ASSERT_FALSE(HasFailure());
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + sent.orderId + "/payments/" + sent.imprintId()),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Paiement verrouillé"}}});
    answer(sent);
    ASSERT_TRUE(testenv::waitFor([&] { return CardPrintRecorder::instance().hasUnrecordedResult(sent.imprintId()); }));
    ASSERT_TRUE(testenv::waitFor([&] { return refund_recorder::waiting().isEmpty(); }));

    store.clock().advance(kRefundAnswerLimit + 1h);
    restartApp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(CardPrintRecorder::instance().hasUnrecordedResult(sent.imprintId()));
    clearJournal();
    large::DialogCardPrint dialog(sent.imprint, {});
    dialog.show();
    auto* retry = dialog.findChild<QPushButton*>("cardPrintRetry");
    ASSERT_TRUE(retry->isVisible());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cardPrintCancel")->isEnabled()) << "nothing is sent again";
    retry->click();
    ASSERT_TRUE(testenv::waitFor([&] { return updatesOf(sent.orderId, sent.imprintId()).size() == 1; }, 10000));
    EXPECT_EQ(updatesOf(sent.orderId, sent.imprintId()).at(0)["body"]["amount"], "35.0");
    EXPECT_TRUE(testenv::waitFor([&] { return !closingKept(sent.imprintId()); }));
    EXPECT_EQ(statusOnServer(sent.orderId, sent.imprintId()), "captured");
    EXPECT_TRUE(simulator->calls("nepting", "close_cardprint_transaction").isEmpty());
}

// The real program, `pos --device E800`, starts over the store between the requests and the answers:
// its start leaves both requests, which are answered once this process has the store again.
TEST_F(TerminalAnswersAcrossAStartTest, TheRealProgramStartedInBetweenLeavesBothRequestsWaiting)
{
    const QString program = testenv::binaryDir() + QStringLiteral("/host/pos");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // The program runs on the machine's clock: the requests are sent at the machine's now.
    store.clock().setNow(QDateTime::currentDateTime());
    resetBackend();
    startApp();
    const Requests sent = sendRequests();
    ASSERT_FALSE(HasFailure());

    // The store is the program's while it runs.
    store.close();
    QTemporaryDir settingsDir;
    ASSERT_TRUE(settingsDir.isValid());
    const QString base = backend().baseUrl();
    const QJsonObject settings{{"config_key_piece", QString::fromLatin1(kKeyPiece)},
                               {"provisioning_url", base},
                               {"realtime_url", base},
                               {"kiosk_domain", base},
                               {"download_url", base},
                               {"image_host", base},
                               {"ping_url", base + "/api/v2/ping"}};
    QFile settingsFile(settingsDir.filePath("deployment.json"));
    ASSERT_TRUE(settingsFile.open(QIODevice::WriteOnly));
    settingsFile.write(QJsonDocument(settings).toJson());
    settingsFile.close();

    QProcess pos;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("POS_DOCUMENTS_DIR", store.documents());
    environment.insert("POS_DEPLOYMENT_SETTINGS", settingsFile.fileName());
    environment.insert("POS_SIM_OUTCOME", "none");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    pos.setProcessEnvironment(environment);
    pos.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    pos.start(program, {"--device", "E800", "--serial", kSerial});
    ASSERT_TRUE(pos.waitForStarted(10000));
    // Its start has loaded the device's data once the last list of the splash's loading is asked for.
    const bool started = testenv::waitFor(
        [&] { return !requests(api("/pos/coupons/listing")).isEmpty() || pos.state() == QProcess::NotRunning; }, 60000);
    QTest::qWait(500);
    pos.terminate();
    if (!pos.waitForFinished(10000)) {
        pos.kill();
        pos.waitForFinished(10000);
    }
    ASSERT_TRUE(started && !requests(api("/pos/coupons/listing")).isEmpty())
        << "the program's start did not load the device's data: " << paths(journal(), true).join(", ").toStdString();

    store.open();
    forgetTheProcess();
    EXPECT_TRUE(orderBox().isEmpty()) << "the program's start emptied the boxes";
    EXPECT_EQ(refund_recorder::waiting(), QStringList{sent.refundId});
    EXPECT_TRUE(closingKept(sent.imprintId()));

    startApp();
    ASSERT_FALSE(HasFatalFailure());
    clearJournal();
    answer(sent);
    expectBothRecorded(sent);
}
