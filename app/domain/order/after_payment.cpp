#include "domain/order/after_payment.h"

#include "core/clock.h"
#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/money.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/domain_dialogs.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_print.h"
#include "domain/payment/card_rest.h"
#include "domain/payment/payment_modes.h"
#include "domain/payment/payment_status.h"
#include "domain/payment/refunds.h"
#include "domain/settings.h"

#include <QCoreApplication>

#include <exception>

namespace {

using namespace Qt::StringLiterals;

// Runs `task` to its end; its failure is logged and otherwise ignored (each step reported its own).
template <typename T>
QCoro::Task<void> swallow(QCoro::Task<T> task, const char* what)
{
    try {
        co_await std::move(task);
    } catch (...) {
        logTaskFailure(what, std::current_exception());
    }
}

QCoro::Task<void> sendToPreparation(QString orderId)
{
    // The fetch comes after print-to-device has answered, so the order it brings shows the lines sent.
    co_await swallow(orderPrintToDevice(orderId), "after payment: print to device");
    const QString currentId = orderBox().get(u"id"_s).toString();
    co_await swallow(fetchOrder(currentId), "after payment: fetch");
}

// Whether the excess the job was decided on is still offered, read from the server now. This till's
// own acts since the job was planned (a cash back's debit recorded after its card payment, the order
// fetched again after them) are in the boxes already and are no change to tell: the order read is
// compared with what the screens show now. When it differs (another till acted; the cashier is told
// what, the boxes then holding it), only if some excess is still left to go back; never when it could
// not be read.
QCoro::Task<bool> excessStillOffered(OrderMoney planned)
{
    OrderMoney shown = shownOrderMoney();
    // Another order on the screens now: the gate refuses it, as it would the order the job was planned on.
    if (shown.orderId != planned.orderId)
        shown = planned;
    const std::optional<OrderMoney> now = co_await orderMoneyBeforeActing(shown);
    if (now)
        co_return now->excessLeft() > 0;
    co_return shownMoneyMoved(shown) && overpaidRefundBoundNow() > 0;
}

// Whether the order's excess lies with payments recorded after `payment`: their till gives it back (two
// tills that took the rest at once agree on which by the record's order), so this one offers nothing
// and says so. False when the payment is not known by its id or the order cannot be read.
QCoro::Task<bool> excessHeldAfter(QString orderId, QJsonObject payment)
{
    const QString paymentId = payment.value(u"_id"_s).toString();
    if (paymentId.isEmpty())
        co_return false;
    const std::optional<PaymentExcess> share = co_await readPaymentExcess(orderId, paymentId);
    if (!share || share->own > 0 || share->later <= 0)
        co_return false;
    pushLog(u"POS: Excess held by a later payment"_s,
            QJsonObject{{u"order"_s, orderId}, {u"paymentId"_s, paymentId}, {u"later"_s, share->later}});
    alertBanner(i18n(u"payment.card_rest.excess_held_after"_s, {{u"amount"_s, formatCents(share->later)}}),
                banner_colors::red);
    co_return true;
}

QCoro::Task<void> runJob(AfterPaymentInputs inputs, AfterPaymentPlan plan, std::function<void()> callback)
{
    const QJsonObject order = orderBox().get(u"order"_s).toObject();
    const QString orderId = order.value(u"_id"_s).toString();
    const bool sendProducts = plan.paid && settings::sendProductsAfterOrderPaid();

    // Both start now and are awaited together.
    QCoro::Task<void> qr = plan.printQrTicket ? swallow(printQrCode(u"order:"_s + orderId, order), "after payment: QR")
                                              : []() -> QCoro::Task<void> { co_return; }();
    QCoro::Task<void> preparation =
        sendProducts ? sendToPreparation(orderId) : []() -> QCoro::Task<void> { co_return; }();
    co_await std::move(qr);
    co_await std::move(preparation);

    switch (plan.ending) {
    case AfterPaymentPlan::Ending::Finish: {
        const FinishChoice choice = co_await openFinishActionDialog(inputs.action);
        if (choice == FinishChoice::Stay) {
            if (callback)
                callback();
        } else {
            co_await leaveOrderAfterPayment(inputs.action);
        }
        break;
    }
    case AfterPaymentPlan::Ending::Refund: {
        const bool heldAfter = co_await excessHeldAfter(orderId, inputs.payment);
        bool offer = false;
        if (!heldAfter)
            offer = co_await excessStillOffered(inputs.shown);
        if (offer) {
            uiServices().closeTopDialog();
            co_await openRefundDialog(u"refund"_s);
            uiServices().closeTopDialog();
        }
        if (callback)
            callback();
        break;
    }
    case AfterPaymentPlan::Ending::Callback:
        if (callback)
            callback();
        break;
    }
}

QCoro::Task<void> delayedJob(AfterPaymentInputs inputs, AfterPaymentPlan plan, std::function<void()> callback)
{
    const bool waited = co_await appclock::sleepFor(kAfterPaymentDelay, QCoreApplication::instance());
    if (!waited)
        co_return;
    co_await runJob(std::move(inputs), std::move(plan), std::move(callback));
}

} // namespace

AfterPaymentInputs readAfterPaymentInputs(const QJsonObject& payment)
{
    AfterPaymentInputs inputs;
    inputs.payment = payment;
    const std::optional<QJsonObject> mode = getPaymentMode(payment.value(u"mode"_s).toString());
    inputs.paymentMode = mode ? QJsonValue(*mode) : QJsonValue();
    inputs.leftToPay = centsOf(paymentBox().get(u"leftToPay"_s));
    inputs.excessLeft = overpaidRefundBoundNow();
    inputs.action = settings::actionAfterOrderPaid();
    inputs.qrTicketEnabled = settings::orderQrCodeTicketEnabled();
    inputs.shown = shownOrderMoney();
    return inputs;
}

AfterPaymentPlan planAfterPayment(const AfterPaymentInputs& inputs)
{
    const QString mode = inputs.payment.value(u"mode"_s).toString();
    const QString status = inputs.payment.value(u"status"_s).toString();
    const bool cash = mode == u"cash";
    const bool pending = status == u"pending";
    const bool opensGateway =
        !inputs.paymentMode.isObject() || getIn(inputs.paymentMode, u"pos_payment_gateway_opening") == QJsonValue(true);

    AfterPaymentPlan plan;
    plan.statusDialog = !cash && opensGateway && !pending;
    plan.statusSuccess = status == u"captured";
    plan.statusMessageKey = plan.statusSuccess ? u"payment.payment_added"_s : u"payment.payment_failed"_s;
    plan.paid = inputs.leftToPay == 0;
    plan.printQrTicket = plan.paid && inputs.qrTicketEnabled && !cash && !pending;
    // Only what may still go back is offered: an excess given back as credit notes, or on its way back
    // by a refund waiting for its terminal, is not offered again.
    if (plan.paid && inputs.action != u"none")
        plan.ending = AfterPaymentPlan::Ending::Finish;
    else if (inputs.leftToPay < 0 && inputs.excessLeft > 0)
        plan.ending = AfterPaymentPlan::Ending::Refund;
    else
        plan.ending = AfterPaymentPlan::Ending::Callback;
    return plan;
}

QCoro::Task<void> leaveOrderAfterPayment(QString action)
{
    if (action == u"goto_dashboard") {
        uiServices().navigate(routes::dashboard);
        co_return;
    }
    if (action == u"goto_planning") {
        uiServices().navigate(routes::planning);
        co_return;
    }
    co_await clearOrderData();
    uiServices().navigate(hasPermission(u"pos"_s, u"addOrder"_s) ? routes::orderCreate : routes::dashboard);
}

QCoro::Task<void> processActionAfterOrderPaid(QJsonObject payment, std::function<void()> callback)
{
    AfterPaymentInputs inputs = readAfterPaymentInputs(payment);
    const AfterPaymentPlan plan = planAfterPayment(inputs);
    if (!plan.statusDialog) {
        fireAndForget(runJob(std::move(inputs), plan, std::move(callback)), "after payment");
        co_return;
    }
    co_await processDialogPaymentStatus(plan.statusSuccess, i18n(plan.statusMessageKey));
    fireAndForget(delayedJob(std::move(inputs), plan, std::move(callback)), "after payment");
}
