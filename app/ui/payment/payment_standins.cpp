#include "ui/payment/payment_standins.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/domain_dialogs.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_card_print.h"
#include "ui/payment/dialog_print_payment_proof.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/payment/payment_passculture.h"
#include "ui/split/calculation_helper.h"
#include "ui/split/free_amount.h"
#include "ui/split/helper_sheets.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget* notYet(const QString& title)
{
    auto* box = new QWidget;
    box->setObjectName(u"paymentStandin"_s);
    box->setLayout(
        ui::vbox({ui::label(title, ui::TextRole::Title, {.alignment = Qt::AlignCenter, .pixelSize = 18}),
                  ui::label(i18n(u"routes.not_available"_s), ui::TextRole::Muted, {.alignment = Qt::AlignCenter})},
                 {.margins = {12, 12, 12, 12}, .spacing = 8}));
    return box;
}

// Built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
SuperDialog* titledStandin(const QString& title)
{
    auto* dialog = new SuperDialog(
        {.width = 420, .title = SuperDialog::titleLabel(title), .content = notYet(title), .showValidate = false},
        hostWindow());
    dialog->setObjectName(u"paymentStandinDialog"_s);
    return dialog;
}

QCoro::Task<void> titledDialog(QString title) { co_await showDialog(titledStandin(title)); }

} // namespace

QWidget* createCalculationHelper(QWidget* parent) { return new CalculationHelper(parent); }

QCoro::Task<void> showPaymentHelper(QString road) { co_await showPaymentHelperSheet(road); }

QWidget* createPaymentPassculture(PassCulturePanelOptions options)
{
    return new PaymentPassculture(std::move(options));
}

QCoro::Task<void> openPaymentRefundDialog(QJsonObject payment)
{
    co_await titledDialog(u"Refund "_s + jsonToText(payment.value(u"amount_formatted"_s)));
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
