// The rules of the card-terminal road without a terminal: the gateway decision over the device's
// state, the road a posted payment takes, which result belongs to which payment, what is sent to and
// logged for the terminal, the memory of results already applied, and what an answer to a hand-over
// says of it.
#include "core/inbound/nepting_handler.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/terminal_outcome.h"
#include "domain/payment/terminal_road.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

TerminalState state(std::optional<QString> token, QString server, bool merchant, bool virtualDevice = false,
                    bool canUseNepting = false, bool gatewayOpening = true)
{
    TerminalState s;
    s.token = std::move(token);
    s.serverTerminal = std::move(server);
    s.hasMerchantCode = merchant;
    s.virtualDevice = virtualDevice;
    s.canUseNepting = canUseNepting;
    s.gatewayOpening = gatewayOpening;
    return s;
}

} // namespace

TEST(TerminalRoadRules, GatewayDecisionFollowsTheDeviceState)
{
    struct Case
    {
        const char* name;
        TerminalState state;
        GatewayDecision decision;
        bool storedResultBlocks;
    };
    const Case cases[] = {
        {"mode without gateway", state(QString("tok"), "term_1", true, false, false, false), GatewayDecision::Unchanged,
         false},
        {"terminal with merchant code and token", state(QString("tok"), {}, true), GatewayDecision::Nepting, true},
        {"token and server terminal: the terminal", state(QString("tok"), "term_1", true), GatewayDecision::Nepting,
         true},
        {"server terminal without token", state(std::nullopt, "term_1", true), GatewayDecision::ServerTerminal, false},
        {"empty token is no login", state(QString(""), "term_1", true), GatewayDecision::ServerTerminal, false},
        {"nothing at all", state(std::nullopt, {}, true), GatewayDecision::Unchanged, false},
        {"tablet with a terminal beside it, not logged in", state(std::nullopt, {}, false, true, true),
         GatewayDecision::Login, false},
        {"tablet logged in", state(QString("tok"), {}, false, true, true), GatewayDecision::Nepting, true},
        {"tablet without a terminal beside it", state(std::nullopt, {}, false, true, false), GatewayDecision::Unchanged,
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gatewayDecision(c.state), c.decision) << c.name;
        EXPECT_EQ(storedResultBlocks(c.state), c.storedResultBlocks) << c.name;
    }
}

TEST(TerminalRoadRules, TheRoadFollowsTheMapAfterTheGatewayStep)
{
    QJsonObject map{{"mode", "credit-card"}, {"status", "captured"}};
    EXPECT_EQ(paymentRoadFor(map), PaymentRoad::Plain);
    markNeptingPayment(map, false);
    EXPECT_EQ(map["status"], "pending");
    EXPECT_EQ(map["is_cardprint"], false);
    EXPECT_EQ(paymentRoadFor(map), PaymentRoad::Nepting) << "a pending terminal payment always reaches a terminal";
    markNeptingPayment(map, true);
    EXPECT_EQ(map["status"], "charged");
    EXPECT_EQ(paymentRoadFor(map), PaymentRoad::Nepting);
    markLoginFailed(map, false);
    EXPECT_EQ(map["status"], "failed");
    EXPECT_EQ(map["provider"], "nepting");
    EXPECT_EQ(paymentRoadFor(map), PaymentRoad::Plain);
    QJsonObject server{{"mode", "credit-card"}, {"status", "captured"}};
    markServerTerminalPayment(server);
    EXPECT_EQ(server["provider"], "zaroruziveri");
    EXPECT_EQ(paymentRoadFor(server), PaymentRoad::ServerTerminal);
}

TEST(TerminalRoadRules, AResultBelongsToThePaymentItNames)
{
    const QJsonObject byPrivateData{{"MERCHANT_PRIVATE_DATA", "pay_1"}, {"MERCHANT_TRANS_ID", "pay_9"}};
    EXPECT_EQ(terminalResultPaymentId(byPrivateData), "pay_1");
    EXPECT_TRUE(resultNamesPayment(byPrivateData, "pay_1"));
    EXPECT_FALSE(resultNamesPayment(byPrivateData, "pay_9"));
    EXPECT_EQ(terminalResultPaymentId(QJsonObject{{"MERCHANT_TRS_ID", "pay_2"}}), "pay_2");
    EXPECT_FALSE(resultNamesPayment(QJsonObject{{"MERCHANT_TRS_ID", "pay_2"}}, "pay_1"));
    EXPECT_TRUE(resultNamesPayment(QJsonObject{{"GLOBAL_STATUS", "1"}}, "pay_1")) << "naming none: its own";
}

TEST(TerminalRoadRules, TransactionOptionsAndTheirLog)
{
    const NeptingTransactionArgs card =
        transactionArgsFor("secret-token", "7654321", "pay_1", false, 1999, "credit-card");
    EXPECT_EQ(card.amountCents, 1999);
    EXPECT_FALSE(card.paymentMode.has_value());
    EXPECT_EQ(transactionArgsFor("t", "m", "p", false, 1, "ancv").paymentMode, QString("ANCV"));
    EXPECT_EQ(transactionArgsFor("t", "m", "p", false, 1, "alma").paymentMode, QString("Alma"));
    const QJsonObject logged = loggedTransactionOptions(card);
    EXPECT_FALSE(logged.contains("token"));
    EXPECT_EQ(logged["amount"], "1999");
    EXPECT_EQ(logged["merchantTransId"], "pay_1");
    EXPECT_EQ(serverTerminalOf(QJsonObject{{"terminal", QJsonObject{{"_id", "term_e800"}}}}), "term_e800");
    EXPECT_EQ(serverTerminalOf(QJsonObject{{"terminal", "term_a"}}), "term_a");
    EXPECT_EQ(serverTerminalOf(QJsonObject{{"terminal", QJsonValue()}}), "");
}

// The start keeps an applied result for its limit from its applying: an older one goes, one without its
// time (kept by an earlier version) goes, one applied "later than now" (the clock set back) stays and
// counts from now.
TEST(TerminalRoadRules, TheStartForgetsAppliedResultsPastTheirLimit)
{
    using namespace std::chrono_literals;
    TempStore store;
    const auto result = [](const char* id) {
        return QJsonObject{{"MERCHANT_TRANS_ID", id}, {"GLOBAL_STATUS", "1"}, {"POS_FINAL_AMOUNT", "500"}};
    };
    markTerminalResultSettled(result("old"));
    store.clock().advance(2min);
    markTerminalResultSettled(result("recent"));
    store.clock().advance(kSettledResultKept - 1min);
    QJsonArray settled = neptingBox().get("settled_transactions").toArray();
    settled.append("untimed|1|500");
    QJsonObject ahead = settled.at(1).toObject();
    ahead["fingerprint"] = "ahead|1|500";
    ahead["settledAt"] = double(store.clock().now().addSecs(3600).toMSecsSinceEpoch());
    settled.append(ahead);
    neptingBox().put("settled_transactions", settled);

    forgetOldSettledResults();
    EXPECT_FALSE(isSettledTerminalResult(result("old")));
    EXPECT_TRUE(isSettledTerminalResult(result("recent")));
    EXPECT_TRUE(isSettledTerminalResult(result("ahead")));
    EXPECT_EQ(neptingBox().get("settled_transactions").toArray().size(), 2);
    EXPECT_EQ(neptingBox().get("settled_transactions")[1]["settledAt"].toInteger(),
              store.clock().now().toMSecsSinceEpoch());

    store.clock().advance(kSettledResultKept);
    forgetOldSettledResults();
    EXPECT_FALSE(isSettledTerminalResult(result("recent")));
    EXPECT_FALSE(isSettledTerminalResult(result("ahead"))) << "counted from the start that saw it";
    EXPECT_FALSE(neptingBox().contains("settled_transactions"));
}

TEST(TerminalRoadRules, AppliedResultsAreRememberedByPaymentStatusAndAmount)
{
    TempStore store;
    const QJsonObject notFinal{{"MERCHANT_TRANS_ID", "pay_1"}, {"GLOBAL_STATUS", "9"}, {"POS_FINAL_AMOUNT", "500"}};
    QJsonObject final = notFinal;
    final["GLOBAL_STATUS"] = "1";
    EXPECT_FALSE(isSettledTerminalResult(notFinal));
    markTerminalResultSettled(notFinal);
    markTerminalResultSettled(notFinal);
    EXPECT_TRUE(isSettledTerminalResult(notFinal));
    EXPECT_FALSE(isSettledTerminalResult(final)) << "the final result of the same payment still counts";
    EXPECT_EQ(neptingBox().get("settled_transactions").toArray().size(), 1);
    EXPECT_TRUE(claimTerminalCall("pay_7"));
    EXPECT_FALSE(claimTerminalCall("pay_7"));
    EXPECT_FALSE(claimTerminalCall(""));
}

// Only an answer that says so is a refusal: the payment it carries when it carries one, else a 2xx
// saying no, or an error status by which the server says it did not act (400, 401, 403, 404, 422). Any
// other answer (a 5xx, whatever the server or a gateway meant by it; a 408, 409 or 429; a redirect; a
// page; no answer) leaves the outcome unknown: the terminal may have taken the card.
TEST(TerminalRoadRules, WhatAHandOversAnswerSaysOfIt)
{
    const QJsonObject error{{"error", "Paiement refusé"}};
    const auto carrying = [](const QJsonValue& success, const char* status) {
        QJsonObject body{{"payment", QJsonObject{{"_id", "pay_1"}, {"status", status}}}};
        if (!success.isUndefined())
            body.insert("success", success);
        return body;
    };
    const QJsonValue noSuccess(QJsonValue::Undefined);
    const struct
    {
        const char* what;
        std::optional<int> status;
        QJsonValue body;
        TerminalOutcome outcome;
    } cases[] = {
        {"taken", 200, QJsonObject{{"success", true}}, TerminalOutcome::Made},
        {"taken, the payment captured", 200, carrying(true, "captured"), TerminalOutcome::Made},
        {"taken, the payment still pending", 200, carrying(true, "pending"), TerminalOutcome::Unknown},
        {"taken, the payment failed", 200, carrying(true, "failed"), TerminalOutcome::Refused},
        {"refused in a 200", 200, QJsonObject{{"success", false}, {"error", "Refusé"}}, TerminalOutcome::Refused},
        {"refused as text", 200, QJsonObject{{"success", "false"}}, TerminalOutcome::Refused},
        {"refused, the payment failed", 200, carrying(false, "failed"), TerminalOutcome::Refused},
        {"refused, the payment captured", 200, carrying(false, "captured"), TerminalOutcome::Made},
        {"refused, the payment pending", 200, carrying(false, "pending"), TerminalOutcome::Unknown},
        {"a 200 that says neither", 200, QJsonObject{{"payment", QJsonObject()}}, TerminalOutcome::Unknown},
        {"a 200 with only the payment captured", 200, carrying(noSuccess, "captured"), TerminalOutcome::Made},
        {"a 200 page", 200, QStringLiteral("<html>Wi-Fi</html>"), TerminalOutcome::Unknown},
        {"the server's 400", 400, error, TerminalOutcome::Refused},
        {"the server's 401", 401, error, TerminalOutcome::Refused},
        {"the server's 403", 403, error, TerminalOutcome::Refused},
        {"the server's 404", 404, error, TerminalOutcome::Refused},
        {"the server's 422", 422, error, TerminalOutcome::Refused},
        {"a 404 page", 404, QStringLiteral("<html>Not Found</html>"), TerminalOutcome::Unknown},
        {"a 408", 408, error, TerminalOutcome::Unknown},
        {"the same key still at work: 409", 409, error, TerminalOutcome::Unknown},
        {"a 429", 429, error, TerminalOutcome::Unknown},
        {"another 4xx", 405, error, TerminalOutcome::Unknown},
        {"the server's 500", 500, error, TerminalOutcome::Unknown},
        {"a 500 saying no", 500, QJsonObject{{"success", false}, {"error", "Échec"}}, TerminalOutcome::Unknown},
        {"a 500 after the terminal captured", 500, carrying(false, "captured"), TerminalOutcome::Made},
        {"a 500 with the payment failed", 500, carrying(false, "failed"), TerminalOutcome::Refused},
        {"a gateway's 502", 502, error, TerminalOutcome::Unknown},
        {"a gateway's 503", 503, error, TerminalOutcome::Unknown},
        {"a gateway's 504", 504, error, TerminalOutcome::Unknown},
        {"a 500 page from a proxy", 500, QStringLiteral("Internal Server Error"), TerminalOutcome::Unknown},
        {"a redirect", 302, QJsonObject(), TerminalOutcome::Unknown},
        {"a redirect saying no", 302, QJsonObject{{"success", false}}, TerminalOutcome::Unknown},
        {"no answer", std::nullopt, QJsonValue(), TerminalOutcome::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handOverOutcome(c.status, c.body), c.outcome) << c.what;
}

TEST(TerminalRoadRules, AHandOverReadFromTheClientsResult)
{
    HttpResult made;
    made.statusCode = 200;
    made.data = QJsonObject{{"success", true}, {"payment", QJsonObject{{"status", "captured"}}}};
    EXPECT_EQ(readHandOver(made).outcome, TerminalOutcome::Made);
    EXPECT_FALSE(readHandOver(made).recordedFailed());

    HttpResult refused;
    refused.statusCode = 200;
    refused.data = QJsonObject{{"success", false}, {"error", "Refusé"}, {"payment", QJsonObject{{"status", "failed"}}}};
    EXPECT_EQ(readHandOver(refused).outcome, TerminalOutcome::Refused);
    EXPECT_TRUE(readHandOver(refused).recordedFailed());
    EXPECT_EQ(readHandOver(refused).error, "Refusé");

    HttpResult serverError;
    serverError.statusCode = 500;
    serverError.data = QJsonObject{{"error", "Échec"}};
    serverError.failure = RequestFailure{.statusCode = 500, .body = serverError.data, .hasAnswer = true};
    EXPECT_EQ(readHandOver(serverError).outcome, TerminalOutcome::Unknown) << "the server failed, not where";
    EXPECT_FALSE(readHandOver(serverError).recordedFailed()) << "the payment is left as it was";
    EXPECT_EQ(readHandOver(serverError).error, "Échec");

    HttpResult notFound;
    notFound.statusCode = 404;
    notFound.data = QJsonObject{{"success", false}, {"error", "Paiement introuvable"}};
    notFound.failure = RequestFailure{.statusCode = 404, .body = notFound.data, .hasAnswer = true};
    EXPECT_EQ(readHandOver(notFound).outcome, TerminalOutcome::Refused);
    EXPECT_EQ(readHandOver(notFound).error, "Paiement introuvable");

    HttpResult cut;
    cut.failure = RequestFailure{.kind = "connection error", .hasAnswer = false};
    EXPECT_EQ(readHandOver(cut).outcome, TerminalOutcome::Unknown);
    EXPECT_TRUE(readHandOver(cut).answer.isNull());
}
