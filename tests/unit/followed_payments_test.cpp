// Which card payments and refunds still pending nothing follows any more ("to check"): what this till
// follows now is held in memory, what it handed to a terminal is remembered across a start, and a
// payment another till handed over counts as followed there until its terminal can no longer answer.
#include "core/clock.h"
#include "core/seams.h"
#include "core/store/hive_helper.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/followed_payments.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/refunds.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

// A pending payment of 16.50 recorded `ago` before now (no "created_on" without it).
QJsonObject pending(const char* id, const QDateTime& now, std::optional<std::chrono::seconds> ago,
                    const QJsonObject& extra = {})
{
    QJsonObject p{{"_id", id},           {"mode", "credit-card"}, {"amount", 1650},
                  {"status", "pending"}, {"balance", "credit"},   {"provider", "zaroruziveri"}};
    if (ago)
        p.insert("created_on", now.addSecs(-ago->count()).toUTC().toString(Qt::ISODateWithMs));
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

QJsonObject refund(const char* id, const QDateTime& now, std::optional<std::chrono::seconds> ago)
{
    return pending(id, now, ago, {{"balance", "debit"}, {"provider", QJsonValue()}, {"amount", 1000}});
}

bool toCheck(const QJsonObject& payment) { return terminalOutcomeToCheck(Payment(payment)); }

// What the app held in memory is gone; the store stays.
void restart(TempStore& store)
{
    store.restart();
    resetSeams();
    appclock::setClock(&store.clock());
}

} // namespace

// A payment of another till (or one this till no longer remembers handing over) is followed there,
// for all this till can tell, until its terminal can no longer answer it; a link, or a payment that
// ended, is never to check.
TEST(FollowedPayments, AnotherTillsPaymentIsToCheckOncePastItsAnswerLimit)
{
    TempStore store;
    const QDateTime now = store.clock().now();
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(kCardSaleAnswerLimit);
    const auto refundLimit = std::chrono::duration_cast<std::chrono::seconds>(kRefundAnswerLimit);
    struct Case
    {
        const char* name;
        QJsonObject payment;
        bool toCheck;
    };
    const Case cases[] = {
        {"a sale recorded a minute ago", pending("p1", now, 60s), false},
        {"a sale just within its limit", pending("p2", now, limit - 1s), false},
        {"a sale past its limit", pending("p3", now, limit + 1s), true},
        {"a card-terminal sale past its limit", pending("p4", now, limit + 1s, {{"provider", "nepting"}}), true},
        {"a sale whose recording time is unknown", pending("p5", now, std::nullopt), false},
        {"a sale whose recording time is unreadable", pending("p6", now, std::nullopt, {{"created_on", "soon"}}),
         false},
        {"a refund within its limit", refund("r1", now, refundLimit - 1s), false},
        {"a refund past its limit", refund("r2", now, refundLimit + 1s), true},
        {"a payment link past the limit",
         pending("l1", now, limit + 1h, {{"provider", QJsonValue()}, {"expires_time", 30}}), false},
        {"a captured sale", pending("c1", now, limit + 1h, {{"status", "captured"}}), false},
        {"a failed sale", pending("f1", now, limit + 1h, {{"status", "failed"}}), false},
        {"a cash payment left pending", pending("k1", now, limit + 1h, {{"mode", "cash"}, {"provider", QJsonValue()}}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCheck(c.payment), c.toCheck);
    }
}

// A sale or refund this till hands over is followed while its attempt holds it; once let go, or once
// the app started again, nothing follows it, however recently it was recorded.
TEST(FollowedPayments, WhatThisTillHandedOverIsToCheckOnceNothingHereFollowsIt)
{
    TempStore store;
    const QDateTime now = store.clock().now();
    const QJsonObject sale = pending("sale", now, 30s);
    const QJsonObject serverRefund = refund("refund", now, 30s);
    const QJsonObject other = pending("other", now, 30s);
    {
        const FollowedCardPayment attempt(QStringLiteral("sale"));
        const FollowedTerminalAnswer handOver(QStringLiteral("refund"));
        EXPECT_TRUE(cardPaymentFollowed());
        EXPECT_FALSE(toCheck(sale));
        EXPECT_FALSE(toCheck(serverRefund));
    }
    EXPECT_FALSE(cardPaymentFollowed());
    EXPECT_TRUE(toCheck(sale)) << "its attempt ended without an outcome";
    EXPECT_TRUE(toCheck(serverRefund));
    EXPECT_FALSE(toCheck(other)) << "another till's, recorded half a minute ago";

    // Held again across a start: what the ended process held counts for nothing.
    auto held = std::make_unique<FollowedCardPayment>(QStringLiteral("other"));
    EXPECT_FALSE(toCheck(other));
    restart(store);
    EXPECT_TRUE(toCheck(other)) << "handed over by this till before the start";
    EXPECT_TRUE(toCheck(sale));
    held.reset();
    EXPECT_TRUE(toCheck(other));
}

// A refund on the card terminal is answered to the refund recorder whatever screen is shown: it is
// followed for the rest of the run while the terminal may still answer it, and not after a start.
TEST(FollowedPayments, ACardTerminalRefundIsFollowedForTheRunWithinItsAnswerLimit)
{
    TempStore store;
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "the app started again" : "in the same run");
        const QJsonObject card = refund(restarted ? "r2" : "r1", store.clock().now(), 0s);
        followAnswerWithin(card["_id"].toString(), kRefundAnswerLimit);
        store.clock().advance(kRefundAnswerLimit - 1s);
        if (restarted)
            restart(store);
        EXPECT_EQ(toCheck(card), restarted);
        store.clock().advance(1s);
        EXPECT_TRUE(toCheck(card));
    }
}

// The refusal beside card payments pending names those to check apart, with how to settle them, and
// keeps today's words for the others; the order's money counts them.
TEST(FollowedPayments, TheRefusalTellsAPaymentToCheckApart)
{
    TempStore store;
    const QDateTime now = store.clock().now();
    const auto past = std::chrono::duration_cast<std::chrono::seconds>(kCardSaleAnswerLimit) + 1s;
    const QJsonArray payments{pending("old", now, past), pending("new", now, 60s, {{"amount", 500}}),
                              refund("r", now, past)};
    const OrderMoney money = orderMoneyOf("ord", 3000, payments, {});
    EXPECT_EQ(money.pendingCard, 2150);
    EXPECT_EQ(money.cardToCheck, 1650);
    EXPECT_EQ(cardPaymentsToCheckCents(payments), 1650);
    EXPECT_EQ(refundsToCheckCents(payments), 1000);
    EXPECT_EQ(pendingCardReason(money), cardPaymentsToCheckReason(1650, pendingCardReason(500)));
    EXPECT_EQ(chargeRefusal(money, 1000), pendingCardReason(money));

    const OrderMoney allToCheck = orderMoneyOf("ord", 3000, QJsonArray{payments[0]}, {});
    EXPECT_EQ(pendingCardReason(allToCheck), cardPaymentsToCheckReason(1650));
    const OrderMoney noneToCheck = orderMoneyOf("ord", 3000, QJsonArray{payments[1]}, {});
    EXPECT_EQ(pendingCardReason(noneToCheck), pendingCardReason(500));
    EXPECT_NE(cardPaymentsToCheckReason(1650), pendingCardReason(1650));
}
