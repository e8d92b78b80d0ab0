#include "ui/payment/payment_openers.h"

#include "domain/domain_dialogs.h"
#include "domain/payment/refunds.h"
#include "ui/payment/dialog_card_print.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/dialog_print_payment_proof.h"
#include "ui/payment/payment_passculture.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/helper_sheets.h"

using namespace Qt::StringLiterals;

namespace {

// The page's refund action: the refund is recorded (and sent to a terminal) by the domain.
QCoro::Task<void> refundThroughAction(QJsonObject record, QString refundMode)
{
    co_await refundPayment(std::move(record), std::move(refundMode));
}

} // namespace

QWidget* createCalculationHelper(QWidget* parent) { return new CalculationHelper(parent); }

QCoro::Task<void> showPaymentHelper(QString road) { co_await showPaymentHelperSheet(road); }

QWidget* createPaymentPassculture(PassCulturePanelOptions options)
{
    return new PaymentPassculture(std::move(options));
}

QCoro::Task<void> openPaymentRefundDialog(QJsonObject payment)
{
    co_await OrderPaymentDialogRefundController::render(std::move(payment), refundThroughAction);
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
