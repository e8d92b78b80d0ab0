// The models of the calculation tools over the order and payments boxes: what each opens with, what a
// key or a tick changes, what it hands to a payment panel, and how it settles after the payment.
#include "core/event_bus.h"
#include "core/events.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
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

namespace {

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

TEST_F(SplitModelsTest, SharesOnlyRefreshOnARecordedPayment)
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

TEST_F(SplitModelsTest, FreeAmountPrefillIsTheGivenAmountOrWhatIsLeft)
{
    setOrder(0, 5000, 3000);
    EXPECT_EQ(freeAmountPrefill("1250"), "1250");
    EXPECT_EQ(freeAmountPrefill(), "3000");
    paymentBox().put("leftToPay", 0);
    EXPECT_EQ(freeAmountPrefill(), "");
    paymentBox().put("leftToPay", -200);
    EXPECT_EQ(freeAmountPrefill(), "");
    paymentBox().remove("leftToPay");
    EXPECT_EQ(freeAmountPrefill(), "");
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
        const std::optional<ToolPayment> payment = model.validate();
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
    ASSERT_EQ(model.validate()->amount, 2099);
    EXPECT_EQ(model.currentOperation(), "20.99");
    EXPECT_EQ(model.operationLogs(), QStringList{"12 + 3 = 15.00"});
    EXPECT_EQ(model.currentDisplayedOperation(), formatCurrency(15));

    model.complete(captured());
    EXPECT_EQ(model.currentStep(), "capture");
    EXPECT_EQ(model.currentOperation(), "");
    EXPECT_EQ(model.currentDisplayedOperation(), empty);
    EXPECT_EQ(model.operationLogs(), QStringList{"12 + 3 = 15.00"});
}
