// Leaving the current order by a navigation button: which of "go", the customer dialog and the
// payment dialog a tap gets, and what the payment dialog offers.
#include "core/store/hive_helper.h"
#include "domain/order/leave_order.h"
#include "support/test_env.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

using Step = LeaveOrderDecision::Step;

QJsonObject orderWith(const QString& email, bool locked = false)
{
    QJsonObject order{{"_id", "o1"}, {"locked", locked}};
    if (!email.isNull())
        order.insert("customer", QJsonObject{{"user", QJsonObject{{"email", email}}}});
    return order;
}

const QString kPlaceholder = QStringLiteral("pos-customer-12@venue.test");

} // namespace

TEST(LeaveOrder, DecisionTable)
{
    struct Case
    {
        const char* what;
        LeaveOrderInputs in;
        Step step;
        const char* messageKey = "";
        bool canLeave = false;
        bool refund = false;
    };
    auto in = [](QString route, QJsonObject order, qint64 left) {
        LeaveOrderInputs i;
        i.currentRoute = route;
        i.order = order;
        i.leftToPay = left;
        return i;
    };
    auto strict = [&](QString route, QJsonObject order, qint64 left) {
        LeaveOrderInputs i = in(route, order, left);
        i.noCustomerExitAllowed = false;
        i.onHoldAlert = true;
        return i;
    };
    LeaveOrderInputs skipped = strict("/order", orderWith(kPlaceholder), 1500);
    skipped.skipCustomerCheck = true;
    LeaveOrderInputs mayLeaveUnpaid = strict("/order", orderWith("ann@example.com"), 1500);
    mayLeaveUnpaid.onHoldExitAllowed = true;
    LeaveOrderInputs mayLeaveOverpaid = strict("/order", orderWith("ann@example.com"), -200);
    mayLeaveOverpaid.overpaymentExitAllowed = true;
    LeaveOrderInputs overpaidNotAllowed = mayLeaveOverpaid;
    overpaidNotAllowed.overpaymentExitAllowed = false;
    overpaidNotAllowed.onHoldExitAllowed = true; // the unpaid rule does not open the overpaid road
    LeaveOrderInputs creditedInFull = overpaidNotAllowed;
    creditedInFull.creditedCents = 200;
    LeaveOrderInputs creditedInPart = overpaidNotAllowed;
    creditedInPart.creditedCents = 150;
    LeaveOrderInputs refundWaiting = overpaidNotAllowed;
    refundWaiting.underWayCents = 200;
    LeaveOrderInputs creditAndRefundWaiting = overpaidNotAllowed;
    creditAndRefundWaiting.creditedCents = 150;
    creditAndRefundWaiting.underWayCents = 50;
    LeaveOrderInputs refundWaitingInPart = overpaidNotAllowed;
    refundWaitingInPart.underWayCents = 199;

    const Case cases[] = {
        {"another screen ignores the order", strict("/dashboard", orderWith(kPlaceholder), 1500), Step::Navigate},
        {"live screen ignores the order", strict("/live", orderWith(kPlaceholder), -100), Step::Navigate},
        {"placeholder customer on the order", strict("/order", orderWith(kPlaceholder), 0), Step::CustomerDialog},
        {"placeholder customer on the payment screen", strict("/order-payments", orderWith(kPlaceholder), 0),
         Step::CustomerDialog},
        {"locked order", strict("/order", orderWith(kPlaceholder, true), 0), Step::Navigate},
        {"real customer", strict("/order", orderWith("ann@example.com"), 0), Step::Navigate},
        {"no customer", strict("/order", orderWith(QString()), 0), Step::Navigate},
        {"leaving without customer allowed (the default)", in("/order", orderWith(kPlaceholder), 0), Step::Navigate},
        {"skipped customer check meets the payment check", skipped, Step::PaymentDialog, "order.warning_not_paid"},
        {"unpaid, leaving not allowed: pay only", strict("/order", orderWith("ann@example.com"), 1500),
         Step::PaymentDialog, "order.warning_not_paid"},
        {"unpaid, leaving allowed", mayLeaveUnpaid, Step::PaymentDialog, "order.warning_not_paid", true},
        {"overpaid, leaving allowed", mayLeaveOverpaid, Step::PaymentDialog, "order.warning_too_much_paid", true, true},
        {"overpaid, leaving not allowed: refund only", overpaidNotAllowed, Step::PaymentDialog,
         "order.warning_too_much_paid", false, true},
        {"overpaid, the excess given back as a credit note: settled", creditedInFull, Step::Navigate},
        {"overpaid, part of the excess given back as a credit note: refund only", creditedInPart, Step::PaymentDialog,
         "order.warning_too_much_paid", false, true},
        {"overpaid, a refund of the whole excess waiting for its terminal: settled", refundWaiting, Step::Navigate},
        {"overpaid, a credit note and a waiting refund of the rest: settled", creditAndRefundWaiting, Step::Navigate},
        {"overpaid, a cent of the excess neither credited nor on its way: refund only", refundWaitingInPart,
         Step::PaymentDialog, "order.warning_too_much_paid", false, true},
        {"settled order never warns", strict("/order", orderWith("ann@example.com"), 0), Step::Navigate},
        {"no alert setting: unpaid order leaves", in("/order", orderWith("ann@example.com"), 1500), Step::Navigate},
    };
    for (const Case& c : cases) {
        const LeaveOrderDecision d = decideLeaveOrder(c.in);
        EXPECT_EQ(d.step, c.step) << c.what;
        EXPECT_EQ(d.messageKey, QString::fromUtf8(c.messageKey)) << c.what;
        EXPECT_EQ(d.canLeave, c.canLeave) << c.what;
        EXPECT_EQ(d.refund, c.refund) << c.what;
    }
}

TEST(LeaveOrder, InputsComeFromTheBoxesWithTheirDefaults)
{
    TempStore store;
    LeaveOrderInputs in = currentLeaveOrderInputs("/order", false);
    EXPECT_TRUE(in.noCustomerExitAllowed); // no value: leaving is allowed
    EXPECT_FALSE(in.onHoldAlert);
    EXPECT_EQ(in.leftToPay, 0);

    configBox().put("posOrderNoCustomerExitAllowed", false);
    configBox().put("posOrderOnHoldAlert", QJsonValue::Null); // no value: false
    configBox().put("posOrderOnHoldExitAllowed", true);
    orderBox().put("order", orderWith(kPlaceholder));
    paymentBox().put("leftToPay", 2550);
    in = currentLeaveOrderInputs("/order-payments", true);
    EXPECT_FALSE(in.noCustomerExitAllowed);
    EXPECT_FALSE(in.onHoldAlert);
    EXPECT_TRUE(in.onHoldExitAllowed);
    EXPECT_EQ(in.leftToPay, 2550);
    EXPECT_TRUE(in.skipCustomerCheck);
    EXPECT_EQ(in.order.value("_id"), "o1");
    EXPECT_EQ(in.creditedCents, 0);
    EXPECT_EQ(in.underWayCents, 0);
    // The credit notes among the order's coupons ("amount_off" in cents, as coupon records hold it), a
    // promotion code apart; the refunds neither failed nor captured.
    orderBox().put("coupons", QJsonArray{QJsonObject{{"is_credit", true}, {"amount_off", 250}},
                                         QJsonObject{{"reference", "WELCOME10"}, {"amount_off", 1000}}});
    paymentBox().put("list", QJsonArray{QJsonObject{{"amount", 300}, {"balance", "debit"}, {"status", "pending"}},
                                        QJsonObject{{"amount", 400}, {"balance", "debit"}, {"status", "captured"}},
                                        QJsonObject{{"amount", 500}, {"balance", "debit"}, {"status", "failed"}},
                                        QJsonObject{{"amount", 600}, {"balance", "credit"}, {"status", "pending"}}});
    const LeaveOrderInputs read = currentLeaveOrderInputs("/order", false);
    EXPECT_EQ(read.creditedCents, 250);
    EXPECT_EQ(read.underWayCents, 300);
}
