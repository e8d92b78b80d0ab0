// Where an order's money stands, read from its payments and coupons: the rest a new payment may charge
// beside the card payments pending, the excess that may go back, what the order may still refund, what
// changed between a screen and the server, and when a charge beside a pending card payment is refused.
#include "core/i18n.h"
#include "core/money.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/order_money.h"
#include "domain/payment/payment_record.h"
#include "support/test_clock.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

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

// How a failed comparison shows an order's money.
void PrintTo(const OrderMoney& money, std::ostream* out)
{
    *out << "{left " << money.left << ", pendingCard " << money.pendingCard << ", pendingLink " << money.pendingLink
         << ", undecided " << money.undecided << ", paid " << money.paid << "}";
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

// The pending card payments an order's money counts, with `before` named.
std::optional<OrderMoney> pendingBefore(qint64 left, const QJsonArray& payments, const QString& before)
{
    std::optional<OrderMoney> money = orderMoneyBefore("o1", left, payments, {}, before);
    if (money)
        money->paid = 0; // the captured payments are another test's
    return money;
}

} // namespace

// Which pending payments hold a card's rest back: the card mode, a terminal's, a payment link (in any
// mode) still open; never a refund, a settled payment, another mode's pending payment, nor a link
// whose validity ran out ("expires_time" minutes after "created_on", on the app clock).
TEST(OrderMoney, PendingCardPaymentsAndPaymentLinks)
{
    TestClock clock;
    clock.setNow(QDateTime::fromString("2026-12-16T10:30:00.000Z", Qt::ISODateWithMs));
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
        {"a link of 30 minutes recorded 29 minutes ago",
         cardPayment("p", "credit-card", "pending", 100, at("2026-12-16T10:01:00.000Z", link)), true, true},
        {"a link of 30 minutes recorded 30 minutes ago: run out",
         cardPayment("p", "credit-card", "pending", 100, at("2026-12-16T10:00:00.000Z", link)), false, false},
        {"a link of 15 minutes (a number) recorded an hour before, in another zone",
         cardPayment("p", "credit-card", "pending", 100, at("2026-12-16T10:29:00.000+01:00", {{"expires_time", 15}})),
         false, false},
        {"a link whose recording time cannot be read stays open",
         cardPayment("p", "credit-card", "pending", 100, at("hier", link)), true, true},
        {"a link whose validity cannot be read stays open",
         cardPayment("p", "credit-card", "pending", 100, at("2026-12-16T08:00:00.000Z", {{"expires_time", "bientôt"}})),
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pendingCardPayment(Payment(c.payment)), c.card);
        EXPECT_EQ(pendingPaymentLink(Payment(c.payment)), c.link);
    }
}

// The rest a card charge may take: what is left less the card payments still waiting for a terminal or
// a link; with a payment named, only those the server recorded before it, by the times it stamped on
// them, whatever order it lists them in (here newest first).
TEST(OrderMoney, ACardChargeCountsThePendingCardPaymentsRecordedBefore)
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
        std::optional<qint64> pending;
    };
    const Case cases[] = {
        {"", 1000 + 300 + 200 + 900}, {"p_cash", 0}, {"p_card", 0}, {"p_ancv", 1000}, {"p_last", 1000 + 300 + 200},
        {"p_unknown", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const std::optional<OrderMoney> money = pendingBefore(3000, payments, QString::fromLatin1(c.before));
        ASSERT_EQ(money.has_value(), c.pending.has_value());
        if (money) {
            EXPECT_EQ(money->pendingCard, *c.pending);
        }
    }
    EXPECT_EQ(orderMoneyOf("o1", 3000, payments, {}).restToCharge(), 600);
    EXPECT_EQ(orderMoneyOf("o1", 3000, payments, {}).paid, 500 + 800);
    EXPECT_EQ(orderMoneyOf("o1", -500, {}, {}).restToCharge(), 0);
}

// Two pending card payments of one order, this till's ("mine", 2000) and another (1000): the other
// counts when it was recorded first; when the times cannot say (a time missing or unreadable, the
// same instant) it counts too, as undecided, so that both tills withdraw rather than both charge.
TEST(OrderMoney, ACardChargeWeighsTheOtherPaymentByTheRecordedTimes)
{
    const QJsonValue none;
    struct Case
    {
        const char* name;
        QJsonValue mine;
        QJsonValue other;
        bool otherListedFirst;
        qint64 pending, undecided;
    };
    const Case cases[] = {
        {"the other recorded first, listed after", "2026-12-16T10:00:01.000Z", "2026-12-16T10:00:00.000Z", false, 1000,
         0},
        {"the other recorded after, listed first", "2026-12-16T10:00:00.000Z", "2026-12-16T10:00:01.000Z", true, 0, 0},
        {"a millisecond apart", "2026-12-16T10:00:00.121Z", "2026-12-16T10:00:00.120Z", false, 1000, 0},
        {"the same instant in two zones", "2026-12-16T11:00:00.000+01:00", "2026-12-16T10:00:00.000Z", false, 1000,
         1000},
        {"the same instant, the other listed first", "2026-12-16T10:00:00.000Z", "2026-12-16T10:00:00.000Z", true, 1000,
         1000},
        {"the other without a time", "2026-12-16T10:00:00.000Z", none, false, 1000, 1000},
        {"mine without a time", none, "2026-12-16T10:00:01.000Z", true, 1000, 1000},
        {"the other's time unreadable", "2026-12-16T10:00:00.000Z", "hier", false, 1000, 1000},
        {"the other's time a number", "2026-12-16T10:00:00.000Z", 1765879200000.0, false, 1000, 1000},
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
        EXPECT_EQ(pendingBefore(3000, payments, "mine"),
                  (OrderMoney{.orderId = "o1", .left = 3000, .pendingCard = c.pending, .undecided = c.undecided}));
    }

    // A payment link sent before counts as a link.
    const QJsonObject link{{"expires_time", "30"}};
    const QJsonArray linked{
        cardPayment("mine", "credit-card", "pending", 2000, at("2026-12-16T10:00:01.000Z")),
        cardPayment("sent", "credit-card", "pending", 1000, at("2026-12-16T10:00:00.000Z", link)),
        cardPayment("terminal", "credit-card", "pending", 500, at("2026-12-16T10:00:00.500Z")),
    };
    TestClock clock;
    clock.setNow(QDateTime::fromString("2026-12-16T10:00:02.000Z", Qt::ISODateWithMs));
    EXPECT_EQ(pendingBefore(3000, linked, "mine"),
              (OrderMoney{.orderId = "o1", .left = 3000, .pendingCard = 1500, .pendingLink = 1000}));
}

// The cashier reads what holds the rest: a terminal, a payment link, or both, with the amounts; in the
// gate's banner of what changed as in the refusal.
TEST(OrderMoney, ThePendingReasonNamesALinkOrATerminal)
{
    const QString terminal = pendingCardReason(OrderMoney{.left = 3000, .pendingCard = 1200});
    EXPECT_EQ(terminal, pendingCardReason(1200));
    EXPECT_TRUE(terminal.contains("terminal")) << terminal.toStdString();
    EXPECT_TRUE(terminal.contains(formatCents(1200)));

    const QString link = pendingCardReason(OrderMoney{.left = 3000, .pendingCard = 1200, .pendingLink = 1200});
    EXPECT_TRUE(link.contains("payment link")) << link.toStdString();
    EXPECT_FALSE(link.contains("terminal")) << link.toStdString();
    EXPECT_TRUE(link.contains(formatCents(1200)));

    const QString both = pendingCardReason(OrderMoney{.left = 3000, .pendingCard = 1200, .pendingLink = 500});
    EXPECT_TRUE(both.contains("payment link") && both.contains("terminal")) << both.toStdString();
    EXPECT_TRUE(both.contains(formatCents(700)) && both.contains(formatCents(500))) << both.toStdString();

    const unsigned started = unsigned(MoneyChange::CardPending);
    const QString linkChange =
        moneyChangeText(started, OrderMoney{.left = 3000, .pendingCard = 1200, .pendingLink = 1200});
    EXPECT_TRUE(linkChange.contains("payment link")) << linkChange.toStdString();
    EXPECT_FALSE(linkChange.contains("terminal")) << linkChange.toStdString();
    const QString bothChange =
        moneyChangeText(started, OrderMoney{.left = 3000, .pendingCard = 1200, .pendingLink = 500});
    EXPECT_TRUE(bothChange.contains("payment link") && bothChange.contains("terminal")) << bothChange.toStdString();
    EXPECT_TRUE(bothChange.contains(formatCents(700)) && bothChange.contains(formatCents(500)));

    // A card payment nothing follows any more (its till was restarted, its hand-over unanswered) waits
    // for no terminal: it is named to check, beside one still followed.
    const QString toCheck =
        moneyChangeText(started, OrderMoney{.left = 3000, .pendingCard = 1200, .cardToCheck = 1200});
    EXPECT_TRUE(toCheck.contains("to check")) << toCheck.toStdString();
    EXPECT_FALSE(toCheck.contains("is waiting for its terminal")) << toCheck.toStdString();
    const QString followedAndToCheck =
        moneyChangeText(started, OrderMoney{.left = 3000, .pendingCard = 1200, .cardToCheck = 500});
    EXPECT_TRUE(followedAndToCheck.contains("is waiting for its terminal") && followedAndToCheck.contains("to check"))
        << followedAndToCheck.toStdString();
    EXPECT_TRUE(followedAndToCheck.contains(formatCents(700)) && followedAndToCheck.contains(formatCents(500)));
}

// An order read to move money is read strictly: whole cents, every payment with its amount and status.
// Anything else is no order to charge from.
TEST(OrderMoney, AnOrderIsReadToMoveMoneyOnlyWhenItsAmountsAreWholeCents)
{
    const QJsonObject card{{"_id", "p1"}, {"mode", "credit-card"}, {"status", "pending"}, {"amount", 1500}};
    const auto with = [](QJsonObject payment, const char* key, const QJsonValue& value) {
        if (value.isUndefined())
            payment.remove(QString::fromLatin1(key));
        else
            payment.insert(QString::fromLatin1(key), value);
        return payment;
    };
    struct Case
    {
        const char* name;
        QJsonObject order;
        bool readable;
    };
    const Case cases[] = {
        {"whole cents", {{"leftToPay", 1500}, {"payments", QJsonArray{card}}, {"coupons", QJsonArray{}}}, true},
        {"overpaid", {{"leftToPay", -300}, {"payments", QJsonArray{}}}, true},
        {"lists absent", {{"leftToPay", 0}}, true},
        {"the rest as a text", {{"leftToPay", "15.00"}, {"payments", QJsonArray{}}}, false},
        {"the rest as a comma text", {{"leftToPay", "15,00"}}, false},
        {"the rest as a fraction", {{"leftToPay", 1500.5}}, false},
        {"no rest: an error answer", {{"success", false}, {"error", "Commande introuvable"}}, false},
        {"a null rest", {{"leftToPay", QJsonValue()}}, false},
        {"payments not a list", {{"leftToPay", 1500}, {"payments", "none"}}, false},
        {"a payment without its amount",
         {{"leftToPay", 1500}, {"payments", QJsonArray{with(card, "amount", QJsonValue::Undefined)}}},
         false},
        {"a payment amount as a text",
         {{"leftToPay", 1500}, {"payments", QJsonArray{with(card, "amount", "15.00")}}},
         false},
        {"a payment without its status",
         {{"leftToPay", 1500}, {"payments", QJsonArray{with(card, "status", QJsonValue::Undefined)}}},
         false},
        {"a payment that is no map", {{"leftToPay", 1500}, {"payments", QJsonArray{1500}}}, false},
        {"a credit note of a text",
         {{"leftToPay", 1500}, {"coupons", QJsonArray{QJsonObject{{"is_credit", true}, {"amount_off", "5.00"}}}}},
         false},
        {"a credit note of whole cents",
         {{"leftToPay", 1500}, {"coupons", QJsonArray{QJsonObject{{"is_credit", true}, {"amount_off", 500}}}}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(moneyReadable(c.order), c.readable);
    }
}
