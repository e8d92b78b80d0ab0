// What waits for the card terminal's answer across a start of the app, against the demo back-end and the
// simulated terminal of an E800: a refund sent to the card terminal, a card imprint closing and a card
// sale taken on the payment page are answered after the app started again through its real start (what
// the start does for the awaited answers, then the splash's loading, which empties the boxes), in this
// process and with the real program run again in between; what waited past its time is forgotten at the
// start, and the terminal's later answer with it. A result already applied and sent again after the
// start is recognised for a day; a clock set back before the start lengthens no wait.
#include "core/app_exit.h"
#include "core/channels/binary_messenger.h"
#include "core/channels/method_channel.h"
#include "core/clock.h"
#include "core/config/deployment_settings.h"
#include "core/inbound/inbound_handlers.h"
#include "core/inbound/nepting_handler.h"
#include "core/loader/splash_screen.h"
#include "core/loader/startup_hooks.h"
#include "core/money.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/card_print.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/refunds.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/find_dialog.h"
#include "support/open_dialogs.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/dialog_card_print.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_openers.h"
#include "ui/payment/register_dialogs.h"
#include "ui/shell/init_app.h"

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

#include <algorithm>
#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kSerial = QStringLiteral("E800SERIAL01");

// What the log says of a terminal's answer: a card sale's result, one sent again after it was applied,
// a refund's result no refund waits for, a closing's result no imprint waits for.
const QString kSaleAnswer = QStringLiteral("POS: Retour Nepting (result_nepting_transaction)");
const QString kDuplicateSale = QStringLiteral("POS: Retour Nepting en double");
const QString kRefundIgnored = QStringLiteral("POS: Résultat de remboursement ignoré");
const QString kClosingIgnored = QStringLiteral("POS: Résultat de clôture sans empreinte en attente");

// The payment page's card mode, which opens the card terminal.
const QJsonObject kCard{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}};

// One order with what the terminal was asked about it.
struct Requests
{
    QString orderId;
    QString refundId;    // a refund of 10.00 sent to the card terminal
    QJsonObject imprint; // a card imprint of 50.00, its closing at 35.00 sent to the terminal
    QString imprintId() const { return imprint["_id"].toString(); }
};

// An order of ten teas (30.00) and its card payment, sent to the terminal from the payment page.
struct CardSale
{
    QString orderId;
    QString paymentId;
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
        // The device's own terminal takes the card payments (the configuration outlives every start).
        configBox().put("MERCHANT_CODE", "7654321");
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

    // A start of the app, as the window's start and its splash page run it: what the start does for the
    // terminal's awaited answers and the payment dialogs, then the splash's loading; then claire logs in
    // and the terminal is logged in again.
    void startApp()
    {
        resumeAwaitedTerminalAnswers();
        registerDomainDialogs();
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
        // The ended process's dialogs went with it.
        for (QWidget* open : testenv::openDialogs())
            if (auto* dialog = qobject_cast<QDialog*>(open))
                dialog->reject();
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
        const RefundOutcome refund = testenv::run(refundPayment(record, refund_modes::terminal, shownOrderMoney()));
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

    // A card payment of what the order owes, validated on the payment page; the page is gone once the
    // terminal has taken it (the app ends, or the cashier finishes later).
    CardSale sendCardSale()
    {
        CardSale sale;
        simulator->clearCalls();
        const std::optional<QJsonValue> created = testenv::run(createOrder());
        sale.orderId = created ? (*created)["order"]["_id"].toString() : QString();
        EXPECT_FALSE(sale.orderId.isEmpty());
        const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
        EXPECT_TRUE(testenv::run(addLines(lines)));
        PaymentMode page({.paymentModeSelected = kCard});
        page.findChild<QPushButton*>("validateKey")->click();
        if (!testenv::waitFor(
                [&] { return !page.paymentId().isEmpty() && simulator->calls("nepting", "transaction").size() == 1; },
                10000)) {
            ADD_FAILURE() << "the card payment did not reach the terminal";
            return sale;
        }
        sale.paymentId = page.paymentId();
        const QJsonArray posted = paymentPosts(sale.orderId);
        if (posted.size() != 1) {
            ADD_FAILURE() << "posted " << posted.size() << " payments";
            return sale;
        }
        EXPECT_EQ(posted.last()["body"]["status"], "pending");
        EXPECT_EQ(posted.last()["body"]["amount"], "30.0");
        EXPECT_FALSE(posted.last()["body"].toObject().contains("sentAt")) << "the server gets the payment as before";
        EXPECT_EQ(simulator->calls("nepting", "transaction").at(0).arguments["amount"], "3000");
        clearJournal();
        return sale;
    }

    // The terminal's result of the card sale: paid, 30.00.
    void answerSale(const CardSale& sale)
    {
        testenv::run(simulator->sendNeptingCall("result_nepting_transaction",
                                                QVariantMap{{"MERCHANT_TRANS_ID", sale.paymentId},
                                                            {"MERCHANT_TRS_ID", sale.paymentId},
                                                            {"MERCHANT_PRIVATE_DATA", sale.paymentId},
                                                            {"GLOBAL_STATUS", "1"},
                                                            {"SCHEME", "VISA"},
                                                            {"POS_FINAL_AMOUNT", "3000"}}));
    }

    // The cashier opens the sale's order again and validates a card payment on its payment page: the
    // page offers the terminal's stored result first, and its update settles the sale, once, with
    // nothing new posted nor sent to the terminal.
    void settleOnThePaymentPage(const CardSale& sale)
    {
        ASSERT_TRUE(testenv::run(fetchOrder(sale.orderId)));
        simulator->clearCalls();
        clearJournal();
        PaymentMode page({.paymentModeSelected = kCard});
        page.findChild<QPushButton*>("validateKey")->click();
        QDialog* warning = nullptr;
        ASSERT_TRUE(testenv::waitFor([&] { return (warning = testenv::openDialog("gatewayWarningDialog")); }))
            << "the payment page did not offer the terminal's result";
        EXPECT_TRUE(warning->findChild<QLabel*>("warningAmount")->text().endsWith(formatCents(3000)))
            << warning->findChild<QLabel*>("warningAmount")->text().toStdString();
        warning->findChild<QPushButton*>("gatewayUpdate")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return updatesOf(sale.orderId, sale.paymentId).size() == 1; }, 10000))
            << "the terminal's result was not applied";
        const QJsonObject update = updatesOf(sale.orderId, sale.paymentId).at(0)["body"].toObject();
        EXPECT_EQ(update["status"], "captured");
        EXPECT_EQ(update["amount"], "30.0");
        EXPECT_EQ(update["metadata"]["MERCHANT_PRIVATE_DATA"], sale.paymentId);
        EXPECT_TRUE(testenv::waitFor([&] { return !testenv::openDialog("gatewayWarningDialog"); }));
        EXPECT_EQ(statusOnServer(sale.orderId, sale.paymentId), "captured");
        EXPECT_TRUE(paymentPosts(sale.orderId).isEmpty()) << "no new payment";
        EXPECT_TRUE(simulator->calls("nepting", "transaction").isEmpty()) << "the card is not charged again";
        EXPECT_FALSE(hasStoredTerminalResult());
        EXPECT_FALSE(neptingBox().contains("last_transaction_data"));

        // The terminal sends its result again: it is neither offered nor applied again.
        const int duplicates = logged(kDuplicateSale, sale.paymentId);
        answerSale(sale);
        ASSERT_TRUE(testenv::waitFor([&] { return logged(kDuplicateSale, sale.paymentId) == duplicates + 1; }));
        EXPECT_FALSE(neptingBox().contains("last_transaction"));
        EXPECT_EQ(updatesOf(sale.orderId, sale.paymentId).size(), 1);
    }

    QJsonArray paymentPosts(const QString& orderId)
    {
        return requests(api("/orders/" + orderId + "/payment-json"), "POST");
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

    // Entries of the operation log with `message` (and `id` among their metadata's values, when given):
    // how the app says what it made of a terminal's answer.
    static int logged(const QString& message, const QString& id = {})
    {
        int count = 0;
        for (const QJsonValue& entry : logBox().values()) {
            if (entry["message"].toString() != message)
                continue;
            const QJsonObject metadata = entry["metadata"].toObject();
            if (id.isEmpty()
                || std::any_of(metadata.begin(), metadata.end(), [&](const QJsonValue& v) { return v == id; }))
                ++count;
        }
        return count;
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
    const int refunds = logged(kRefundIgnored, sent.refundId);
    const int closings = logged(kClosingIgnored);
    answer(sent);
    ASSERT_TRUE(testenv::waitFor([&] {
        return logged(kRefundIgnored, sent.refundId) == refunds + 1 && logged(kClosingIgnored) == closings + 1;
    }));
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

        const int refunds = logged(kRefundIgnored, sent.refundId);
        const int closings = logged(kClosingIgnored);
        answer(sent);
        if (c.refundKept && c.closingKept) {
            expectBothRecorded(sent);
            continue;
        }
        // What was forgotten is said so in the log; a refund kept is recorded.
        ASSERT_TRUE(testenv::waitFor([&] {
            return updatesOf(sent.orderId, sent.refundId).size() == int(c.refundKept)
                   && logged(kRefundIgnored, sent.refundId) == refunds + int(!c.refundKept)
                   && logged(kClosingIgnored) == closings + 1;
        }));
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

// A card sale sent from the payment page, then the app starts again: whether the terminal's result came
// just before the start (not yet applied) or comes after it, the start leaves the sale's request and
// result, and the payment page settles the sale once.
TEST_F(TerminalAnswersAcrossAStartTest, ACardSaleAnsweredAroundTheStartIsSettledOnThePaymentPage)
{
    startApp();
    for (const bool answeredBefore : {true, false}) {
        SCOPED_TRACE(answeredBefore ? "answered just before the start" : "answered after the start");
        const CardSale sale = sendCardSale();
        ASSERT_FALSE(HasFailure());
        if (answeredBefore)
            answerSale(sale);

        restartApp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(orderBox().isEmpty()) << "the start empties the boxes";
        EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], sale.paymentId);
        EXPECT_EQ(neptingBox().get("last_transaction").isObject(), answeredBefore);
        EXPECT_FALSE(isSettledTerminalResult(QJsonObject{{"MERCHANT_PRIVATE_DATA", sale.paymentId},
                                                         {"GLOBAL_STATUS", "1"},
                                                         {"POS_FINAL_AMOUNT", "3000"}}))
            << "the sale's result is not applied yet";
        if (!answeredBefore)
            answerSale(sale);
        ASSERT_TRUE(testenv::waitFor([] { return hasStoredTerminalResult(); }));
        EXPECT_TRUE(updatesOf(sale.orderId, sale.paymentId).isEmpty()) << "applied only when the cashier says";
        settleOnThePaymentPage(sale);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A card sale is forgotten at the start once the terminal can no longer answer it, ten minutes after it
// was sent: its payment stays pending and the terminal's later result is offered nowhere. Until then it
// waits, and a sale whose result came before the start waits for the payment page however long ago.
TEST_F(TerminalAnswersAcrossAStartTest, AtTheStartACardSaleUnansweredPastItsTimeIsForgotten)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds after; // from the sale to the start
        bool answeredBefore;
        bool kept;
    };
    const Case cases[] = {
        {"a minute after", 1min, false, true},
        {"just within its time", kCardSaleAnswerLimit - 3s, false, true},
        {"past its time", kCardSaleAnswerLimit + 1s, false, false},
        {"answered before the start, past its time", kCardSaleAnswerLimit + 1h, true, true},
    };
    startApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CardSale sale = sendCardSale();
        ASSERT_FALSE(HasFailure());
        if (c.answeredBefore)
            answerSale(sale);
        store.clock().advance(c.after);
        restartApp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"] == sale.paymentId, c.kept);
        if (c.kept) {
            if (!c.answeredBefore)
                answerSale(sale);
            settleOnThePaymentPage(sale);
            ASSERT_FALSE(HasFatalFailure());
            continue;
        }
        const int answers = logged(kSaleAnswer, sale.paymentId);
        answerSale(sale);
        ASSERT_TRUE(testenv::waitFor([&] { return logged(kSaleAnswer, sale.paymentId) == answers + 1; }));
        EXPECT_FALSE(hasStoredTerminalResult()) << "nothing offers a result no sale waits for";
        EXPECT_TRUE(updatesOf(sale.orderId, sale.paymentId).isEmpty());
        EXPECT_EQ(statusOnServer(sale.orderId, sale.paymentId), "pending");
        // That result is gone at the next start, as it was before.
        restartApp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(neptingBox().contains("last_transaction"));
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
// its start leaves the three requests, which are answered once this process has the store again.
TEST_F(TerminalAnswersAcrossAStartTest, TheRealProgramStartedInBetweenLeavesTheRequestsWaiting)
{
    const QString program = testenv::binaryDir() + QStringLiteral("/host/pos");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    // The program runs on the machine's clock: the requests are sent at the machine's now.
    store.clock().setNow(QDateTime::currentDateTime());
    resetBackend();
    startApp();
    const Requests sent = sendRequests();
    const CardSale sale = sendCardSale();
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
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], sale.paymentId);

    startApp();
    ASSERT_FALSE(HasFatalFailure());
    clearJournal();
    answer(sent);
    expectBothRecorded(sent);
    answerSale(sale);
    settleOnThePaymentPage(sale);
}

// A card sale's result applied before a start and sent again by the terminal after it: while the start
// keeps it in the list of applied results it is recognised (neither stored, printed nor offered to the
// next sale); once that entry is older than its limit, the start forgets it.
TEST_F(TerminalAnswersAcrossAStartTest, AnAppliedResultSentAgainAfterTheStartIsRecognisedWithinItsLimit)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds after; // from the applying to the start
        bool recognised;
    };
    const Case cases[] = {
        {"a minute after", 1min, true},
        {"just within its limit", kSettledResultKept - 1min, true},
        {"past its limit", kSettledResultKept + 1s, false},
    };
    startApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CardSale sale = sendCardSale();
        ASSERT_FALSE(HasFailure());
        answerSale(sale);
        settleOnThePaymentPage(sale);
        ASSERT_FALSE(HasFatalFailure());
        store.clock().advance(c.after);
        restartApp();
        ASSERT_FALSE(HasFatalFailure());

        clearJournal();
        answerSale(sale);
        // Stored, the result would wait for the next sale's request, whose warning offers it.
        EXPECT_EQ(neptingBox().contains("last_transaction"), !c.recognised);
        if (c.recognised)
            continue;
        // The result as it was before the list outlived the start: stored for the warning dialog. The
        // next start drops a result no sale waits for.
        restartApp();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(neptingBox().contains("last_transaction"));
    }
}

// The clock is set back an hour between the requests and the start: what waits counts from the start,
// with at most its limit left, so the closing's dialog frees its keys once that limit has run, and the
// refund and the card sale are forgotten at a start past their own limit, not an hour later.
TEST_F(TerminalAnswersAcrossAStartTest, AClockSetBackBeforeTheStartLengthensNoWait)
{
    startApp();
    const Requests sent = sendRequests();
    const CardSale sale = sendCardSale();
    ASSERT_FALSE(HasFailure());
    store.clock().setNow(store.clock().now().addSecs(-3600));
    restartApp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(refund_recorder::waiting(), QStringList{sent.refundId});
    EXPECT_TRUE(CardPrintRecorder::instance().waiting(sent.imprintId()));
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], sale.paymentId);

    large::DialogCardPrint dialog(sent.imprint, {});
    dialog.show();
    auto* cancel = dialog.findChild<QPushButton*>("cardPrintCancel");
    EXPECT_FALSE(cancel->isEnabled());
    // The start took the splash's hand-over pause of the closing's time.
    store.clock().advance(kCardPrintTimeLimit - kHandOverDelay - 1ms);
    EXPECT_FALSE(cancel->isEnabled());
    store.clock().advance(1ms);
    EXPECT_TRUE(cancel->isEnabled()) << "the closing's keys are held no longer than its limit";
    EXPECT_FALSE(CardPrintRecorder::instance().waiting(sent.imprintId()));

    store.clock().advance(std::max(kRefundAnswerLimit, kCardSaleAnswerLimit) - kCardPrintTimeLimit);
    restartApp();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(refund_recorder::waiting().isEmpty());
    EXPECT_FALSE(closingKept(sent.imprintId()));
    EXPECT_FALSE(neptingBox().contains("last_transaction_data"));
}

// The app ends while the E800's terminal has a card sale (on the payment page) and a card refund, and
// starts again: nothing follows either any more, so the payment page shows both as to check with how
// to settle them, the order screen says so, and a charge beside the sale is refused with those words.
// Until then, while the page's attempt and the refund recorder follow them, the words are those of a
// payment waiting for its terminal. The terminal's later result still settles the sale.
TEST_F(TerminalAnswersAcrossAStartTest, ACardSaleAndARefundTheEndOfTheAppLeftPendingAreToCheck)
{
    startApp();
    const Requests sent = sendRequests();
    ASSERT_FALSE(HasFailure());
    simulator->clearCalls();
    CardSale sale;
    const std::optional<QJsonValue> created = testenv::run(createOrder());
    sale.orderId = created ? (*created)["order"]["_id"].toString() : QString();
    const QJsonArray lines{QJsonObject{{"product", "prd_tea"}, {"price", "prc_tea"}, {"quantity", 10}}};
    ASSERT_TRUE(testenv::run(addLines(lines)));
    auto page = std::make_unique<PaymentMode>(PaymentModeOptions{.paymentModeSelected = kCard});
    page->findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor(
        [&] { return !page->paymentId().isEmpty() && simulator->calls("nepting", "transaction").size() == 1; }, 10000))
        << "the card payment did not reach the terminal";
    sale.paymentId = page->paymentId();

    // What the payment page shows of a payment of the order, and what a charge of 10.00 is told.
    const auto status = [](const QString& paymentId) {
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["_id"] == paymentId)
                return displayedPaymentStatus(p.toObject());
        return QString();
    };
    const auto notice = [] { return OrderPaymentPageModel(Layout::Large).refundWaitingNotice(); };
    // What the refund dialog of the order's card payment says of the refund under way.
    const auto refundNotice = [] {
        QJsonObject card;
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["status"] == "captured" && p["balance"] == "credit")
                card = p.toObject();
        QCoro::Task<bool> opened = openPaymentRefundDialog(card);
        auto* dialog = openDialog<DialogPaymentRefundBase>("dialogPaymentRefund");
        if (!dialog) {
            ADD_FAILURE() << "the refund dialog did not open";
            return QString();
        }
        auto* label = dialog->findChild<QLabel*>("refundWaitingNotice");
        const QString text = label && label->isVisibleTo(dialog) ? label->text() : QString();
        dialog->reject();
        testenv::run(std::move(opened));
        return text;
    };
    const auto refusal = [&](const QString& orderId) {
        ui.banners.clear();
        EXPECT_FALSE(testenv::run(orderMoneyBeforeCharging(shownOrderMoney(), 1000)));
        const QString charged = ui.banners.isEmpty() ? QString() : ui.banners.last().text;
        ui.banners.clear();
        EXPECT_FALSE(testenv::run(restToChargeAtTap(orderId, "Card")));
        EXPECT_EQ(ui.banners.isEmpty() ? QString() : ui.banners.last().text, charged) << "the card tile says the same";
        return charged;
    };

    ASSERT_TRUE(testenv::run(fetchOrder(sale.orderId)));
    EXPECT_EQ(status(sale.paymentId), "pending");
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(paymentsToCheckWord(), "");
    EXPECT_EQ(refusal(sale.orderId), pendingCardReason(3000));
    ASSERT_TRUE(testenv::run(fetchOrder(sent.orderId)));
    EXPECT_EQ(status(sent.refundId), "pending");
    EXPECT_EQ(notice(), refundWaitingText(1000));
    EXPECT_EQ(refundNotice(), refundWaitingText(1000));

    restartApp();
    ASSERT_FALSE(HasFatalFailure());
    // The ended process's page and attempt are gone with it.
    page.reset();

    ASSERT_TRUE(testenv::run(fetchOrder(sale.orderId)));
    EXPECT_EQ(status(sale.paymentId), "to_check");
    EXPECT_EQ(notice(), cardPaymentsToCheckText(3000));
    EXPECT_TRUE(paymentsToCheckWord().contains(formatCents(3000))) << paymentsToCheckWord().toStdString();
    EXPECT_EQ(refusal(sale.orderId), cardPaymentsToCheckReason(3000));
    EXPECT_NE(cardPaymentsToCheckReason(3000), pendingCardReason(3000));
    ASSERT_TRUE(testenv::run(fetchOrder(sent.orderId)));
    EXPECT_EQ(status(sent.refundId), "to_check");
    EXPECT_EQ(notice(), refundsToCheckText(1000));
    EXPECT_EQ(refundNotice(), refundsToCheckText(1000));
    EXPECT_TRUE(paymentsToCheckWord().contains(formatCents(1000))) << paymentsToCheckWord().toStdString();

    // The terminal's result, come after the start, is offered on the payment page and settles the sale.
    answerSale(sale);
    ASSERT_TRUE(testenv::waitFor([] { return hasStoredTerminalResult(); }));
    settleOnThePaymentPage(sale);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(status(sale.paymentId), "captured");
    EXPECT_EQ(paymentsToCheckWord(), "");
}
