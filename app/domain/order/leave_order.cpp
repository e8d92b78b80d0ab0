#include "domain/order/leave_order.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "domain/coupons/credit_coupons.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_record.h"
#include "domain/order/order_requests.h"
#include "domain/payment/order_money.h"
#include "domain/payment/refunds.h"
#include "domain/settings.h"

namespace {

using namespace Qt::StringLiterals;

bool onOrderScreen(const QString& route) { return route == routes::order || route == routes::orderPayments; }

} // namespace

LeaveOrderInputs currentLeaveOrderInputs(const QString& currentRoute, bool skipCustomerCheck)
{
    LeaveOrderInputs in;
    in.currentRoute = currentRoute;
    in.noCustomerExitAllowed = settings::orderNoCustomerExitAllowed();
    in.onHoldAlert = settings::orderOnHoldAlert();
    in.onHoldExitAllowed = settings::orderOnHoldExitAllowed();
    in.overpaymentExitAllowed = settings::orderOverpaymentExitAllowed();
    const Order order = Order::current();
    in.order = order.json;
    in.leftToPay = order.leftToPay;
    in.creditedCents = creditNotesCents(currentCreditCoupons());
    in.underWayCents = refundsUnderWayCents(paymentBox().get(u"list"_s).toArray());
    in.skipCustomerCheck = skipCustomerCheck;
    return in;
}

QCoro::Task<LeaveOrderInputs> readLeaveOrderInputs(QString currentRoute, bool skipCustomerCheck)
{
    LeaveOrderInputs in = currentLeaveOrderInputs(currentRoute, skipCustomerCheck);
    const QString orderId = currentOrderId();
    if (!onOrderScreen(currentRoute) || !in.onHoldAlert || orderId.isEmpty())
        co_return in;
    const OrderMoney shown = shownOrderMoney();
    const std::optional<OrderMoney> now = co_await readOrderMoney(orderId);
    // Unread (the client said why), or another order meanwhile: the boxes as they now stand.
    if (!now || currentOrderId() != orderId)
        co_return currentLeaveOrderInputs(currentRoute, skipCustomerCheck);
    if (!(*now == shown)) {
        co_await fetchOrder(orderId);
        eventBus().fire(PaymentSended{});
    }
    in = currentLeaveOrderInputs(currentRoute, skipCustomerCheck);
    in.leftToPay = now->left;
    in.creditedCents = now->credited;
    in.underWayCents = now->refundsUnderWay;
    co_return in;
}

LeaveOrderDecision decideLeaveOrder(const LeaveOrderInputs& in)
{
    LeaveOrderDecision out;
    if (!onOrderScreen(in.currentRoute))
        return out;

    const QJsonValue customer = in.order.value(u"customer"_s);
    const bool placeholderCustomer =
        customer.isObject() && getInString(customer, u"user.email").contains(u"pos-customer"_s);
    if (!in.noCustomerExitAllowed && !in.skipCustomerCheck && !getInBool(in.order, u"locked") && placeholderCustomer) {
        out.step = LeaveOrderDecision::Step::CustomerDialog;
        return out;
    }

    // An excess already given back as credit notes, or on its way back by a refund waiting for its
    // terminal, is settled: the order still shows it, and the refund the warning leads to has nothing
    // left to give.
    const bool settled =
        in.leftToPay == 0
        || (in.leftToPay < 0 && overpaidRefundBound(in.leftToPay, in.underWayCents, in.creditedCents) == 0);
    if (in.onHoldAlert && !settled) {
        const bool owed = in.leftToPay > 0;
        out.step = LeaveOrderDecision::Step::PaymentDialog;
        out.messageKey = owed ? u"order.warning_not_paid"_s : u"order.warning_too_much_paid"_s;
        out.canLeave = owed ? in.onHoldExitAllowed : in.overpaymentExitAllowed;
        out.refund = !owed;
    }
    return out;
}
