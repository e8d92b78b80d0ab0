// What a card sale becomes when its terminal's outcome is refused or not known, against the demo
// back-end and the terminal simulator: a sale handed to the server's terminal is failed on record only
// when an answer says the hand-over was not made (the terminal refused, the server's own error), and
// otherwise (the line cut, a gateway's 502 or 504, the client's deadline passed) stays pending and is
// told as to check; the card tile then charges what is really left. A card terminal's result that
// never reaches the server is told as to check too, never as failed.
#include "core/i18n.h"
#include "core/money.h"
#include "core/net/http_client.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_fetch.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/terminal_road.h"
#include "support/api_paths.h"
#include "support/dialog_recorder.h"
#include "support/keypad.h"
#include "support/simulated_terminal.h"
#include "support/test_env.h"
#include "terminal_sim/terminal_simulator.h"
#include "ui/payment/payment_mode_panel.h"

#include <QJsonArray>
#include <QJsonObject>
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
// can end without a payment: the payment's state on the server, the words staff read, and what the
// card tile charges afterwards (what is left less the card payments still pending).
TEST_F(TerminalOutcomeTest, AServerTerminalSaleFailsOnlyWhenAnAnswerSaysSoAndIsOtherwiseToCheck)
{
    useServerTerminal();
    enum class Told { Failed, ToCheck };
    const struct
    {
        const char* what;
        const char* terminal; // what the demo terminal does with a hand-over that reaches it
        std::optional<FailRule> fail;
        const char* status; // the payment's on the server at the end
        Told told;
        qint64 tileCharges;
        int handOvers;
    } cases[] = {
        {"the terminal refuses", "refused", std::nullopt, "failed", Told::Failed, 3000, 1},
        {"the server's own error, no hand-over made", "approved",
         FailRule{.method = "POST", .path = api("/payments/*"), .status = 500}, "failed", Told::Failed, 3000, 0},
        {"the line cut under the hand-over", "none", std::nullopt, "pending", Told::ToCheck, 2000, 1},
        {"a gateway's 502", "approved", FailRule{.method = "POST", .path = api("/payments/*"), .status = 502},
         "pending", Told::ToCheck, 2000, 0},
        {"a gateway's 504", "approved", FailRule{.method = "POST", .path = api("/payments/*"), .status = 504},
         "pending", Told::ToCheck, 2000, 0},
        {"the client's deadline passed", "approved",
         FailRule{.method = "POST", .path = api("/payments/*"), .mode = FailMode::Trickle, .intervalMs = 400},
         "pending", Told::ToCheck, 2000, 0},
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
        setRequestTimeout(c.fail && c.fail->mode == FailMode::Trickle ? 1500ms : kDefaultRequestTimeout);

        const QString paymentId = payTenByCard();
        ASSERT_FALSE(paymentId.isEmpty());
        setRequestTimeout(kDefaultRequestTimeout);
        EXPECT_EQ(handOversMade(paymentId), c.handOvers);
        const QJsonObject payment = serverPayment(paymentId);
        EXPECT_EQ(payment["status"], c.status);
        EXPECT_EQ(payment["amount"], QJsonValue(1000));
        if (c.told == Told::Failed) {
            EXPECT_EQ(told(), i18n("payment.payment_failed"));
        } else {
            EXPECT_EQ(told(), toCheck(1000));
            EXPECT_NE(told(), i18n("payment.payment_failed"));
            EXPECT_TRUE(updates(paymentId).isEmpty()) << "a payment the terminal may still take stays pending";
        }
        EXPECT_EQ(dialogs.kinds().count("payment_status"), 1);

        // The card tile charges what is really left: the whole rest beside a payment failed on record,
        // the rest beside one still pending.
        EXPECT_EQ(testenv::run(cardRestToCharge(orderId)), std::optional<qint64>(c.tileCharges));
    }
}

// The card terminal beside the till took the card and answered, but its result never reached the
// server (the line cut on every try): the payment stays pending with its result kept for the warning
// dialog, and staff read that its outcome is to check, not that it failed (it may have been charged).
TEST_F(TerminalOutcomeTest, ACardTerminalResultThatNeverReachesTheServerIsToCheck)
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
    failNext(FailRule{.method = "POST",
                      .path = api("/orders/" + orderId + "/payments/" + paymentId),
                      .times = -1,
                      .mode = FailMode::Drop});
    // The result is polled, then its update tried again and again on the app clock.
    ASSERT_TRUE(testenv::waitFor(
        [&] {
            store.clock().advance(2s);
            return !panel.addInProgress();
        },
        60000));
    EXPECT_GT(updates(paymentId).size(), 1);
    EXPECT_EQ(told(), toCheck(1000));
    EXPECT_EQ(neptingBox().get("last_transaction_data")["_id"], paymentId) << "kept for the warning dialog";
    backend().deleteJson("/__test/fail");
    EXPECT_EQ(serverPayment(paymentId)["status"], "pending");
}
