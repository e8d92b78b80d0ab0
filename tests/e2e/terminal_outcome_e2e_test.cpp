// What a card sale becomes when its terminal's outcome is refused or not known, against the demo
// back-end and the terminal simulator: a sale handed to the server's terminal is failed on record only
// when an answer says the hand-over was not made (the terminal refused, the server's own error), and
// otherwise (the line cut, a gateway's 502 or 504, the client's deadline passed) stays pending and is
// told as to check; the card tile then charges what is really left. A card terminal's result that
// never reaches the server is told as to check too, never as failed.
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/payment_mode_panel.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace {

const QJsonObject kCard{{"_id", "pm_card"},
                        {"reference", "credit-card"},
                        {"name", "Carte bancaire"},
                        {"color", "#3B82F6"},
                        {"pos_payment_gateway_opening", true}};

class TerminalOutcomeTest : public SimulatedTerminalFixture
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
        configBox().put("posActionAfterOrderPaid", "none");
        startSimulator("E800");
    }
    void TearDown() override
    {
        setRequestTimeout(kDefaultRequestTimeout);
        SimulatedTerminalFixture::TearDown();
    }

    void useServerTerminal()
    {
        neptingBox().remove("token");
        devicesBox().put("current_device", QJsonObject{{"terminal", QJsonObject{{"_id", "term_e800"}}}});
    }

    // A card payment of 10.00 validated on a panel; waits for the attempt's end. Gives its id.
    QString payTenByCard()
    {
        PaymentMode panel({.paymentModeSelected = kCard});
        press(&panel, "C 1 0 0 0");
        panel.findChild<QPushButton*>("validateKey")->click();
        EXPECT_TRUE(testenv::waitFor([&] { return !panel.addInProgress(); }, 15000));
        return posts().isEmpty() ? QString() : ownPaymentId();
    }

    // The payment as the server holds it now.
    QJsonObject serverPayment(const QString& paymentId)
    {
        EXPECT_TRUE(testenv::run(fetchOrder(orderId)));
        for (const QJsonValue& p : paymentBox().get("list").toArray())
            if (p["_id"] == paymentId)
                return p.toObject();
        return {};
    }
    QString ownPaymentId()
    {
        testenv::run(fetchOrder(orderId));
        const QJsonArray list = paymentBox().get("list").toArray();
        return list.isEmpty() ? QString() : list.last()["_id"].toString();
    }
    int handOversMade(const QString& paymentId)
    {
        int made = 0;
        for (const QJsonValue& h : backend().getJson("/__test/state")["data"]["paymentTerminalHandOvers"].toArray())
            made += h["payment"] == paymentId ? 1 : 0;
        return made;
    }
    // What the payment-status dialog said last; empty when it did not open.
    QString told() const
    {
        for (qsizetype i = dialogs.opened.size() - 1; i >= 0; --i)
            if (dialogs.opened[i].kind == u"payment_status")
                return dialogs.opened[i].told["message"].toString();
        return {};
    }
    static QString toCheck(qint64 cents)
    {
        return i18n("payment.terminal_outcome.sale_unknown", {{"amount", formatCents(cents)}});
    }

    RecordingUiServices ui;
    RecordingDomainDialogs dialogs;
};

} // namespace

// A card payment of 10.00 of a 30.00 order handed to the server's terminal, for each way the hand-over
// can be answered: the payment's state on the server, the words staff read, and what the card tile
// charges afterwards (what is left less the card payments still pending). Only an answer that says the
// card was not taken fails the payment (the payment it carries failed, a 2xx saying no, a 400, 404 or
// 422); a 5xx, a 409 or 429, a page, the line cut or the wait passed leave it pending, to check, and the
// tile does not charge the whole rest again beside it.
TEST_F(TerminalOutcomeTest, AServerTerminalSaleFailsOnlyWhenAnAnswerSaysSoAndIsOtherwiseToCheck)
{
    useServerTerminal();
    enum class Told { Made, Failed, ToCheck };
    const auto answered = [](int status, const QJsonValue& body = QJsonValue(QJsonValue::Undefined)) {
        return FailRule{.method = "POST", .path = api("/payments/*"), .status = status, .body = body};
    };
    const auto carrying = [](bool success, const char* status) {
        return QJsonObject{{"success", success}, {"payment", QJsonObject{{"status", status}}}};
    };
    const struct
    {
        const char* what;
        const char* terminal; // what the demo terminal does with a hand-over that reaches it
        std::optional<FailRule> fail;
        const char* status; // the payment's on the server at the end
        Told told;
        qint64 tileCharges;
        int handOvers;
        std::chrono::milliseconds handOverWait = kHandOverWait;
    } cases[] = {
        {"the terminal takes the card", "approved", std::nullopt, "captured", Told::Made, 2000, 1},
        {"the terminal refuses (the payment failed in the answer)", "refused", std::nullopt, "failed", Told::Failed,
         3000, 1},
        {"a 200 saying no, without the payment", "approved",
         answered(200, QJsonObject{{"success", false}, {"error", "Refusé"}}), "failed", Told::Failed, 3000, 0},
        {"a 200 saying yes with the payment still pending", "approved", answered(200, carrying(true, "pending")),
         "pending", Told::ToCheck, 2000, 0},
        // Said made without the payment: the order read decides, and there it is still pending.
        {"a 200 saying yes without the payment", "approved", answered(200, QJsonObject{{"success", true}}), "pending",
         Told::ToCheck, 2000, 0},
        {"the server's 400", "approved", answered(400), "failed", Told::Failed, 3000, 0},
        {"the server's 404", "approved", answered(404), "failed", Told::Failed, 3000, 0},
        {"the server's 422", "approved", answered(422), "failed", Told::Failed, 3000, 0},
        {"a 409: the same key still at work", "approved", answered(409), "pending", Told::ToCheck, 2000, 0},
        {"a 429", "approved", answered(429), "pending", Told::ToCheck, 2000, 0},
        {"the server's 500", "approved", answered(500), "pending", Told::ToCheck, 2000, 0},
        {"the server's 500 saying no", "approved", answered(500, QJsonObject{{"success", false}, {"error", "Échec"}}),
         "pending", Told::ToCheck, 2000, 0},
        {"a gateway's 502", "approved", answered(502), "pending", Told::ToCheck, 2000, 0},
        {"a 503", "approved", answered(503), "pending", Told::ToCheck, 2000, 0},
        {"a gateway's 504", "approved", answered(504), "pending", Told::ToCheck, 2000, 0},
        {"a portal's page", "approved", FailRule{.method = "POST", .path = api("/payments/*"), .mode = FailMode::Html},
         "pending", Told::ToCheck, 2000, 0},
        {"the line cut under the hand-over", "none", std::nullopt, "pending", Told::ToCheck, 2000, 1},
        {"the hand-over's wait passed", "approved",
         FailRule{.method = "POST", .path = api("/payments/*"), .mode = FailMode::Trickle, .intervalMs = 400},
         "pending", Told::ToCheck, 2000, 0, 1500ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        createTeaOrder();
        if (HasFatalFailure())
            return;
        dialogs.opened.clear();
        backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", c.terminal}});
        if (c.fail)
            failNext(*c.fail);
        setHandOverWait(c.handOverWait);

        const QString paymentId = payTenByCard();
        ASSERT_FALSE(paymentId.isEmpty());
        setHandOverWait(kHandOverWait);
        backend().deleteJson("/__test/fail");
        EXPECT_EQ(handOversMade(paymentId), c.handOvers);
        const QJsonObject payment = serverPayment(paymentId);
        EXPECT_EQ(payment["status"], c.status);
        EXPECT_EQ(payment["amount"], QJsonValue(1000));
        switch (c.told) {
        case Told::Made:
            EXPECT_EQ(told(), i18n("payment.payment_added"));
            break;
        case Told::Failed:
            EXPECT_EQ(told(), i18n("payment.payment_failed"));
            break;
        case Told::ToCheck:
            EXPECT_EQ(told(), toCheck(1000));
            EXPECT_TRUE(updates(paymentId).isEmpty()) << "a payment the terminal may still take stays pending";
            break;
        }
        EXPECT_EQ(dialogs.kinds().count("payment_status"), 1);

        // The card tile charges what is really left: the whole rest beside a payment failed on record,
        // the rest beside one captured or still pending.
        EXPECT_EQ(testenv::run(cardRestToCharge(orderId)), std::optional<qint64>(c.tileCharges));
    }
}

// The server's terminal answers the hand-over once the customer has finished there, long after a usual
// request would have been cut: the hand-over waits for it, and the payment is taken, not left to check.
// Any other request keeps the client's deadline (shortened here).
TEST_F(TerminalOutcomeTest, AHandOverWaitsForTheCustomerPastTheUsualDeadline)
{
    createTeaOrder();
    if (HasFatalFailure())
        return;
    backend().postJson("/__test/payment-terminal", QJsonObject{{"outcome", "approved"}});
    const QJsonObject pending{{"mode", "credit-card"}, {"amount", "10.0"}, {"status", "pending"}};
    const std::optional<QJsonValue> posted =
        testenv::run(baseApi().post("/orders/" + orderId + "/payment-json", pending));
    ASSERT_TRUE(posted);
    const QString paymentId = (*posted)["payment"]["_id"].toString();
    ASSERT_FALSE(paymentId.isEmpty());

    const QString handOverPath = "/payments/" + paymentId + "/terminals";
    setRequestTimeout(1000ms);
    latency(2500ms, api(handOverPath));
    const TerminalHandOver handOver = testenv::run(sendPaymentToTerminal(paymentId, "term_e800"));
    EXPECT_EQ(handOver.outcome, TerminalOutcome::Made);
    EXPECT_EQ(handOversMade(paymentId), 1);
    EXPECT_EQ(serverPayment(paymentId)["status"], "captured");

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(testenv::run(baseApi().get(handOverPath)).has_value()) << "cut at the usual deadline";
    EXPECT_LT(clock.elapsed(), 2400);
    latency(0ms);
}

// The card tile's panel (the payment runs at once, with no keypad) says under its waiting text how long
// the server's terminal may take, as the page's waiting dialog does; beside the till's own terminal,
// whose wait asks the cashier, it says nothing of it.
TEST_F(TerminalOutcomeTest, TheTilesWaitingTextSaysHowLongTheServersTerminalMayTake)
{
    createTeaOrder();
    if (HasFatalFailure())
        return;
    for (const bool server : {true, false}) {
        SCOPED_TRACE(server ? "the server's terminal" : "the till's own terminal");
        if (server)
            useServerTerminal();
        else
            neptingBox().put("token", "sim-token-E800");
        // Destroyed before its payment starts: only its words are read.
        const PaymentMode tile({.paymentModeSelected = kCard, .directMode = true});
        ASSERT_TRUE(tile.findChild<QLabel*>("gatewayWaitingText"));
        const auto* limit = tile.findChild<QLabel*>("gatewayWaitingLimit");
        if (server) {
            ASSERT_TRUE(limit);
            EXPECT_EQ(limit->text(), i18n("payment.gateway_waiting_limit", {{"minutes", "3"}}));
        } else {
            EXPECT_FALSE(limit);
        }
    }
    EXPECT_TRUE(posts().isEmpty());
}

// The card terminal beside the till took the card and answered, but its result never reached the
// server (the line cut on every try): the payment stays pending with its result kept for the warning
// dialog, and staff read that its outcome is to check, not that it failed (it may have been charged),
// nor that the terminal gave no answer (its slip has one).
TEST_F(TerminalOutcomeTest, ACardTerminalResultThatNeverReachesTheServerIsToCheck)
{
    neptingBox().put("token", "sim-token-E800");
    // The result's update cut on every try, or refused by the server (a 2xx saying no, a 422): either
    // way the card was taken and the payment is not recorded as paid.
    const struct
    {
        const char* what;
        FailRule rule;
        bool triedAgain;
    } cases[] = {
        {"the line cut on every try", FailRule{.times = -1, .mode = FailMode::Drop}, true},
        {"a 200 saying no",
         FailRule{.status = 200, .times = -1, .body = QJsonObject{{"success", false}, {"error", "Refusé"}}}, false},
        {"a 422", FailRule{.status = 422, .times = -1}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        createTeaOrder();
        if (HasFatalFailure())
            return;
        dialogs.opened.clear();
        PaymentMode panel({.paymentModeSelected = kCard});
        press(&panel, "C 1 0 0 0");
        panel.findChild<QPushButton*>("validateKey")->click();
        QString paymentId;
        ASSERT_TRUE(testenv::waitFor([&] { return !(paymentId = panel.paymentId()).isEmpty(); }, 10000));
        FailRule rule = c.rule;
        rule.method = "POST";
        rule.path = api("/orders/" + orderId + "/payments/" + paymentId);
        failNext(rule);
        // The result is polled, then its update tried again and again on the app clock.
        ASSERT_TRUE(testenv::waitFor(
            [&] {
                store.clock().advance(2s);
                return !panel.addInProgress();
            },
            60000));
        if (c.triedAgain) {
            EXPECT_GT(updates(paymentId).size(), 1);
        }
        EXPECT_EQ(told(), i18n("payment.terminal_outcome.sale_not_recorded", {{"amount", formatCents(1000)}}));
        EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId) << "kept for the warning dialog";
        backend().deleteJson("/__test/fail");
        EXPECT_EQ(serverPayment(paymentId)["status"], "pending");
        neptingBox().remove("last_transaction_data");
    }
}

// The card terminal beside the till took the card, but the payment it was taken for was removed meanwhile
// (another till removed the pending row): the server answers the update that the payment is not found.
// Staff read that the card was charged and the payment is no longer on record on its order, to check;
// never that it failed. The result stays stored for the warning dialog, and the order's screens say it
// is to check.
TEST_F(TerminalOutcomeTest, ACardChargedForAPaymentNoLongerOnRecordIsToCheckNotFailed)
{
    neptingBox().put("token", "sim-token-E800");
    createTeaOrder();
    if (HasFatalFailure())
        return;
    PaymentMode panel({.paymentModeSelected = kCard});
    press(&panel, "C 1 0 0 0");
    panel.findChild<QPushButton*>("validateKey")->click();
    QString paymentId;
    ASSERT_TRUE(testenv::waitFor([&] { return !(paymentId = panel.paymentId()).isEmpty(); }, 10000));
    // While the customer is at the terminal, the pending row is removed from another till.
    ASSERT_TRUE(
        testenv::run(baseApi().post("/orders/" + orderId + "/payments/" + paymentId + "/remove", QJsonObject())));
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(2s);
            return !panel.addInProgress();
        },
        60000));
    const QString reference = orderBox().get("order")["reference"].toString();
    ASSERT_FALSE(reference.isEmpty());
    EXPECT_EQ(told(), chargedNotOnRecordMessage(1000, reference));
    EXPECT_EQ(told(), i18n("payment.terminal_outcome.sale_charged_not_on_record",
                           {{"amount", formatCents(1000)}, {"order", reference}}));
    EXPECT_NE(told(), i18n("payment.payment_failed"));
    EXPECT_EQ(dialogs.kinds().count("payment_status"), 1);
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId) << "kept for the warning dialog";
    EXPECT_EQ(chargeNotOnRecordText(),
              i18n("followed_payments.card_charged_not_on_record", {{"amount", formatCents(1000)}}));
    EXPECT_TRUE(paymentsToCheckWord().contains(formatCents(1000))) << paymentsToCheckWord().toStdString();
}
