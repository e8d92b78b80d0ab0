#include "ui/payment/register_dialogs.h"

#include "core/task.h"
#include "domain/domain_dialogs.h"
#include "ui/catalogue/catalogue_dialogs.h"
#include "ui/order/finish_dialog.h"
#include "ui/payment/dialog_payment_gateway.h"
#include "ui/payment/dialog_payment_status.h"
#include "ui/payment/dialog_refund.h"
#include "ui/payment/payment_mode_panel.h"

void registerDomainDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.paymentStatus = [](bool success, QString message) {
        return DialogPaymentStatus::present(success, std::move(message));
    };
    dialogs.finishAction = [](QString action) {
        Q_UNUSED(action);
        return FinishDialog::ask();
    };
    dialogs.refund = [](QString step) { return large::DialogRefund::ask(std::move(step)); };
    registerCatalogueDialogs();
    storedTerminalResultPrompt() = [] {
        fireAndForget(DialogPaymentGatewayWarningController::render(), "gateway warning");
    };
}
