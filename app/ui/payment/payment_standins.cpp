#include "ui/payment/payment_standins.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/domain_dialogs.h"
#include "domain/payment/refunds.h"
#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/payment/add_payment_sheet.h"
#include "ui/payment/dialog_payment_refund.h"
#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"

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

// The page's refund action: the refund is recorded (and sent to a terminal) by the domain.
QCoro::Task<void> refundThroughAction(QJsonObject record, QString refundMode)
{
    co_await refundPayment(std::move(record), std::move(refundMode));
}

QCoro::Task<void> titledDialog(QString title) { co_await showDialog(titledStandin(title)); }

BottomSheet* helperSheet(const QString& road)
{
    auto* content = new QWidget;
    auto* close = new QPushButton(i18n(u"general.close"_s));
    close->setObjectName(u"sheetClose"_s);
    QObject::connect(close, &QPushButton::clicked, content, [content] {
        if (BottomSheet* sheet = BottomSheet::of(content))
            sheet->dismiss(0);
    });
    content->setLayout(ui::vbox({ui::hbox({ui::stretch(), close}), notYet(u"Payment helper: "_s + road), ui::stretch()},
                                {.margins = {12, 8, 12, 12}}));
    content->setMinimumHeight(400);
    return new BottomSheet(content, hostWindow());
}

} // namespace

QWidget* createCalculationHelper(QWidget* parent)
{
    auto* helper = new FreeAmount({}, parent);
    helper->setObjectName(u"calculationHelper"_s);
    return helper;
}

QCoro::Task<void> showPaymentHelperStandin(QString road) { co_await showBottomSheet(helperSheet(road)); }

QWidget* createPaymentPassculture(PassCulturePanelOptions options)
{
    auto onBack = std::move(options.onBack);
    auto* box = notYet(u"Culture pass"_s);
    auto* back = new QPushButton(i18n(u"general.close"_s));
    back->setObjectName(u"paymentBack"_s);
    QObject::connect(back, &QPushButton::clicked, box, [onBack] {
        if (onBack)
            onBack();
    });
    box->layout()->addWidget(back);
    return box;
}

QCoro::Task<void> openPaymentRefundDialog(QJsonObject payment)
{
    co_await OrderPaymentDialogRefundController::render(std::move(payment), refundThroughAction);
}

QCoro::Task<void> openPaymentCardPrintDialog(QJsonObject payment)
{
    co_await titledDialog(u"Card imprint "_s + jsonToText(payment.value(u"amount_formatted"_s)));
}

QCoro::Task<void> openPaymentProofDialog(QJsonObject payment)
{
    co_await titledDialog(u"Payment proof "_s + jsonToText(payment.value(u"amount_formatted"_s)));
}

QCoro::Task<bool> openOverpaidRefundDialog()
{
    const QJsonValue result = co_await openRefundDialog(u"refund"_s);
    co_return !result.isNull() && !result.isUndefined();
}
