// The models of the calculation tools over the order and payments boxes: what each opens with, what a
// key or a tick changes, what it hands to a payment panel, and how it settles after the payment.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/order_money.h"
#include "domain/split/calculator_model.h"
#include "domain/split/lines_model.h"
#include "domain/split/shares_model.h"
#include "domain/split/tool_payment.h"
#include "support/dialog_recorder.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <numeric>

namespace {

// An order whose rest bounds none of the amounts typed here.
const OrderMoney kPlenty{.orderId = "ord_1", .left = 1000000};

class SplitModelsTest : public ::testing::Test
{
protected:
    void setOrder(qint64 players, qint64 amountCharged, qint64 leftToPay, const QJsonArray& lines = {},
                  const QJsonArray& payments = {})
    {
        QJsonObject order{{"room_players", players}, {"amount_charged", amountCharged}, {"lines", lines}};
        orderBox().put("order", order);
        paymentBox().put("leftToPay", leftToPay);
        paymentBox().put("list", payments);
    }

    static QJsonObject captured() { return QJsonObject{{"status", "captured"}}; }
    static QJsonObject failed() { return QJsonObject{{"status", "failed"}}; }

    TempStore store;
};

QList<qint64> amountsOf(const SharesDrawerModel& drawer)
{
    QList<qint64> out;
    for (int i = 0; i < drawer.count(); ++i)
        out.append(drawer.amountAt(i));
    return out;
}
QList<bool> paidOf(const SharesDrawerModel& drawer)
{
    QList<bool> out;
    for (int i = 0; i < drawer.count(); ++i)
        out.append(drawer.isPaid(i));
    return out;
}

} // namespace

TEST_F(SplitModelsTest, SharesOpenOnWhatIsLeftAndTheTotalTileRecomputes)
{
    setOrder(4, 5000, 3000);
    SharesModel shares;
    EXPECT_EQ(shares.calculationMode(), "leftToPay");
    EXPECT_EQ(shares.currentShares(), "4");
    EXPECT_EQ(shares.sharesAmount(), 750);
    EXPECT_EQ(shares.buttonText(), "4 x " + formatCents(750));

    shares.setCalculationMode("total");
    EXPECT_EQ(shares.sharesAmount(), 1250);
    EXPECT_EQ(shares.validate(), (QList<qint64>{1250, 1250, 1250, 1250}));

    setOrder(4, 5000, 0);
    EXPECT_EQ(SharesModel().calculationMode(), "total");
}

TEST_F(SplitModelsTest, SharesKeypadReplacesTheZeroAndClearMakesTheWholeBase)
{
    setOrder(0, 1000, 0);
    SharesModel shares;
    EXPECT_EQ(shares.currentShares(), "0");
    EXPECT_EQ(shares.sharesAmount(), 1000);
    EXPECT_EQ(shares.validate(), std::nullopt); // no share count: nothing happens

    QSignalSpy computed(&shares, &SharesModel::sharesComputed);
    shares.pressDigit(3);
    EXPECT_EQ(shares.currentShares(), "3");
    EXPECT_EQ(shares.validate(), (QList<qint64>{333, 333, 334}));
    ASSERT_EQ(computed.size(), 1);
    EXPECT_EQ(computed[0][0].value<QList<qint64>>(), (QList<qint64>{333, 333, 334}));

    shares.clear();
    shares.pressDigit(1);
    shares.pressDigit(2);
    EXPECT_EQ(shares.currentShares(), "12");
    EXPECT_EQ(shares.totalPlayers(), 12);
    shares.clear();
    EXPECT_EQ(shares.currentShares(), "0");
    EXPECT_EQ(shares.sharesAmount(), 1000);
    EXPECT_EQ(shares.validate(), std::nullopt);
}

TEST_F(SplitModelsTest, SharesRefreshOnARecordedPaymentWithoutItsAfterPaymentJob)
{
    RecordingDomainDialogs dialogs;
    setOrder(4, 5000, 3000);
    SharesModel shares;
    shares.pressDigit(0); // "40" shares
    shares.setCalculationMode("total");

    setOrder(4, 6000, 1500);
    eventBus().fire(PaymentAdd{QJsonObject{{"_id", "pay_1"}, {"status", "captured"}, {"amount", 1500}}});
    ASSERT_TRUE(testenv::waitFor([&] { return shares.orderLeftToPay() == 1500; }));
    EXPECT_EQ(shares.orderAmountCharged(), 6000);
    EXPECT_EQ(shares.calculationMode(), "total");
    EXPECT_EQ(shares.currentShares(), "40");
    EXPECT_EQ(shares.sharesAmount(), 150);
    // The after-payment job (status and finish dialogs, printing) is the payment page's: not run here.
    testenv::processEvents();
    EXPECT_TRUE(dialogs.opened.isEmpty()) << dialogs.kinds().join(',').toStdString();
}

TEST_F(SplitModelsTest, DrawerSelectionHoldsOnlyUnpaidSharesAndNothingIsPaidTwice)
{
    SharesDrawerModel drawer({750, 750, 750, 750});
    QSignalSpy allPaid(&drawer, &SharesDrawerModel::allPaidReached);
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});

    drawer.setSelectedPayments(1);
    EXPECT_EQ(drawer.selectedAmount(), 1500);
    std::optional<ToolPayment> handed = drawer.handOver();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->amount, 1500);
    EXPECT_TRUE(handed->paidLines.isEmpty());
    EXPECT_EQ(drawer.currentStep(), "payment");
    drawer.complete(captured());
    // Paid shares move to the end; the selection is the first unpaid one.
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, true, true}));
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});
    EXPECT_EQ(drawer.currentStep(), "capture");

    drawer.setSelectedPayments(3); // a paid share: nothing
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});
    drawer.setSelectedPayments(0); // deselecting the only one selects the first unpaid again
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});

    drawer.setSelectedPayments(1);
    ASSERT_TRUE(drawer.handOver());
    drawer.complete(captured());
    EXPECT_EQ(allPaid.size(), 1);
    EXPECT_TRUE(drawer.allPaid());
    // With every share paid the selection is empty: the validate button pays nothing again.
    EXPECT_TRUE(drawer.selectedPayments().isEmpty());
    EXPECT_EQ(drawer.selectedAmount(), 0);
    EXPECT_EQ(drawer.handOver(), std::nullopt);
    EXPECT_EQ(drawer.buttonText(), "All shares are paid");
}

TEST_F(SplitModelsTest, DrawerFailedPaymentLeavesTheSharesUnpaid)
{
    SharesDrawerModel drawer({333, 333, 334});
    drawer.setSelectedPayments(2);
    ASSERT_TRUE(drawer.handOver());
    drawer.complete(failed());
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false}));
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{333, 333, 334}));
    EXPECT_EQ(drawer.selectedPayments(), QList<int>{0});
}

TEST_F(SplitModelsTest, DrawerMarksTheSharesHandedToThePanel)
{
    SharesDrawerModel drawer({100, 200, 300});
    QSignalSpy withdrawn(&drawer, &SharesDrawerModel::handOverWithdrawn);
    ASSERT_EQ(drawer.handOver()->amount, 100);
    EXPECT_EQ(drawer.handedPositions(), QList<int>{0});

    // The selection changes while the panel holds 1.00: the panel goes back to its grid.
    drawer.setSelectedPayments(2);
    EXPECT_EQ(withdrawn.size(), 1);
    EXPECT_FALSE(drawer.handedOver());
    drawer.complete(captured()); // a late completion of the withdrawn panel marks nothing
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false}));

    // The next hand-over carries the new selection, and only that is marked.
    ASSERT_EQ(drawer.handOver()->amount, 400);
    drawer.complete(captured());
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{200, 100, 300}));
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, true, true}));
}

TEST_F(SplitModelsTest, DrawerRefusesAZeroShare)
{
    SharesDrawerModel drawer({0, 0, 5});
    EXPECT_EQ(drawer.handOver(), std::nullopt);
    EXPECT_EQ(drawer.currentStep(), "capture");
    drawer.setSelectedPayments(2);
    EXPECT_EQ(drawer.handOver()->amount, 5);
}

// What another till took meanwhile, read with the order after the drawer opened, and the unpaid shares
// that follow it: they add up to what is left to pay. Shares the money taken covers in full show paid
// (first ones first); the last unpaid share takes what is left over. A card payment still pending is no
// money taken: it marks nothing, and only what it leaves may be handed over.
TEST_F(SplitModelsTest, DrawerSharesFollowTheMoneyTakenElsewhere)
{
    const QJsonObject pendingCard{{"mode", "credit-card"},
                                  {"provider", "nepting"},
                                  {"status", "pending"},
                                  {"amount", 1066},
                                  {"balance", "credit"}};
    const struct
    {
        const char* name;
        QList<qint64> shares;
        OrderMoney now;
        QList<qint64> amounts; // unpaid first
        QList<bool> paid;
    } cases[] = {
        {"nothing changed", {1066, 1066, 1068}, {.left = 3200}, {1066, 1066, 1068}, {false, false, false}},
        {"another till paid a share", {1066, 1066, 1068}, {.left = 2134}, {1066, 1068, 1066}, {false, false, true}},
        {"another till paid the last share's amount",
         {1066, 1066, 1068},
         {.left = 2132},
         {1066, 1066, 1066},
         {false, false, true}},
        {"another till paid two shares at once",
         {1066, 1066, 1068},
         {.left = 1068},
         {1068, 1066, 1066},
         {false, true, true}},
        {"another till's card payment of a share is pending",
         {1066, 1066, 1068},
         orderMoneyOf("ord_1", 3200, QJsonArray{pendingCard}, {}),
         {1066, 1066, 1068},
         {false, false, false}},
        {"another till paid less than a share",
         {1066, 1066, 1068},
         {.left = 2700},
         {1066, 1066, 568},
         {false, false, false}},
        {"what is left is below a share", {1066, 1066, 1068}, {.left = 500}, {500, 1066, 1066}, {false, true, true}},
        {"a payment was removed elsewhere",
         {1066, 1066, 1068},
         {.left = 3500},
         {1066, 1066, 1368},
         {false, false, false}},
        {"nothing is left", {1066, 1066, 1068}, {.left = 0}, {1066, 1066, 1068}, {true, true, true}},
        {"paid too much", {1066, 1066, 1068}, {.left = -300}, {1066, 1066, 1068}, {true, true, true}},
        {"shares of zero", {0, 0, 5}, {.left = 5}, {0, 0, 5}, {false, false, false}},
    };
    for (const auto& c : cases) {
        SharesDrawerModel drawer(c.shares);
        drawer.followOrder({.left = std::accumulate(c.shares.begin(), c.shares.end(), qint64(0))});
        QSignalSpy allPaid(&drawer, &SharesDrawerModel::allPaidReached);
        drawer.followOrder(c.now);
        EXPECT_EQ(amountsOf(drawer), c.amounts) << c.name;
        EXPECT_EQ(paidOf(drawer), c.paid) << c.name;
        EXPECT_EQ(allPaid.size(), drawer.allPaid() ? 1 : 0) << c.name;
        if (const std::optional<ToolPayment> handed = drawer.handOver()) {
            EXPECT_LE(handed->amount, c.now.restToCharge()) << c.name;
            EXPECT_EQ(handed->basis, c.now) << c.name;
        }
    }
}

// Another till's card payment (or a payment link) of the whole rest is waiting for its outcome: that is
// no money taken, so no share shows paid and the drawer stays open on them, though none can be charged
// beside it. When that card fails the order owes everything again and every share is there to charge;
// when it is captured the shares are paid.
TEST_F(SplitModelsTest, APendingCardPaymentOfTheRestMarksNoSharePaid)
{
    const QJsonObject card{{"_id", "pay_other"}, {"mode", "credit-card"}, {"provider", "nepting"},
                           {"amount", 3200},     {"balance", "credit"},   {"status", "pending"}};
    for (const char* outcome : {"failed", "captured"}) {
        SCOPED_TRACE(outcome);
        SharesDrawerModel drawer({1066, 1066, 1068});
        QSignalSpy allPaid(&drawer, &SharesDrawerModel::allPaidReached);
        drawer.followOrder(orderMoneyOf("ord_1", 3200, {}, {}));
        drawer.followOrder(orderMoneyOf("ord_1", 3200, QJsonArray{card}, {}));
        EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false}));
        EXPECT_EQ(amountsOf(drawer), (QList<qint64>{1066, 1066, 1068}));
        EXPECT_EQ(allPaid.size(), 0) << "the drawer closed on a payment not taken";
        EXPECT_EQ(drawer.handOver(), std::nullopt) << "a share charged beside the card payment of the rest";
        EXPECT_TRUE(drawer.handOverRefusal().contains(formatCents(3200))) << "the cashier is told why";

        QJsonObject ended = card;
        ended["status"] = outcome;
        const bool taken = QLatin1String(outcome) == QLatin1String("captured");
        drawer.followOrder(orderMoneyOf("ord_1", taken ? 0 : 3200, QJsonArray{ended}, {}));
        EXPECT_EQ(paidOf(drawer), (QList<bool>{taken, taken, taken}));
        EXPECT_EQ(allPaid.size(), taken ? 1 : 0);
        const std::optional<ToolPayment> handed = drawer.handOver();
        EXPECT_EQ(handed ? std::optional(handed->amount) : std::nullopt,
                  taken ? std::nullopt : std::optional<qint64>(1066));
    }
}

// An order of 32,00 € in three shares, paid through the drawer while another till pays one of its
// shares, in each turn: the shares taken here and there never add up to more than the order.
TEST_F(SplitModelsTest, DrawerSharesNeverTakeMoreThanTheOrderWhateverTillPays)
{
    for (const int otherTurn : {0, 1, 2}) {
        SharesDrawerModel drawer({1066, 1066, 1068});
        qint64 left = 3200;
        drawer.followOrder({.left = left});
        qint64 takenHere = 0;
        for (int turn = 0; turn < 3 && !drawer.allPaid(); ++turn) {
            if (turn == otherTurn) {
                left -= 1066; // the other till's share
                drawer.followOrder({.left = left});
                if (drawer.allPaid())
                    break;
            }
            const std::optional<ToolPayment> handed = drawer.handOver();
            ASSERT_TRUE(handed) << otherTurn;
            ASSERT_LE(handed->amount, left) << otherTurn;
            takenHere += handed->amount;
            left -= handed->amount;
            drawer.complete(captured(), OrderMoney{.left = left});
        }
        EXPECT_TRUE(drawer.allPaid()) << otherTurn;
        EXPECT_EQ(left, 0) << otherTurn;
        EXPECT_EQ(takenHere + 1066, 3200) << otherTurn;
    }
}

// A hand-over carries the money the shares last followed; once the order read shows other money, the
// hand-over is withdrawn (the panel opened on it must not charge), and the same money read again
// withdraws nothing.
TEST_F(SplitModelsTest, DrawerWithdrawsAHandOverMadeOnFormerMoney)
{
    SharesDrawerModel drawer({1066, 1066, 1068});
    QSignalSpy withdrawn(&drawer, &SharesDrawerModel::handOverWithdrawn);
    EXPECT_FALSE(drawer.handOver()->basis.has_value()) << "never followed: the panel takes its own";
    drawer.backToCapture();
    drawer.followOrder({.left = 3200});
    ASSERT_EQ(drawer.handOver()->basis, OrderMoney{.left = 3200});
    drawer.followOrder({.left = 3200});
    EXPECT_EQ(withdrawn.size(), 0);
    EXPECT_TRUE(drawer.handedOver());

    drawer.followOrder({.left = 3200, .credited = 500});
    EXPECT_EQ(withdrawn.size(), 1);
    EXPECT_FALSE(drawer.handedOver());
    EXPECT_EQ(drawer.currentStep(), "capture");
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{1066, 1066, 1068})) << "the rest did not change";
    drawer.complete(captured()); // the withdrawn panel's late completion marks nothing
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false}));
}

// A host that hands the selection over again as soon as it is told of a withdrawal (the large drawer
// does) hands over the share the order read leaves, never the one it had selected before: another
// till paid the first share, then the second, so the last one, the rest, is what is selected and
// handed.
TEST_F(SplitModelsTest, AHandOverRemadeOnWithdrawalTakesTheSharesAsTheyNowStand)
{
    SharesDrawerModel drawer({1066, 1066, 1068});
    drawer.followOrder({.left = 3200});
    drawer.followOrder({.left = 2134}); // another till paid the first share
    std::optional<ToolPayment> handed = drawer.handOver();
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->amount, 1066);
    QObject::connect(&drawer, &SharesDrawerModel::handOverWithdrawn, [&] { handed = drawer.handOver(); });

    drawer.followOrder({.left = 1068}); // another till paid 10,66 €
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->amount, 1068);
    EXPECT_EQ(handed->basis, OrderMoney{.left = 1068});
    EXPECT_EQ(drawer.selectedAmount(), 1068);
}

// The drawer opens on the shares as computed, whatever the order holds: shares of the order's total
// (50,00 €) while 30,00 € is left are four unpaid shares of 12,50 €, and this till pays each as it is,
// the third past what is left too (the excess then goes back through the refund dialog). Only money
// taken elsewhere after the drawer opened mends them.
TEST_F(SplitModelsTest, TheDrawerOpensOnTheSharesAsComputed)
{
    setOrder(4, 5000, 3000);
    SharesModel input;
    input.setCalculationMode("total");
    const std::optional<QList<qint64>> shares = input.validate();
    ASSERT_EQ(shares, (QList<qint64>{1250, 1250, 1250, 1250}));
    SharesDrawerModel drawer(*shares);
    QSignalSpy allPaid(&drawer, &SharesDrawerModel::allPaidReached);
    drawer.followOrder(shownOrderMoney());
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false, false}));
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{1250, 1250, 1250, 1250}));

    qint64 left = 3000;
    for (const qint64 after : {1750, 500, -750}) {
        const std::optional<ToolPayment> handed = drawer.handOver();
        ASSERT_TRUE(handed) << left;
        EXPECT_EQ(handed->amount, 1250) << "a share as computed, " << left << " left";
        EXPECT_EQ(handed->basis->left, left);
        drawer.complete(captured(), OrderMoney{.orderId = "ord_1", .left = after});
        left = after;
    }
    EXPECT_TRUE(drawer.allPaid()) << "nothing is left: no share may be paid any more";
    EXPECT_EQ(allPaid.size(), 1);
}

// After a payment made here, the shares follow the order read after it: a cashier who typed less than
// the share leaves the difference on the last share; a failed payment leaves the shares as they were;
// a share another till paid meanwhile shows paid.
TEST_F(SplitModelsTest, DrawerCompletionFollowsTheOrderReadAfterThePayment)
{
    SharesDrawerModel drawer({1066, 1066, 1068});
    drawer.followOrder({.left = 3200});
    ASSERT_TRUE(drawer.handOver());
    drawer.complete(failed(), OrderMoney{.left = 3200});
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{1066, 1066, 1068}));
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, false}));

    ASSERT_TRUE(drawer.handOver());
    drawer.complete(captured(), OrderMoney{.left = 2200}); // 10,00 € typed for a share of 10,66 €
    EXPECT_EQ(amountsOf(drawer), (QList<qint64>{1066, 1134, 1066}));
    EXPECT_EQ(paidOf(drawer), (QList<bool>{false, false, true}));

    ASSERT_EQ(drawer.handOver()->amount, 1066);
    drawer.complete(captured(), OrderMoney{.left = 0}); // another till paid the last share meanwhile
    EXPECT_TRUE(drawer.allPaid());
}

// The lines tool and the calculator hand over the amount they computed, decided on the order their
// figures were computed from, past the rest too (paying more than is left is the cashier's call); only
// beside card payments pending that take what it would charge does nothing open, and the cashier is
// told why.
TEST_F(SplitModelsTest, ToolAmountsAreHandedAsComputed)
{
    const QJsonObject pendingCard{{"mode", "credit-card"},
                                  {"provider", "nepting"},
                                  {"status", "pending"},
                                  {"amount", 1500},
                                  {"balance", "credit"}};
    const struct
    {
        const char* name;
        qint64 left;
        QJsonArray payments;
        bool handed; // a figure of 20,00 €
    } cases[] = {
        {"the rest holds it", 3000, {}, true},
        {"the rest is less", 1200, {}, true},
        {"nothing left", 0, {}, true},
        {"paid too much", -200, {}, true},
        {"a card payment pending leaves room for it", 3500, {pendingCard}, true},
        {"a card payment pending takes part of what it would charge", 3000, {pendingCard}, false},
        {"a card payment pending takes all of the rest", 1500, {pendingCard}, false},
    };
    const QJsonArray lines{
        QJsonObject{{"_id", "T"}, {"quantity", 2}, {"price", QJsonObject{{"_id", "prc_t"}, {"amount_charged", 1000}}}}};
    for (const auto& c : cases) {
        setOrder(0, 2000, c.left, lines, c.payments);
        const OrderMoney shown = shownOrderMoney();

        LinesModel units;
        EXPECT_EQ(units.basis(), shown) << c.name;
        units.toggle(0);
        units.toggle(1);
        const std::optional<ToolPayment> byLines = units.validate();
        EXPECT_EQ(byLines.has_value(), c.handed) << c.name;
        EXPECT_EQ(units.currentStep(), c.handed ? "payment" : "capture") << c.name;
        EXPECT_EQ(units.refusal().isEmpty(), c.handed) << c.name;
        if (byLines) {
            EXPECT_EQ(byLines->amount, 2000) << c.name;
            EXPECT_EQ(byLines->basis, shown) << c.name;
            EXPECT_EQ(byLines->paidLines[0]["quantity"], QJsonValue(2)) << c.name;
            EXPECT_EQ(units.handedOver(), byLines) << c.name;
        }

        CalculatorModel calculator;
        for (const char* key : {"2", "0"})
            calculator.press(key);
        const std::optional<ToolPayment> byCalculator = calculator.validate(shown);
        EXPECT_EQ(byCalculator.has_value(), c.handed) << c.name;
        EXPECT_EQ(calculator.refusal().isEmpty(), c.handed) << c.name;
        if (byCalculator) {
            EXPECT_EQ(byCalculator->amount, 2000) << c.name;
            EXPECT_EQ(byCalculator->basis, shown) << c.name;
        }
    }
}

// The one rule of a payment step whose order moved after the tool computed its amount: the amount
// stays when the rest holds it, is brought down to the rest to charge when it passes it (and the
// cashier is told), and is taken back when nothing is left to charge (told why).
TEST_F(SplitModelsTest, AHandOverFollowsTheOrderThatMovedUnderIt)
{
    const QJsonObject pendingCard{{"mode", "credit-card"},
                                  {"provider", "nepting"},
                                  {"status", "pending"},
                                  {"amount", 1000},
                                  {"balance", "credit"}};
    const OrderMoney decidedOn{.orderId = "ord_1", .left = 3200};
    using Kind = HandOverFollow::Kind;
    const struct
    {
        const char* name;
        OrderMoney now;
        Kind kind;
        std::optional<qint64> amount; // of a hand-over of 16,00 €
        bool told;
    } cases[] = {
        {"the same money", decidedOn, Kind::Unchanged, 1600, false},
        {"another till paid, the rest holds it", {.orderId = "ord_1", .left = 2000}, Kind::Moved, 1600, false},
        {"money came back", {.orderId = "ord_1", .left = 4000}, Kind::Moved, 1600, false},
        {"another till paid, the rest is less", {.orderId = "ord_1", .left = 1200}, Kind::Moved, 1200, true},
        {"a card payment pending takes part of the rest", orderMoneyOf("ord_1", 2000, QJsonArray{pendingCard}, {}),
         Kind::Moved, 1000, true},
        {"another till paid the rest", {.orderId = "ord_1", .left = 0}, Kind::Withdrawn, std::nullopt, true},
        {"a card payment pending takes the rest", orderMoneyOf("ord_1", 1000, QJsonArray{pendingCard}, {}),
         Kind::Withdrawn, std::nullopt, true},
    };
    const QJsonArray paidLines{QJsonObject{{"line", "T"}, {"quantity", 2}}};
    for (const auto& c : cases) {
        std::optional<ToolPayment> handed = ToolPayment{1600, paidLines, decidedOn};
        const HandOverFollow follow = followHandOver(handed, c.now);
        EXPECT_EQ(follow.kind, c.kind) << c.name;
        EXPECT_EQ(handed ? std::optional(handed->amount) : std::nullopt, c.amount) << c.name;
        EXPECT_EQ(!follow.notice.isEmpty(), c.told) << c.name;
        if (handed) {
            EXPECT_EQ(handed->basis, c.kind == Kind::Unchanged ? decidedOn : c.now) << c.name;
            EXPECT_EQ(handed->paidLines, paidLines) << c.name;
        }
        if (c.amount == 1200) {
            EXPECT_TRUE(follow.notice.contains(formatCents(1600)) && follow.notice.contains(formatCents(1200)))
                << follow.notice.toStdString();
        }
    }
    // A hand-over the tool made before any order was read stays as it is.
    std::optional<ToolPayment> unread = ToolPayment{1600, {}, std::nullopt};
    EXPECT_EQ(followHandOver(unread, {.left = 100}).kind, Kind::Unchanged);
    EXPECT_EQ(unread->amount, 1600);
}

// The calculator's payment step follows the order that moved under it by that rule; the keys then
// decide afresh: a result computed after the order moved is handed as computed.
TEST_F(SplitModelsTest, TheCalculatorsStepFollowsTheOrderAndANewResultIsTheCashiers)
{
    CalculatorModel calculator;
    QSignalSpy moved(&calculator, &CalculatorModel::handOverMoved);
    QSignalSpy withdrawn(&calculator, &CalculatorModel::handOverWithdrawn);
    calculator.followOrder({.orderId = "ord_1", .left = 100}); // on the keys: nothing to follow
    for (const char* key : {"3", "2", "/", "2", "="})
        calculator.press(key);
    ASSERT_EQ(calculator.validate({.orderId = "ord_1", .left = 3200})->amount, 1600);

    calculator.followOrder({.orderId = "ord_1", .left = 1200}); // another till paid 20,00 €
    ASSERT_EQ(moved.size(), 1);
    EXPECT_FALSE(moved[0][0].toString().isEmpty()) << "brought down: the cashier is told";
    EXPECT_EQ(calculator.currentStep(), "payment");
    EXPECT_EQ(calculator.handedOver()->amount, 1200);
    EXPECT_EQ(calculator.handedOver()->basis->left, 1200);

    // Computed again after the order moved: the cashier's amount, past the rest.
    calculator.backToCapture();
    EXPECT_FALSE(calculator.handedOver());
    EXPECT_EQ(calculator.currentOperation(), "16.00");
    EXPECT_EQ(calculator.validate({.orderId = "ord_1", .left = 1200})->amount, 1600);

    calculator.followOrder({.orderId = "ord_1", .left = 0}); // then the rest was paid
    ASSERT_EQ(withdrawn.size(), 1);
    EXPECT_FALSE(withdrawn[0][0].toString().isEmpty());
    EXPECT_EQ(calculator.currentStep(), "capture");
    EXPECT_EQ(calculator.currentOperation(), "16.00") << "the expression is kept";
    EXPECT_FALSE(calculator.handedOver());
}

// The lines tool follows the order by the same rule: on the ticks the rows are read again (a unit paid
// elsewhere shows paid); on the payment step the ticked units' amount follows, the ticks and their paid
// lines kept, and the rows are read again once back on the ticks; with nothing left to charge the step
// is taken back to the rows read again.
TEST_F(SplitModelsTest, TheLinesToolFollowsTheOrder)
{
    const QJsonArray lines{
        QJsonObject{{"_id", "T"}, {"quantity", 4}, {"price", QJsonObject{{"_id", "prc_t"}, {"amount_charged", 800}}}}};
    setOrder(0, 3200, 3200, lines);
    LinesModel units;
    QSignalSpy moved(&units, &LinesModel::handOverMoved);
    QSignalSpy withdrawn(&units, &LinesModel::handOverWithdrawn);
    units.toggle(0);

    // Another till paid a unit by lines: on the ticks, the rows are read again.
    const QJsonArray byLine{
        QJsonObject{{"status", "captured"},
                    {"amount", 800},
                    {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "T"}, {"quantity", 1}}}}}};
    setOrder(0, 3200, 2400, lines, byLine);
    units.followOrder(shownOrderMoney());
    EXPECT_EQ(units.basis(), shownOrderMoney());
    EXPECT_TRUE(units.isPaid(3));
    EXPECT_EQ(units.totalAmount(), 0);

    for (const int row : {0, 1, 2})
        units.toggle(row);
    ASSERT_EQ(units.validate()->amount, 2400);
    // Another till paid 10,00 € without lines: the step's amount follows, the units it settles kept.
    setOrder(0, 3200, 1400, lines, QJsonArray{byLine[0], QJsonObject{{"status", "captured"}, {"amount", 1000}}});
    units.followOrder(shownOrderMoney());
    ASSERT_EQ(moved.size(), 1);
    EXPECT_FALSE(moved[0][0].toString().isEmpty());
    EXPECT_EQ(units.currentStep(), "payment");
    EXPECT_EQ(units.handedOver()->amount, 1400);
    EXPECT_EQ(units.handedOver()->paidLines[0]["quantity"], QJsonValue(3));
    units.backToCapture();
    EXPECT_EQ(units.basis(), shownOrderMoney()) << "the rows were read again on the order as it stands";
    EXPECT_EQ(units.paymentsWithoutPaidLines(), 1);

    // The rest paid elsewhere while the step was open: back to the rows, read again.
    for (const int row : {0, 1, 2})
        units.toggle(row);
    ASSERT_TRUE(units.validate());
    setOrder(0, 3200, 0, lines, QJsonArray{byLine[0], QJsonObject{{"status", "captured"}, {"amount", 2400}}});
    units.followOrder(shownOrderMoney());
    ASSERT_EQ(withdrawn.size(), 1);
    EXPECT_EQ(units.currentStep(), "capture");
    EXPECT_FALSE(units.handedOver());
    EXPECT_EQ(units.basis(), shownOrderMoney());
}

TEST_F(SplitModelsTest, LinesTicksSumDiscountedPricesAndPayTheUndiscountedEntries)
{
    const QJsonArray lines{
        QJsonObject{{"_id", "T"},
                    {"quantity", 3},
                    {"price", QJsonObject{{"_id", "prc_t"}, {"amount_charged", 1000}}},
                    {"product", QJsonObject{{"_id", "prd_t"}}}},
        QJsonObject{{"_id", "P"}, {"quantity", 1}, {"price", QJsonObject{{"_id", "prc_p"}, {"amount_charged", 1200}}}},
    };
    const QJsonArray payments{
        QJsonObject{{"status", "captured"},
                    {"origin_paid_lines", QJsonArray{QJsonObject{{"line", "T"}, {"quantity", 1}}}}},
        captured(), failed()};
    setOrder(0, 4200, 3200, lines, payments);
    QJsonObject order = orderBox().get("order").toObject();
    order.insert(
        "discount_lines",
        QJsonArray{QJsonObject{{"lines", QJsonArray{QJsonObject{{"line", "P"}, {"unit_amount_charged", 300}}}}}});
    orderBox().put("order", order);

    LinesModel model;
    ASSERT_EQ(model.rowCount(), 4); // T, T, P unpaid, then the paid T
    EXPECT_FALSE(model.isPaid(0));
    EXPECT_TRUE(model.isPaid(3));
    EXPECT_EQ(model.paymentsWithoutPaidLines(), 2);

    model.toggle(3); // paid: nothing
    EXPECT_EQ(model.totalAmount(), 0);
    model.toggle(0);
    model.toggle(1);
    model.toggle(2);
    EXPECT_EQ(model.totalAmount(), 2900); // 1000 + 1000 + (1200 - 300)
    model.toggle(2);
    EXPECT_EQ(model.totalAmount(), 2000);

    std::optional<ToolPayment> payment = model.validate();
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->amount, 2000);
    EXPECT_EQ(payment->paidLines, (QJsonArray{QJsonObject{{"line", "T"},
                                                          {"price", "prc_t"},
                                                          {"product", "prd_t"},
                                                          {"booking", QJsonValue()},
                                                          {"quantity", 2},
                                                          {"amount", 2000}}}));
    EXPECT_EQ(model.currentStep(), "payment");
    QJsonObject posted{{"mode", "cash"}};
    attachPaidLines(posted, payment->paidLines);
    EXPECT_EQ(posted["origin_paid_lines"], QJsonValue(payment->paidLines));

    // The panel recorded it and refreshed the boxes: the rows are built again, the units now paid.
    QJsonArray after = payments;
    after.append(QJsonObject{{"status", "captured"}, {"origin_paid_lines", payment->paidLines}});
    paymentBox().put("list", after);
    model.complete(after.last().toObject());
    EXPECT_EQ(model.currentStep(), "capture");
    EXPECT_EQ(model.totalAmount(), 0);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_FALSE(model.isPaid(0)); // P
    EXPECT_TRUE(model.isPaid(1) && model.isPaid(2) && model.isPaid(3));
}

TEST_F(SplitModelsTest, LinesResetThenValidateSendsNothing)
{
    setOrder(0, 1000, 1000, QJsonArray{QJsonObject{{"_id", "A"}, {"price", QJsonObject{{"amount_charged", 1000}}}}});
    LinesModel model;
    model.toggle(0);
    EXPECT_EQ(model.totalAmount(), 1000);
    model.reset();
    EXPECT_EQ(model.totalAmount(), 0);
    EXPECT_FALSE(model.isTicked(0));
    EXPECT_EQ(model.validate(), std::nullopt);
    EXPECT_EQ(model.currentStep(), "capture");
}

TEST_F(SplitModelsTest, CalculatorPaysItsResultInCents)
{
    const struct
    {
        QStringList keys;
        std::optional<qint64> cents;
    } cases[] = {
        {{"1", "2", "+", "3", "="}, 1500},
        {{"1", "0", "+", "="}, 1000},
        {{"5", "%"}, 5},
        {{"3", "-", "5", "="}, std::nullopt}, // -2.00 cannot be paid
        {{"0", "="}, std::nullopt},
        {{"1", "/", "0", "="}, std::nullopt},
        {{"1", "9", ".", "9", "9"}, 1999},
        {{"1", "2", ".", "3", "4", "5"}, 1234},
        {{"2", "*", "3"}, 600}, // evaluated on validation
        {{}, std::nullopt},
    };
    for (const auto& c : cases) {
        CalculatorModel model;
        for (const QString& key : c.keys)
            model.press(key);
        const std::optional<ToolPayment> payment = model.validate(kPlenty);
        const std::string what = c.keys.join(' ').toStdString();
        EXPECT_EQ(payment ? std::optional<qint64>(payment->amount) : std::nullopt, c.cents) << what;
        EXPECT_EQ(model.currentStep(), payment ? "payment" : "capture") << what;
    }
}

TEST_F(SplitModelsTest, CalculatorValidationWithoutEqualsKeepsTheLogAndTheButton)
{
    CalculatorModel model;
    const QString empty = model.currentDisplayedOperation();
    EXPECT_EQ(empty, formatCurrency(0));
    for (const char* key : {"1", "2", "+", "3", "="})
        model.press(key);
    EXPECT_EQ(model.currentDisplayedOperation(), formatCurrency(15));

    for (const char* key : {"C", "1", "9", ".", "9", "9", "+", "1"})
        model.press(key);
    ASSERT_EQ(model.validate(kPlenty)->amount, 2099);
    EXPECT_EQ(model.currentOperation(), "20.99");
    EXPECT_EQ(model.operationLogs(), QStringList{"12 + 3 = 15.00"});
    EXPECT_EQ(model.currentDisplayedOperation(), formatCurrency(15));

    model.complete(captured());
    EXPECT_EQ(model.currentStep(), "capture");
    EXPECT_EQ(model.currentOperation(), "");
    EXPECT_EQ(model.currentDisplayedOperation(), empty);
    EXPECT_EQ(model.operationLogs(), QStringList{"12 + 3 = 15.00"});
}
