#include "ui/payment/payment_openers.h"

#include "domain/domain_dialogs.h"
#include "domain/payment/refunds.h"
#include "ui/payment/dialog_card_print.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_print_payment_proof.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/payment_passculture.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/helper_sheets.h"

using namespace Qt::StringLiterals;

namespace {

// The page's refund action: the refund is decided from the order as it stands and recorded (and sent
// to a terminal) by the domain; `byHand` (the opener's, which outlives this) learns whether a refund by
// hand was recorded. True when the order changed since the dialog showed it, nothing given back.
QCoro::Task<bool> refundThroughAction(QJsonObject record, QString refundMode, OrderMoney shown, bool& byHand)
{
    const RefundOutcome outcome = co_await refundPayment(std::move(record), std::move(refundMode), std::move(shown));
    byHand = outcome.recorded && outcome.road == RefundRoad::ByHand;
    co_return outcome.orderChanged;
}

} // namespace

QWidget* createCalculationHelper(QWidget* parent) { return new CalculationHelper(parent); }

QCoro::Task<void> openPaymentHelper(QString road) { co_await openPaymentHelperSheet(road); }

QWidget* createPaymentPassculture(PassCulturePanelOptions options)
{
    return new PaymentPassculture(std::move(options));
}

QCoro::Task<bool> openPaymentRefundDialog(QJsonObject payment)
{
    // The refund runs inside the dialog's opener, which this awaits: the answer can stay in this frame.
    bool byHand = false;
    // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression twice.
    OrderPaymentDialogRefundController::OnRefund onRefund = [&byHand](QJsonObject record, QString refundMode,
                                                                      OrderMoney shown) {
        return refundThroughAction(std::move(record), std::move(refundMode), std::move(shown), byHand);
    };
    co_await OrderPaymentDialogRefundController::render(std::move(payment), std::move(onRefund));
    co_return byHand;
}

QCoro::Task<void> openPaymentCardPrintDialog(QJsonObject payment)
{
    co_await OrderPaymentDialogCardPrintController::render(payment);
}

QCoro::Task<void> openPaymentProofDialog(QJsonObject payment)
{
    co_await OrderPaymentDialogPrintProofController::render(payment);
}

QCoro::Task<bool> openOverpaidRefundDialog()
{
    const QJsonValue result = co_await openRefundDialog(u"refund"_s);
    co_return !result.isNull() && !result.isUndefined();
}

QCoro::Task<bool> openRefundChoice()
{
    bool done = false;
    // A callback of its own statement: GCC 12 destroys a closure made inside a co_await expression twice.
    std::function<void(bool)> onResult = [&done](bool result) { done = result; };
    co_await OrderRefundDialogController::render(std::move(onResult));
    co_return done;
}
