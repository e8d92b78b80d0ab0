// Where an order's money stands, read from its payments and coupons: the rest a new payment may charge
// beside the card payments pending, the excess that may go back, what the order may still refund, what
// changed between a screen and the server, and when a charge beside a pending card payment is refused.
#include "core/i18n.h"
#include "core/money.h"
#include "domain/payment/order_money.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonObject payment(const char* mode, double cents, const char* status, const char* balance = "credit",
                    const char* provider = nullptr)
{
    QJsonObject p{{"_id", QString::fromLatin1(mode) + QString::number(cents) + status},
                  {"mode", mode},
                  {"amount", cents},
                  {"status", status},
                  {"balance", balance}};
    if (provider)
        p.insert("provider", provider);
    return p;
}

QJsonObject creditNote(qint64 cents) { return QJsonObject{{"is_credit", true}, {"amount_off", double(cents)}}; }

} // namespace

TEST(OrderMoney, ReadFromThePaymentsAndCouponsAsTheServerListsThem)
{
    struct Case
    {
        const char* name;
        qint64 left;
        QJsonArray payments;
        QJsonArray coupons;
        qint64 pendingCard, refundsUnderWay, credited, paid;
        qint64 restToCharge, excessLeft, refundable;
    };
    const Case cases[] = {
        {"nothing paid", 3000, {}, {}, 0, 0, 0, 0, 3000, 0, 0},
        {"a card payment waiting for its terminal",
         3000,
         {payment("credit-card", 1200, "pending", "credit", "nepting")},
         {},
         1200,
         0,
         0,
         0,
         1800,
         0,
         0},
        {"a server terminal's card payment and a payment link",
         3000,
         {payment("credit-card", 1000, "pending", "credit", "zaroruziveri"), payment("credit-card", 500, "pending")},
         {},
         1500,
         0,
         0,
         0,
         1500,
         0,
         0},
        {"pending card payments past the rest: nothing to charge",
         1000,
         {payment("credit-card", 1200, "pending", "credit", "nepting")},
         {},
         1200,
         0,
         0,
         0,
         0,
         0,
         0},
        {"failed and captured card payments are not pending",
         1000,
         {payment("credit-card", 2000, "captured"), payment("credit-card", 1000, "failed", "credit", "nepting")},
         {},
         0,
         0,
         0,
         2000,
         1000,
         0,
         2000},
        {"overpaid with a refund under way and a credit note",
         -2400,
         {payment("cash", 4800, "captured"), payment("credit-card", 800, "pending", "debit", "nepting")},
         QJsonArray{creditNote(1234), QJsonObject{{"is_credit", false}, {"amount_off", 500.0}}},
         0,
         800,
         1234,
         4800,
         0,
         366,
         4000},
        {"a captured refund is out of what was paid",
         0,
         {payment("cash", 3000, "captured"), payment("cash", 1000, "captured", "debit")},
         {},
         0,
         0,
         0,
         2000,
         0,
         0,
         2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderMoney money = orderMoneyOf("o1", c.left, c.payments, c.coupons);
        EXPECT_EQ(money.pendingCard, c.pendingCard);
        EXPECT_EQ(money.refundsUnderWay, c.refundsUnderWay);
        EXPECT_EQ(money.credited, c.credited);
        EXPECT_EQ(money.paid, c.paid);
        EXPECT_EQ(money.restToCharge(), c.restToCharge);
        EXPECT_EQ(money.excessLeft(), c.excessLeft);
        EXPECT_EQ(money.refundableOfOrder(), c.refundable);
    }
}

TEST(OrderMoney, WhatChangedBetweenTheScreenAndTheServer)
{
    const OrderMoney shown{.orderId = "o1", .left = 2400, .pendingCard = 0, .refundsUnderWay = 0, .credited = 0};
    const auto with = [&](auto change) {
        OrderMoney now = shown;
        change(now);
        return now;
    };
    struct Case
    {
        const char* name;
        OrderMoney now;
        unsigned changes;
    };
    const Case cases[] = {
        {"the same", shown, 0},
        {"another till paid", with([](OrderMoney& m) { m.left = 0; }), unsigned(MoneyChange::LessLeft)},
        {"a cash row refunded elsewhere", with([](OrderMoney& m) { m.left = 3400; }), unsigned(MoneyChange::MoreLeft)},
        {"a card payment started elsewhere", with([](OrderMoney& m) { m.pendingCard = 2400; }),
         unsigned(MoneyChange::CardPending)},
        {"the pending card payment approved", with([](OrderMoney& m) {
             m.left = 0;
             m.pendingCard = 0;
         }),
         unsigned(MoneyChange::LessLeft)},
        {"a refund sent to a terminal elsewhere", with([](OrderMoney& m) { m.refundsUnderWay = 800; }),
         unsigned(MoneyChange::RefundPending)},
        {"a credit note made elsewhere (the server's figures stay)", with([](OrderMoney& m) { m.credited = 1234; }),
         unsigned(MoneyChange::CreditNote)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moneyChanges(shown, c.now), c.changes);
        EXPECT_EQ(moneyChangeText(c.changes, c.now).isEmpty(), c.changes == 0);
    }
    OrderMoney pendingShown = shown;
    pendingShown.pendingCard = 2400;
    EXPECT_EQ(moneyChanges(pendingShown, shown), unsigned(MoneyChange::CardSettled));
}

TEST(OrderMoney, TheCashierReadsWhatChangedWithTheOrdersFigures)
{
    testenv::InFrench french;
    const OrderMoney now{.orderId = "o1", .left = 1200, .pendingCard = 1200};
    const QString text = moneyChangeText(unsigned(MoneyChange::LessLeft) | unsigned(MoneyChange::CardPending), now);
    EXPECT_TRUE(text.contains(formatCents(1200))) << text.toStdString();
    EXPECT_FALSE(text.contains(u"order_money.")) << "every text is translated: " << text.toStdString();
    const OrderMoney overpaid{.orderId = "o1", .left = -2400, .credited = 1234};
    EXPECT_TRUE(moneyChangeText(unsigned(MoneyChange::CreditNote), overpaid).contains(formatCents(1234)));
    EXPECT_TRUE(moneyChangeText(unsigned(MoneyChange::LessLeft), overpaid).contains(formatCents(1166)));
    // An excess all on its way back reads as the screens show it: nothing left to pay, nothing to give.
    const OrderMoney givenBack{.orderId = "o1", .left = -800, .refundsUnderWay = 800};
    const QString settled = moneyChangeText(unsigned(MoneyChange::LessLeft), givenBack);
    EXPECT_TRUE(settled.contains(formatCents(0))) << settled.toStdString();
    EXPECT_FALSE(settled.contains(formatCents(800))) << settled.toStdString();
}

// Credit notes made elsewhere are told with their number: one in the singular, in every language.
TEST(OrderMoney, OneCreditNoteIsToldInTheSingular)
{
    testenv::InFrench french; // puts English back at the end
    const struct
    {
        const char* language;
        int notes;
        const char* told;
    } cases[] = {
        {"fr", 1, "Un avoir de {amount} a été fait pour la commande."},
        {"fr", 2, "Des avoirs de {amount} ont été faits pour la commande."},
        {"en", 1, "A credit note of {amount} was made for the order."},
        {"en", 2, "Credit notes of {amount} were made for the order."},
        {"de", 1, "Für die Bestellung wurde eine Gutschrift über {amount} erstellt."},
        {"de", 2, "Für die Bestellung wurden Gutschriften über {amount} erstellt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.notes));
        ASSERT_TRUE(Translator::instance().load(QString::fromLatin1(c.language)));
        QJsonArray coupons;
        for (int i = 0; i < c.notes; ++i)
            coupons.append(creditNote(300 / c.notes));
        const OrderMoney now = orderMoneyOf("o1", -2400, {}, coupons);
        EXPECT_EQ(now.creditNotes, c.notes);
        const QString text = moneyChangeText(unsigned(MoneyChange::CreditNote), now);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.told).replace(QStringLiteral("{amount}"), formatCents(300))))
            << text.toStdString();
    }
}

TEST(OrderMoney, AChargeBesideAPendingCardPaymentStaysWithinTheRestItLeaves)
{
    struct Case
    {
        const char* name;
        qint64 left, pendingCard, cents;
        bool refused;
    };
    const Case cases[] = {
        {"nothing pending: the whole rest", 3000, 0, 3000, false},
        {"nothing pending: more than the rest stays the cashier's call", 3000, 0, 5000, false},
        {"the rest beside a pending payment of all of it", 3000, 3000, 3000, true},
        {"a part the pending payment leaves", 3000, 1000, 2000, false},
        {"past the part it leaves", 3000, 1000, 2001, true},
        {"a cent beside a pending payment of all of it", 3000, 3000, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OrderMoney now{.orderId = "o1", .left = c.left, .pendingCard = c.pendingCard};
        EXPECT_EQ(!chargeRefusal(now, c.cents).isEmpty(), c.refused);
    }
}
