// What the screens show of an order's money follows the strict reading of the acts: a figure in whole
// cents is shown, anything else ("15.00", missing, null, a fraction of a cent) is unknown and reads as
// a dash, never as another amount ("15.00" is no 0,15 €) nor "null"; a keypad is not pre-filled from
// an unknown rest.
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/payment/payment_entry.h"
#include "domain/payment/payment_page_model.h"
#include "domain/payment/shown_money.h"
#include "support/test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kDash = u"—"_s;

// A figure's shapes as a server may send it, and what the strict reading makes of it.
struct Shape
{
    const char* what;
    QJsonValue figure;
    std::optional<qint64> cents;
};

const Shape kShapes[] = {
    {"a number of cents", 1500, 1500},
    {"a negative number (overpaid)", -300, -300},
    {"nothing at all", 0, 0},
    {"a text of units", "15.00", std::nullopt},
    {"a text of cents", "1500", std::nullopt},
    {"missing", QJsonValue(QJsonValue::Undefined), std::nullopt},
    {"null", QJsonValue(), std::nullopt},
    {"a fraction of a cent", 12.5, std::nullopt},
};

QString expectedText(std::optional<qint64> cents) { return cents ? formatCents(*cents) : kDash; }

void putFigure(Box& box, const QString& key, const QJsonValue& figure)
{
    if (figure.isUndefined())
        box.remove(key);
    else
        box.put(key, figure);
}

} // namespace

TEST(FormatCentsOrDash, AFigureOrADash)
{
    EXPECT_EQ(formatCentsOrDash(1500), formatCents(1500));
    EXPECT_EQ(formatCentsOrDash(0), formatCents(0));
    EXPECT_EQ(formatCentsOrDash(-300), formatCents(-300));
    EXPECT_EQ(formatCentsOrDash(std::nullopt), kDash);
}

// The rest: the page's and the order screens' footer, the phone sheet's header, the keypads' pre-fill
// and the cash step's header, over every shape of "leftToPay".
TEST(ShownMoney, TheRestAsEachShapeOfLeftToPay)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        TempStore store;
        orderBox().put("id", "o1");
        putFigure(paymentBox(), "leftToPay", shape.figure);
        paymentBox().put("leftToPayFormatted", "15,00 €");
        paymentBox().put("list", QJsonArray());

        // An overpaid order shows what of its excess may go back: all of it here.
        EXPECT_EQ(shownLeftToPay(), shape.cents);
        EXPECT_EQ(formatCentsOrDash(shownLeftToPay()), expectedText(shape.cents));
        EXPECT_EQ(readableShownMoney().has_value(), shape.cents.has_value());
        const OrderPaymentPageModel page(Layout::Phone);
        EXPECT_EQ(page.leftToPay(), shape.cents);

        // The keypad takes a rest above 0 only, and only one it could read.
        const AmountEntry entry = prefilledWithRest(QString());
        const bool owes = shape.cents && *shape.cents > 0;
        EXPECT_EQ(entry.amount, owes ? QString::number(*shape.cents) : QString());
        EXPECT_EQ(entry.restUnknown, !shape.cents);
        // What the cash step's header names: the amount, "0,00 €" for nothing, a dash for not known.
        const std::optional<qint64> requested = owes          ? shape.cents
                                                : shape.cents ? std::optional<qint64>(0)
                                                              : std::nullopt;
        EXPECT_EQ(entry.shownCents(), requested);
        // An amount given outright, or typed, is known whatever the rest.
        EXPECT_EQ(prefilledWithRest(u"700"_s).shownCents(), 700);
        AmountEntry typed = entry;
        typed.press(u"5"_s);
        EXPECT_EQ(typed.shownCents(), typed.cents());
        typed.clear();
        EXPECT_EQ(typed.shownCents(), 0);
    }
}

// What was paid: the footers' "already paid" and the phone page's amount, never below 0.
TEST(ShownMoney, ThePaidAsEachShapeOfAlreadyPaid)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        TempStore store;
        putFigure(paymentBox(), "alreadyPaid", shape.figure);
        const std::optional<qint64> paid =
            shape.cents ? std::optional<qint64>(std::max<qint64>(0, *shape.cents)) : std::nullopt;
        EXPECT_EQ(shownAlreadyPaid(), paid);
        EXPECT_EQ(OrderPaymentPageModel(Layout::Large).alreadyPaid(), paid);
    }
}

// A payment's amount on its row and in its dialogs, and the order's total: the server's text of a figure
// in whole cents, the figure formatted without one, a dash otherwise. And a payment listed without a
// readable amount leaves the rest unknown, as it leaves the order unreadable to the acts.
TEST(ShownMoney, APaymentsAmountAndTheTotalAsEachShape)
{
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        QJsonObject payment{{"_id", "p1"}, {"mode", "credit-card"}, {"status", "captured"}};
        if (!shape.figure.isUndefined())
            payment.insert("amount", shape.figure);
        EXPECT_EQ(paymentAmountText(payment), expectedText(shape.cents));
        payment.insert("amount_formatted", "15,00 €");
        EXPECT_EQ(paymentAmountText(payment), shape.cents ? u"15,00 €"_s : kDash);

        QJsonObject order{{"_id", "o1"}};
        if (!shape.figure.isUndefined())
            order.insert("amount_charged", shape.figure);
        EXPECT_EQ(orderTotalText(order), expectedText(shape.cents));

        TempStore store;
        orderBox().put("id", "o1");
        paymentBox().put("leftToPay", 1500);
        paymentBox().put("list", QJsonArray{payment});
        EXPECT_EQ(shownLeftToPay(), shape.cents ? std::optional<qint64>(1500) : std::nullopt);
    }
    // Without an order nothing is owed: the total is money.
    EXPECT_EQ(orderTotalText(QJsonObject()), formatCents(0));
}
