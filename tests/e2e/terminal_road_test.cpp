// A card payment through the payment-mode panel on a terminal, against the demo back-end and the
// terminal simulator: what the server receives (the pending payment, its one update), what the
// terminal is asked (one transaction per payment), what prints, what stays in the nepting box; the
// results the terminal may send (refused, card imprint, holiday vouchers, not final, twice, another
// payment's), the silent terminal with its time limit, a failing channel, the on-demand login of a
// tablet, the server terminal, and the cashback.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/print_queue.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_payments.h"
#include "domain/order/order_requests.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/backend_fixture.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/open_dialogs.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/common/super_dialog.h"
#include "ui/payment/payment_mode_panel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}};
const QJsonObject kHolidayVouchers{{"_id", "pm_ancv"},
                                   {"reference", "ancv"},
                                   {"name", "Chèques-Vacances"},
                                   {"color", "#0EA5E9"},
                                   {"pos_payment_gateway_opening", true}};

template <typename T>
T* findOpen(const QString& name)
{
    return testenv::openDialog<T>(name);
}

class TerminalRoadTest : public SimulatedTerminalFixture
{
protected:
    void SetUp() override
    {
        SimulatedTerminalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        testenv::setDesktop(false);
        testenv::setDeviceModel("E800");
        configBox().put("MERCHANT_CODE", "7654321");
        configBox().put("posPaymentCustomerTicketEnabled", true);
        configBox().put("posPaymentMerchantTicketEnabled", false);
        configBox().put("paymentStorageLocation", QJsonObject{{"_id", "psl_main_register"}});
        neptingBox().put("token", "sim-token-E800");
        startSimulator("E800");
        createTeaOrder();
    }

    // The receipts printed through the printer channel that contain `text`.
    int printed(const QString& key, const QString& text) const
    {
        int count = 0;
        for (const auto& call : simulator->calls("printer", "print"))
            count += call.arguments[key].toString().contains(text);
        return count;
    }
    // Polls as the panel's clock would: `times` periods of two seconds.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            store.clock().advance(2s);
            testenv::processEvents();
        }
    }
    // Validates `keys` on a card panel and waits for the pending payment and its transaction.
    QString startCardPayment(PaymentMode& panel, const QString& keys = {})
    {
        if (!keys.isEmpty())
            press(&panel, keys);
        const int before = int(posts().size());
        panel.findChild<QPushButton*>("validateKey")->click();
        if (!testenv::waitFor([&] { return posts().size() > before && !panel.paymentId().isEmpty(); }, 10000))
            return {};
        return panel.paymentId();
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
};

} // namespace

TEST_F(TerminalRoadTest, ACardPaymentGoesThroughTheTerminalOnceAndIsReconciled)
{
    QList<QJsonObject> paid;
    PaymentMode panel({.paymentModeSelected = kCard, .onPaid = [&paid](QJsonObject p) { paid << p; }});
    const QString paymentId = startCardPayment(panel);
    ASSERT_FALSE(paymentId.isEmpty());
    const QJsonObject pending = posts()[0]["body"].toObject();
    EXPECT_EQ(pending["amount"], "30.0");
    EXPECT_EQ(pending["status"], "pending");
    EXPECT_EQ(pending["provider"], "nepting");
    EXPECT_EQ(pending["is_cardprint"], false);
    ASSERT_TRUE(testenv::waitFor([&] { return neptingBox().get("last_transaction").isObject(); }));
    ASSERT_EQ(transactions().size(), 1);
    EXPECT_EQ(transactions()[0]["amount"], "3000");
    EXPECT_EQ(transactions()[0]["merchantTransId"], paymentId);
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId);
    ASSERT_TRUE(panel.waitingDialog());
    EXPECT_TRUE(panel.waitingDialog()->isVisible());
    EXPECT_TRUE(panel.addInProgress());

    tick();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    const QJsonArray sent = updates(paymentId);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"]["status"], "captured");
    EXPECT_EQ(sent[0]["body"]["amount"], "30.0");
    EXPECT_EQ(sent[0]["body"]["metadata"]["MERCHANT_TRS_ID"], paymentId);
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid[0]["status"], "captured");
    EXPECT_EQ(paid[0]["provider"], "nepting");
    EXPECT_FALSE(neptingBox().contains("last_transaction"));
    EXPECT_FALSE(neptingBox().contains("last_transaction_data"));
    EXPECT_FALSE(panel.waitingDialog());
    EXPECT_TRUE(panel.paymentId().isEmpty());
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));

    // The holder's receipt once, masked; the merchant's is off by setting.
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    EXPECT_EQ(printed("ticketData", "TICKET CLIENT"), 1);
    EXPECT_EQ(printed("ticketData", "**** 4242"), 1);
    EXPECT_EQ(printed("ticketData", "TICKET COMMERCANT"), 0);

    // The token never reaches the log; later ticks send nothing.
    for (const QJsonValue& entry : logBox().values())
        if (entry["message"] == "DEBUG-POS: INVOK NEPTING CHANNEL") {
            const QJsonObject options =
                QJsonDocument::fromJson(entry["metadata"]["transactionOptions"].toString().toUtf8()).object();
            EXPECT_FALSE(options.contains("token"));
            EXPECT_EQ(options["amount"], "3000");
        }
    EXPECT_EQ(logged("DEBUG-POS: INVOK NEPTING CHANNEL"), 1);
    tick(3);
    EXPECT_EQ(updates(paymentId).size(), 1);
    EXPECT_EQ(transactions().size(), 1);
}

TEST_F(TerminalRoadTest, EachTerminalResultLandsOnItsPaymentOnce)
{
    struct Case
    {
        const char* name;
        TerminalSimulator::Outcome outcome;
        QJsonObject mode;
        bool cardPrint;
        bool twice;
        const char* postedStatus;
        const char* status;
        const char* recordedMode;
        const char* amount;
        const char* paymentMode; // sent to the terminal; empty: none
    };
    const Case cases[] = {
        {"refused", TerminalSimulator::Outcome::Refused, kCard, false, false, "pending", "failed", "credit-card", "5.0",
         ""},
        {"card imprint", TerminalSimulator::Outcome::Approved, kCard, true, false, "charged", "charged", "credit-card",
         "5.0", ""},
        {"holiday vouchers", TerminalSimulator::Outcome::Approved, kHolidayVouchers, false, false, "pending",
         "captured", "ancv", "5.0", "ANCV"},
        {"not final", TerminalSimulator::Outcome::NotFinal, kCard, false, false, "pending", "pending", "credit-card",
         "5.0", ""},
        {"sent twice", TerminalSimulator::Outcome::Approved, kCard, false, true, "pending", "captured", "credit-card",
         "5.0", ""},
    };
    configBox().put("posCardPrintEnabled", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        simulator->setOutcome(c.outcome);
        simulator->setSendTwice(c.twice);
        simulator->clearCalls();
        PaymentMode panel({.paymentModeSelected = c.mode});
        if (c.cardPrint)
            panel.findChild<QWidget*>("cardPrintSwitch")->setProperty("checked", true);
        const int answered = logged(QStringLiteral("POS: Retour Nepting (result_nepting_transaction)"));
        const QString paymentId = startCardPayment(panel, "C 5 0 0");
        ASSERT_FALSE(paymentId.isEmpty());
        EXPECT_EQ(posts().last()["body"]["status"], c.postedStatus);
        ASSERT_TRUE(testenv::waitFor([&] { return neptingBox().get("last_transaction").isObject(); }));
        // Every copy the terminal sends has reached the app.
        ASSERT_TRUE(testenv::waitFor([&] {
            return logged(QStringLiteral("POS: Retour Nepting (result_nepting_transaction)"))
                   == answered + (c.twice ? 2 : 1);
        }));
        ASSERT_EQ(transactions().size(), 1);
        EXPECT_EQ(transactions()[0]["paymentMode"].toString(), c.paymentMode);
        tick();
        ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
        QTest::qWait(50);
        tick(2);
        const QJsonArray sent = updates(paymentId);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0]["body"]["status"], c.status);
        EXPECT_EQ(sent[0]["body"]["mode"], c.recordedMode);
        EXPECT_EQ(sent[0]["body"]["amount"], c.amount);
        EXPECT_FALSE(neptingBox().contains("last_transaction")) << "a copy sent again is not stored";
        ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
        EXPECT_EQ(printed("ticketData", "TICKET CLIENT"), 1);
    }
}

TEST_F(TerminalRoadTest, AResultNamingAnotherPaymentIsLeftForTheWarning)
{
    for (const bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct mode" : "keypad");
        simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
        std::unique_ptr<PaymentMode> panel;
        if (direct) {
            panel = std::make_unique<PaymentMode>(
                PaymentModeOptions{.paymentModeSelected = kCard, .prefillAmount = "500", .directMode = true});
            ASSERT_TRUE(testenv::waitFor([&] { return !panel->paymentId().isEmpty(); }, 10000));
        } else {
            panel = std::make_unique<PaymentMode>(PaymentModeOptions{.paymentModeSelected = kCard});
            ASSERT_FALSE(startCardPayment(*panel, "C 5 0 0").isEmpty());
        }
        const QString paymentId = panel->paymentId();
        const QJsonObject foreign{{"MERCHANT_TRANS_ID", "pay_elsewhere"},
                                  {"MERCHANT_PRIVATE_DATA", "pay_elsewhere"},
                                  {"GLOBAL_STATUS", "1"},
                                  {"POS_FINAL_AMOUNT", "500"}};
        testenv::run(simulator->sendNeptingCall("result_nepting_transaction", foreign.toVariantMap()));
        tick(3);
        EXPECT_TRUE(updates(paymentId).isEmpty());
        EXPECT_TRUE(updates("pay_elsewhere").isEmpty());
        EXPECT_EQ(neptingBox().get("last_transaction"), QJsonValue(foreign)) << "kept for the warning dialog";
        EXPECT_TRUE(panel->addInProgress());

        // Its own result then arrives and is applied.
        const QJsonObject own{{"MERCHANT_TRANS_ID", paymentId},
                              {"MERCHANT_PRIVATE_DATA", paymentId},
                              {"GLOBAL_STATUS", "1"},
                              {"POS_FINAL_AMOUNT", "500"}};
        testenv::run(simulator->sendNeptingCall("result_nepting_transaction", own.toVariantMap()));
        tick();
        ASSERT_TRUE(testenv::waitFor([&] { return !panel->addInProgress(); }, 10000));
        ASSERT_EQ(updates(paymentId).size(), 1);
        EXPECT_EQ(updates(paymentId)[0]["body"]["status"], "captured");
        EXPECT_FALSE(neptingBox().contains("last_transaction"));
    }
}

TEST_F(TerminalRoadTest, ASilentTerminalOffersToFinishLater)
{
    simulator->setOutcome(TerminalSimulator::Outcome::NoAnswer);
    int warnings = 0;
    storedTerminalResultPrompt() = [&warnings] { ++warnings; };
    PaymentMode panel({.paymentModeSelected = kCard});
    const QString paymentId = startCardPayment(panel, "C 1 0 0 0");
    ASSERT_FALSE(paymentId.isEmpty());
    // The time limit runs from when the terminal took the payment and the app began to poll for its
    // result (a busy machine may get there after the post has been answered).
    ASSERT_TRUE(testenv::waitFor(
        [&] { return transactions().size() == 1 && store.clock().pending().contains(terminalTimings().poll); }));

    // At the time limit: keep waiting once, then finish later.
    tick(59);
    EXPECT_FALSE(findOpen<SuperDialog>("terminalTimeLimitDialog"));
    tick();
    SuperDialog* limit = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (limit = findOpen<SuperDialog>("terminalTimeLimitDialog")); }));
    limit->validateButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !findOpen<SuperDialog>("terminalTimeLimitDialog"); }));
    EXPECT_TRUE(panel.addInProgress());
    tick(60);
    ASSERT_TRUE(testenv::waitFor([&] { return (limit = findOpen<SuperDialog>("terminalTimeLimitDialog")); }));
    limit->closeButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }));
    EXPECT_FALSE(panel.waitingDialog());
    EXPECT_TRUE(updates(paymentId).isEmpty()) << "the payment stays pending";
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId);
    EXPECT_EQ(logged("POS: Terminal payment left pending"), 1);

    // The late result waits for the warning dialog, which the next card payment opens first.
    const QJsonObject late{{"MERCHANT_TRANS_ID", paymentId},
                           {"MERCHANT_PRIVATE_DATA", paymentId},
                           {"GLOBAL_STATUS", "1"},
                           {"POS_FINAL_AMOUNT", "1000"}};
    testenv::run(simulator->sendNeptingCall("result_nepting_transaction", late.toVariantMap()));
    tick(2);
    EXPECT_TRUE(updates(paymentId).isEmpty());
    const int before = int(posts().size());
    panel.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }));
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(posts().size(), before);
    EXPECT_EQ(transactions().size(), 1);

    // The card shortcut's direct mode checks first too.
    PaymentMode direct({.paymentModeSelected = kCard, .prefillAmount = "500", .directMode = true});
    ASSERT_TRUE(testenv::waitFor([&] { return !direct.addInProgress(); }));
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(posts().size(), before);
    EXPECT_EQ(transactions().size(), 1);
}

TEST_F(TerminalRoadTest, AFailingTerminalChannelFailsThePaymentOnRecord)
{
    simulator->uninstall(); // no native side: every channel call fails
    QList<QJsonObject> paid;
    PaymentMode panel({.paymentModeSelected = kCard, .onPaid = [&paid](QJsonObject p) { paid << p; }});
    press(&panel, "C 1 0 0 0");
    panel.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    ASSERT_EQ(posts().size(), 1);
    const QString paymentId = paymentBox().get("list")[0]["_id"].toString();
    const QJsonArray sent = updates(paymentId);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["body"]["status"], "failed");
    EXPECT_FALSE(sent[0]["body"]["metadata"]["error"].toString().isEmpty());
    EXPECT_FALSE(neptingBox().contains("last_transaction_data"));
    EXPECT_FALSE(panel.waitingDialog());
    EXPECT_TRUE(paid.isEmpty());
    EXPECT_TRUE(terminalAlreadyCalled(paymentId));
    EXPECT_FALSE(claimTerminalCall(paymentId)) << "a recorded payment reaches a terminal at most once";
}

// The page is left while the card payment is being recorded: the terminal is not asked, and the pending
// payment fails on record rather than waiting for ever.
TEST_F(TerminalRoadTest, APageLeftWhileThePaymentIsRecordedAsksNoTerminal)
{
    QList<QJsonObject> paid;
    auto* panel = new PaymentMode({.paymentModeSelected = kCard, .onPaid = [&paid](QJsonObject p) { paid << p; }});
    latency(300ms);
    panel->findChild<QPushButton*>("validateKey")->click();
    // The order is read again first; the page goes once the payment's post has reached the server.
    ASSERT_TRUE(testenv::waitFor([&] { return posts().size() == 1; }, 10000));
    delete panel;
    ASSERT_TRUE(testenv::waitFor([&] { return !paymentBox().get("list")[0]["_id"].toString().isEmpty(); }, 10000));
    const QString paymentId = paymentBox().get("list")[0]["_id"].toString();
    ASSERT_TRUE(testenv::waitFor([&] { return updates(paymentId).size() == 1; }, 10000));
    EXPECT_EQ(updates(paymentId)[0]["body"]["status"], "failed");
    // The failure on record is the road's last step, taken instead of asking the terminal.
    EXPECT_TRUE(transactions().isEmpty());
    EXPECT_FALSE(neptingBox().contains("last_transaction_data"));
    EXPECT_TRUE(paid.isEmpty());
}

// The page is left while the card payment is being recorded and another order takes its place, or
// none: the failure is recorded on the payment's own order all the same, nothing goes to the other one.
TEST_F(TerminalRoadTest, APaymentLeftWhileRecordedFailsOnItsOwnOrder)
{
    const std::optional<QJsonValue> other = testenv::run(createOrder());
    const QString otherId = other ? (*other)["order"]["_id"].toString() : QString();
    ASSERT_FALSE(otherId.isEmpty());
    // The payment updates posted to an order.
    const auto updatesOn = [this](const QString& order) {
        QJsonArray found;
        for (const QJsonValue& entry : journal())
            if (entry["method"] == "POST"
                && entry["path"].toString().startsWith(api("/orders/" + order + "/payments/")))
                found.append(entry);
        return found;
    };
    for (const bool anotherOrder : {true, false}) {
        SCOPED_TRACE(anotherOrder ? "another order took its place" : "no order took its place");
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        clearJournal();
        auto* panel = new PaymentMode({.paymentModeSelected = kCard});
        // The server holds the payment's post long enough for the cashier to open something else.
        latency(1500ms);
        panel->findChild<QPushButton*>("validateKey")->click();
        ASSERT_TRUE(testenv::waitFor([&] { return posts().size() == 1; }, 10000));
        delete panel;
        latency(0ms);
        if (anotherOrder)
            ASSERT_TRUE(testenv::run(fetchOrder(otherId)));
        else
            testenv::run(clearOrderData());
        ASSERT_NE(currentOrderId(), orderId);
        ASSERT_TRUE(
            testenv::waitFor([&] { return !updatesOn(orderId).isEmpty() || !updatesOn(otherId).isEmpty(); }, 10000))
            << "the failure was not recorded";
        const QJsonArray sent = updatesOn(orderId);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0]["body"]["status"], "failed");
        EXPECT_TRUE(updatesOn(otherId).isEmpty());
        EXPECT_TRUE(transactions().isEmpty());
        ASSERT_TRUE(testenv::run(fetchOrder(orderId)));
        const QJsonArray payments = paymentBox().get("list").toArray();
        ASSERT_FALSE(payments.isEmpty());
        EXPECT_EQ(payments.last()["status"], "failed") << "the payment does not stay pending";
    }
}

TEST_F(TerminalRoadTest, ATabletLogsTheTerminalInOnDemand)
{
    testenv::setDeviceModel("TABLET");
    configBox().put("SN", "VIRTUALDEVICE");
    configBox().put("CAN_USE_NEPTING", true);
    configBox().put("terminalInitType", "usb");
    neptingBox().remove("token");
    startSimulator("TABLET");

    // Answered: the payment goes on to the terminal, whatever was decided before the login.
    PaymentMode answered({.paymentModeSelected = kCard});
    press(&answered, "C 5 0 0");
    answered.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(100ms);
            return !answered.paymentId().isEmpty();
        },
        10000));
    EXPECT_EQ(simulator->calls("nepting", "login").size(), 1);
    EXPECT_EQ(posts()[0]["body"]["status"], "pending");
    EXPECT_EQ(posts()[0]["body"]["provider"], "nepting");
    ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 1; }));
    tick();
    ASSERT_TRUE(testenv::waitFor([&] { return !answered.addInProgress(); }, 10000));

    // Unanswered: at the time limit the user gives up, the terminal is reported disconnected and the
    // payment is recorded failed.
    neptingBox().remove("token");
    simulator->setLoginToken(std::nullopt);
    simulator->clearCalls();
    PaymentMode silent({.paymentModeSelected = kCard});
    press(&silent, "C 7 0 0");
    silent.findChild<QPushButton*>("validateKey")->click();
    SuperDialog* limit = nullptr;
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(1s);
            return (limit = findOpen<SuperDialog>("terminalTimeLimitDialog")) != nullptr;
        },
        10000));
    limit->closeButton()->click();
    SuperDialog* disconnected = nullptr;
    ASSERT_TRUE(testenv::waitFor([&] { return (disconnected = findOpen<SuperDialog>("terminalDisconnectedDialog")); }));
    disconnected->closeButton()->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !silent.addInProgress(); }, 10000));
    ASSERT_EQ(posts().size(), 2);
    EXPECT_EQ(posts()[1]["body"]["status"], "failed");
    EXPECT_EQ(posts()[1]["body"]["provider"], "nepting");
    EXPECT_TRUE(transactions().isEmpty());
}

TEST_F(TerminalRoadTest, TheServerTerminalTakesThePaymentOrRefusesIt)
{
    neptingBox().remove("token");
    configBox().put("posPaymentMerchantTicketEnabled", true);
    devicesBox().put("current_device", QJsonObject{{"terminal", QJsonObject{{"_id", "term_e800"}}}});
    int sended = 0;
    Subscription s = eventBus().subscribe<PaymentSended>([&sended](const PaymentSended&) { ++sended; });

    QList<QJsonObject> paid;
    PaymentMode approved({.paymentModeSelected = kCard, .onPaid = [&paid](QJsonObject p) { paid << p; }});
    press(&approved, "C 1 0 0 0");
    approved.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !approved.addInProgress(); }, 10000));
    ASSERT_EQ(posts().size(), 1);
    EXPECT_EQ(posts()[0]["body"]["status"], "pending");
    EXPECT_EQ(posts()[0]["body"]["provider"], "zaroruziveri");
    const QString paymentId = paymentBox().get("list")[0]["_id"].toString();
    const QJsonArray handOver = requests(api("/payments/" + paymentId + "/terminals"), "POST");
    ASSERT_EQ(handOver.size(), 1);
    EXPECT_EQ(handOver[0]["body"]["terminal"], "term_e800");
    ASSERT_TRUE(testenv::waitFor([] { return PrintTaskQueue::instance().isIdle(); }));
    EXPECT_EQ(printed("varivaraveriDodido", "TICKET CLIENT"), 1);
    EXPECT_EQ(printed("varivaraveriDodido", "TICKET COMMERCANT"), 1);
    // The after-payment job hands the payment back once its pause has passed.
    ASSERT_TRUE(testenv::waitFor([&] {
        store.clock().advance(500ms);
        return paid.size() == 1;
    }));
    EXPECT_EQ(paid[0]["status"], "captured");
    EXPECT_TRUE(testenv::waitFor([&] { return sended >= 1; }));
    EXPECT_TRUE(transactions().isEmpty());

    // Refused: the failure dialog, the page fetched again.
    backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", "refused"}});
    dialogs.opened.clear();
    sended = 0;
    PaymentMode refused({.paymentModeSelected = kCard});
    press(&refused, "C 5 0 0");
    refused.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !refused.addInProgress(); }, 10000));
    ASSERT_FALSE(dialogs.opened.isEmpty());
    EXPECT_EQ(dialogs.opened.last().kind, "payment_status");
    EXPECT_EQ(dialogs.opened.last().told.value("success"), QJsonValue(false));
    EXPECT_TRUE(testenv::waitFor([&] { return sended >= 1; }));
    EXPECT_EQ(paymentBox().get("list")[1]["status"], "failed");
}

TEST_F(TerminalRoadTest, CashbackChargesTheCardForLeftAndCashAndRecordsTheCashOnce)
{
    // Twenty left: ten of the thirty are paid in cash first.
    QJsonObject cash{{"mode", "cash"}, {"amount", "10.0"}, {"status", "captured"}, {"balance", "credit"}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(2000));
    clearJournal();
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");

    PaymentMode panel({.paymentModeSelected = kCard, .cashback = true});
    EXPECT_TRUE(panel.entry().amount.isEmpty()) << "a cashback panel opens empty";
    panel.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }));
    EXPECT_TRUE(posts().isEmpty()) << "no cash typed: nothing";
    EXPECT_TRUE(transactions().isEmpty());

    const QString paymentId = startCardPayment(panel, "1 5 0 0");
    ASSERT_FALSE(paymentId.isEmpty());
    EXPECT_EQ(posts()[0]["body"]["amount"], "35.0");
    EXPECT_EQ(posts()[0]["body"]["is_cashback"], true);
    ASSERT_TRUE(testenv::waitFor([&] { return transactions().size() == 1; }));
    EXPECT_EQ(transactions()[0]["amount"], "3500");
    ASSERT_TRUE(testenv::waitFor([&] { return neptingBox().get("last_transaction").isObject(); }));
    tick();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    ASSERT_TRUE(testenv::waitFor([&] { return posts().size() == 2 && requests(drawer, "POST").size() == 1; }));
    const QJsonObject debit = posts()[1]["body"].toObject();
    EXPECT_EQ(debit["mode"], "cash");
    EXPECT_EQ(debit["amount"], "15.0");
    EXPECT_EQ(debit["balance"], "debit");
    EXPECT_EQ(debit["is_cashback"], true);
    EXPECT_EQ(debit["origin_payment"], paymentId);
    EXPECT_FALSE(panel.waitingDialog());

    // Whoever reconciles the same card payment again records no second debit.
    EXPECT_FALSE(testenv::run(recordCashbackDebit(paymentId, 1500)));
    tick(2);
    QTest::qWait(100);
    EXPECT_EQ(posts().size(), 2);
    EXPECT_EQ(requests(drawer, "POST").size(), 1);
}

// 30.00 paid 35.00 in cash, a credit note of the 5.00 too much, 10.00 of water added: then 5.00 plus
// 20.00 of cash back on the card. The credit note holds back refunds of the excess, not the cash the
// card has just paid for: the cash leaves the drawer on record and the order is paid.
TEST_F(TerminalRoadTest, CashbackBesideACreditNoteIsRecordedAndTheDrawerOpens)
{
    QJsonObject cash{{"mode", "cash"}, {"amount", "35.0"}, {"status", "captured"}, {"balance", "credit"}};
    ASSERT_TRUE(testenv::run(addPaymentToOrder(cash, false)));
    const QJsonObject note{{"to", "a@example.com"},    {"notify", false},        {"type", "coupon"},
                           {"max_redemptions", 1},     {"is_credit", true},      {"order", orderId},
                           {"customer", QJsonValue()}, {"create_no_show", -500}, {"no_show_amount", 500},
                           {"amount_off", 5}};
    const std::optional<QJsonValue> made = testenv::run(addCoupon(note));
    ASSERT_TRUE(made && (*made)["success"] == QJsonValue(true));
    ASSERT_TRUE(
        testenv::run(addLines({QJsonObject{{"product", "prd_water"}, {"price", "prc_water"}, {"quantity", 5}}})));
    ASSERT_EQ(paymentBox().get("leftToPay"), QJsonValue(500));
    clearJournal();
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");

    PaymentMode panel({.paymentModeSelected = kCard, .cashback = true});
    const QString paymentId = startCardPayment(panel, "2 0 0 0");
    ASSERT_FALSE(paymentId.isEmpty());
    EXPECT_EQ(posts()[0]["body"]["amount"], "25.0");
    ASSERT_TRUE(testenv::waitFor([&] { return neptingBox().get("last_transaction").isObject(); }));
    tick();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    ASSERT_TRUE(testenv::waitFor([&] { return posts().size() == 2 && requests(drawer, "POST").size() == 1; }));
    EXPECT_EQ(posts()[1]["body"]["amount"], "20.0");
    EXPECT_EQ(posts()[1]["body"]["origin_payment"], paymentId);
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
    EXPECT_FALSE(dialogs.kinds().contains("payment_status")) << dialogs.kinds().join(", ").toStdString();
}

// The server refuses the cash back's debit after the card has taken it: the drawer stays shut and the
// cashier reads, in a dialog that must be closed, that the cash must not be handed over, with what the
// card took and the server's reason; the order is read again and shows the excess.
TEST_F(TerminalRoadTest, ARefusedCashbackDebitTellsTheCashierToKeepTheCash)
{
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");
    PaymentMode panel({.paymentModeSelected = kCard, .cashback = true});
    const QString paymentId = startCardPayment(panel, "1 5 0 0");
    ASSERT_FALSE(paymentId.isEmpty());
    EXPECT_EQ(posts()[0]["body"]["amount"], "45.0");
    // The next payment post, the debit, is refused.
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + orderId + "/payment-json"),
                      .status = 200,
                      .body = QJsonObject{{"success", false}, {"error", "Rendu de monnaie refusé"}}});
    ASSERT_TRUE(testenv::waitFor([&] { return neptingBox().get("last_transaction").isObject(); }));
    tick();
    ASSERT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 10000));
    ASSERT_TRUE(testenv::waitFor([&] { return dialogs.kinds().contains("payment_status"); }));
    const OpenedDialog told = dialogs.opened[dialogs.kinds().indexOf("payment_status")];
    EXPECT_EQ(told.told["success"], QJsonValue(false));
    const QString message = told.told["message"].toString();
    EXPECT_TRUE(message.contains(formatCents(1500))) << message.toStdString();
    EXPECT_TRUE(message.contains(formatCents(4500))) << message.toStdString();
    EXPECT_TRUE(message.contains("not hand")) << message.toStdString();
    EXPECT_TRUE(message.contains("Rendu de monnaie refusé")) << message.toStdString();

    EXPECT_EQ(posts().size(), 2);
    EXPECT_TRUE(requests(drawer, "POST").isEmpty()) << "no drawer opens for cash not on record";
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(-1500)) << "the order read again shows the excess";
    EXPECT_EQ(logged("POS: Cashback debit not recorded"), 1);
}

// The answer to a cash back's debit never came (the line dropped on every try): the order read then
// says what the server holds. When it holds the debit, the cash leaves the drawer with no word. When it
// does not, nobody knows whether it will (the request may still be under way there): the cashier is
// told it is to check, never that it was not recorded, and this run posts no second debit.
TEST_F(TerminalRoadTest, ACashbackDebitWhoseAnswerWasLostIsSettledFromTheOrderRead)
{
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");
    const QString paymentPath = "/orders/" + orderId + "/payment-json";
    for (const bool onRecord : {true, false}) {
        SCOPED_TRACE(onRecord ? "the server recorded the debit" : "the server holds no debit");
        QJsonObject card{{"mode", "credit-card"},
                         {"amount", "45.0"},
                         {"status", "captured"},
                         {"balance", "credit"},
                         {"is_cashback", true}};
        const std::optional<QJsonValue> cardAnswer = testenv::run(addPaymentToOrder(card, false));
        ASSERT_TRUE(cardAnswer);
        const QString cardId = (*cardAnswer)["payment"]["_id"].toString();
        if (onRecord) {
            // Recorded on the server, this till never having read it.
            const QJsonObject debit{{"mode", "cash"},      {"amount", "15.0"},     {"origin_payment", cardId},
                                    {"is_cashback", true}, {"status", "captured"}, {"balance", "debit"},
                                    {"on_site", true}};
            ASSERT_TRUE(testenv::run(baseApi().post(paymentPath, debit)));
        }
        clearJournal();
        dialogs.opened.clear();
        failNext(FailRule{.method = "POST", .path = api(paymentPath), .times = -1, .mode = FailMode::Drop});

        const bool handedOver = testenv::run(recordCashbackDebit(cardId, 1500));
        backend().deleteJson("/__test/fail");
        EXPECT_EQ(handedOver, onRecord);
        if (onRecord) {
            EXPECT_EQ(requests(drawer, "POST").size(), 1);
            EXPECT_FALSE(dialogs.kinds().contains("payment_status")) << dialogs.kinds().join(", ").toStdString();
        } else {
            EXPECT_TRUE(requests(drawer, "POST").isEmpty());
            ASSERT_EQ(dialogs.kinds().count("payment_status"), 1);
            EXPECT_EQ(dialogs.opened.last().told["message"],
                      i18n("payment.cash_back.unknown", {{"cash", formatCents(1500)}}));
            const qsizetype tries = requests(api(paymentPath), "POST").size();
            EXPECT_FALSE(testenv::run(recordCashbackDebit(cardId, 1500)));
            EXPECT_EQ(requests(api(paymentPath), "POST").size(), tries) << "no second debit for one cash back";
        }
    }
}

// A cashback handed to the server terminal: the card takes what is owed and the cash handed back, the
// cash leaves the drawer on record once, nothing is left to pay and no refund is proposed. A refused
// card records no cash.
TEST_F(TerminalRoadTest, CashbackOverTheServerTerminalRecordsTheCashOnce)
{
    neptingBox().remove("token");
    devicesBox().put("current_device", QJsonObject{{"terminal", QJsonObject{{"_id", "term_e800"}}}});
    configBox().put("posActionAfterOrderPaid", "none");
    const QString drawer = api("/pos/payment-storage/locations/psl_main_register/cash-drawer");

    backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", "refused"}});
    PaymentMode refused({.paymentModeSelected = kCard, .cashback = true});
    press(&refused, "2 0 0 0");
    refused.findChild<QPushButton*>("validateKey")->click();
    ASSERT_TRUE(testenv::waitFor([&] { return !refused.addInProgress() && !dialogs.opened.isEmpty(); }, 10000));
    QTest::qWait(100);
    ASSERT_EQ(posts().size(), 1) << "no cash recorded for a refused card";
    EXPECT_EQ(posts()[0]["body"]["amount"], "50.0");
    EXPECT_TRUE(requests(drawer, "POST").isEmpty());
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(3000));

    backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", "approved"}});
    clearJournal();
    dialogs.opened.clear();
    QList<QJsonObject> paid;
    PaymentMode approved(
        {.paymentModeSelected = kCard, .cashback = true, .onPaid = [&paid](QJsonObject p) { paid << p; }});
    press(&approved, "2 0 0 0");
    approved.findChild<QPushButton*>("validateKey")->click();
    // The after-payment job hands the payment back once its pause has passed.
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(500ms);
            return paid.size() == 1;
        },
        10000));
    ASSERT_EQ(posts().size(), 2);
    const QJsonObject card = posts()[0]["body"].toObject();
    EXPECT_EQ(card["amount"], "50.0") << "left to pay and the cash";
    EXPECT_EQ(card["is_cashback"], true);
    EXPECT_EQ(card["provider"], "zaroruziveri");
    const QJsonObject debit = posts()[1]["body"].toObject();
    EXPECT_EQ(debit["mode"], "cash");
    EXPECT_EQ(debit["amount"], "20.0");
    EXPECT_EQ(debit["balance"], "debit");
    EXPECT_EQ(debit["is_cashback"], true);
    EXPECT_EQ(debit["origin_payment"], paid[0]["_id"]);
    EXPECT_EQ(requests(drawer, "POST").size(), 1);
    EXPECT_EQ(paymentBox().get("leftToPay"), QJsonValue(0));
    EXPECT_EQ(paid[0]["amount"], QJsonValue(5000));
    EXPECT_FALSE(dialogs.kinds().contains("refund")) << dialogs.kinds().join(", ").toStdString();

    // Whoever settles the same card payment again records no second debit.
    EXPECT_FALSE(testenv::run(recordCashbackDebit(paid[0]["_id"].toString(), 2000)));
    EXPECT_EQ(posts().size(), 2);
}
