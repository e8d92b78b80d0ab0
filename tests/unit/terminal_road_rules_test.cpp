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

// How a failed comparison shows a card rest.
void PrintTo(const CardRest& rest, std::ostream* out)
{
    *out << "{left " << rest.left << ", pending " << rest.pending << ", linked " << rest.linked << ", undecided "
         << rest.undecided << "}";
}

namespace {

QJsonValue cardPayment(const char* id, const char* mode, const char* status, qint64 cents,
                       const QJsonObject& extra = {})
{
    QJsonObject p{{"_id", id}, {"mode", mode}, {"status", status}, {"amount", cents}, {"balance", "credit"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return QJsonValue(p);
}

QJsonObject at(const char* createdOn) { return QJsonObject{{"created_on", createdOn}}; }
QJsonObject at(const char* createdOn, const QJsonObject& more)
{
    QJsonObject extra = more;
    extra.insert("created_on", createdOn);
    return extra;
}

} // namespace

// Which pending payments hold a card's rest back: the card mode, a terminal's, a payment link (in any
// mode); never a refund, a settled payment or another mode's pending payment.
TEST(TerminalRoadRules, PendingCardPaymentsAndPaymentLinks)
{
    struct Case
    {
        const char* name;
        QJsonValue payment;
        bool card;
        bool link;
    };
    const QJsonObject link{{"expires_time", "30"}};
    const Case cases[] = {
        {"a card payment waiting for its terminal", cardPayment("p", "credit-card", "pending", 100), true, false},
        {"a holiday voucher on the terminal", cardPayment("p", "ancv", "pending", 100, {{"provider", "nepting"}}), true,
         false},
        {"a payment link", cardPayment("p", "credit-card", "pending", 100, link), true, true},
        {"a payment link already sent", cardPayment("p", "credit-card", "pending", 100, {{"link", "https://pay/x"}}),
         true, true},
        {"a payment link in another mode", cardPayment("p", "gift-voucher", "pending", 100, link), true, true},
        {"a pending cheque", cardPayment("p", "check", "pending", 100), false, false},
        {"a cheque with no validity", cardPayment("p", "check", "pending", 100, {{"expires_time", QJsonValue()}}),
         false, false},
        {"a paid payment link", cardPayment("p", "credit-card", "captured", 100, link), false, false},
        {"a refund", cardPayment("p", "credit-card", "pending", 100, {{"balance", "debit"}, {"expires_time", "30"}}),
         false, false},
        {"handed to a terminal, with a validity",
         cardPayment("p", "credit-card", "pending", 100, {{"provider", "nepting"}, {"expires_time", "30"}}), true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pendingCardPayment(Payment(c.payment)), c.card);
        EXPECT_EQ(pendingPaymentLink(Payment(c.payment)), c.link);
    }
}

// The rest a card tile charges: what is left less the card payments still waiting for a terminal or a
// link; with a payment named, only those the server recorded before it, by the times it stamped on
// them, whatever order it lists them in (here newest first).
TEST(TerminalRoadRules, CardRestCountsThePendingCardPaymentsRecordedBefore)
{
    const QJsonArray payments{
        cardPayment("p_last", "credit-card", "pending", 900, at("2026-12-16T10:00:04.000Z")),
        cardPayment("p_check", "check", "pending", 600, at("2026-12-16T10:00:03.500Z")),
        cardPayment("p_print", "credit-card", "charged", 800, at("2026-12-16T10:00:03.200Z", {{"is_cardprint", true}})),
        cardPayment("p_refund", "credit-card", "pending", 400, at("2026-12-16T10:00:03.000Z", {{"balance", "debit"}})),
        cardPayment("p_server", "credit-card", "pending", 200,
                    at("2026-12-16T11:00:02.000+01:00", {{"provider", "zaroruziveri"}})),
        cardPayment("p_ancv", "ancv", "pending", 300, at("2026-12-16T10:00:01.000Z", {{"provider", "nepting"}})),
        cardPayment("p_failed", "credit-card", "failed", 700, at("2026-12-16T10:00:00.500Z")),
        cardPayment("p_card", "credit-card", "pending", 1000, at("2026-12-16T10:00:00.000Z")),
        cardPayment("p_cash", "cash", "captured", 500, at("2026-12-16T09:59:00.000Z")),
    };
    struct Case
    {
        const char* before;
        std::optional<CardRest> rest;
    };
    const Case cases[] = {
        {"", CardRest{.left = 3000, .pending = 1000 + 300 + 200 + 900}},
        {"p_cash", CardRest{.left = 3000, .pending = 0}},
        {"p_card", CardRest{.left = 3000, .pending = 0}},
        {"p_ancv", CardRest{.left = 3000, .pending = 1000}},
        {"p_last", CardRest{.left = 3000, .pending = 1000 + 300 + 200}},
        {"p_unknown", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        EXPECT_EQ(cardRestOf(3000, payments, QString::fromLatin1(c.before)), c.rest);
    }
    EXPECT_EQ(cardRestOf(3000, payments)->rest(), 600);
    EXPECT_EQ(cardRestOf(-500, {})->rest(), -500);
}

// Two pending card payments of one order, this till's ("mine", 2000) and another (1000): the other
// counts when it was recorded first; when the times cannot say (a time missing or unreadable, the
// same instant) it counts too, as undecided, so that both tills withdraw rather than both charge.
TEST(TerminalRoadRules, CardRestWeighsTheOtherPaymentByTheRecordedTimes)
{
    const QJsonValue none;
    struct Case
    {
        const char* name;
        QJsonValue mine;
        QJsonValue other;
        bool otherListedFirst;
        CardRest rest;
    };
    const QJsonObject link{{"expires_time", "30"}};
    const Case cases[] = {
        {"the other recorded first, listed after", "2026-12-16T10:00:01.000Z", "2026-12-16T10:00:00.000Z", false,
         CardRest{.left = 3000, .pending = 1000}},
        {"the other recorded after, listed first", "2026-12-16T10:00:00.000Z", "2026-12-16T10:00:01.000Z", true,
         CardRest{.left = 3000}},
        {"a millisecond apart", "2026-12-16T10:00:00.121Z", "2026-12-16T10:00:00.120Z", false,
         CardRest{.left = 3000, .pending = 1000}},
        {"the same instant in two zones", "2026-12-16T11:00:00.000+01:00", "2026-12-16T10:00:00.000Z", false,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
        {"the same instant, the other listed first", "2026-12-16T10:00:00.000Z", "2026-12-16T10:00:00.000Z", true,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
        {"the other without a time", "2026-12-16T10:00:00.000Z", none, false,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
        {"mine without a time", none, "2026-12-16T10:00:01.000Z", true,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
        {"the other's time unreadable", "2026-12-16T10:00:00.000Z", "hier", false,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
        {"the other's time a number", "2026-12-16T10:00:00.000Z", 1765879200000.0, false,
         CardRest{.left = 3000, .pending = 1000, .undecided = 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject mine = cardPayment("mine", "credit-card", "pending", 2000).toObject();
        QJsonObject other = cardPayment("other", "credit-card", "pending", 1000, {{"provider", "nepting"}}).toObject();
        if (!c.mine.isNull())
            mine.insert("created_on", c.mine);
        if (!c.other.isNull())
            other.insert("created_on", c.other);
        const QJsonArray payments = c.otherListedFirst ? QJsonArray{other, mine} : QJsonArray{mine, other};
        EXPECT_EQ(cardRestOf(3000, payments, "mine"), c.rest);
    }

    // A payment link sent before counts as a link.
    const QJsonArray linked{
        cardPayment("mine", "credit-card", "pending", 2000, at("2026-12-16T10:00:01.000Z")),
        cardPayment("sent", "credit-card", "pending", 1000, at("2026-12-16T10:00:00.000Z", link)),
        cardPayment("terminal", "credit-card", "pending", 500, at("2026-12-16T10:00:00.500Z")),
    };
    EXPECT_EQ(cardRestOf(3000, linked, "mine"), (CardRest{.left = 3000, .pending = 1500, .linked = 1000}));
}

// The cashier reads what holds the rest: a terminal, a payment link, or both, with the amounts.
TEST(TerminalRoadRules, ThePendingReasonNamesALinkOrATerminal)
{
    const QString terminal = pendingCardReason(CardRest{.left = 3000, .pending = 1200});
    EXPECT_EQ(terminal, pendingCardReason(1200));
    EXPECT_TRUE(terminal.contains("terminal")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains(formatCents(1200)));

    const QString link = pendingCardReason(CardRest{.left = 3000, .pending = 1200, .linked = 1200});
    EXPECT_TRUE(link.contains("payment link")) << link.toStdString();
    EXPECT_FALSE(link.contains("terminal")) << link.toStdString();
    EXPECT_TRUE(link.contains(formatCents(1200)));

    const QString both = pendingCardReason(CardRest{.left = 3000, .pending = 1200, .linked = 500});
    EXPECT_TRUE(both.contains("payment link") && both.contains("terminal")) << both.toStdString();
    EXPECT_TRUE(both.contains(formatCents(700)) && both.contains(formatCents(500))) << both.toStdString();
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
