#include "ui/coupons/scan_dialogs.h"

#include "domain/domain_dialogs.h"
#include "ui/login/badge_login_dialog.h"
#include "ui/loyalty/loyalty_card_dialogs.h"
#include "ui/scan/dialog_coupon_scan.h"
#include "ui/scan/dialog_product_scan.h"
#include "ui/scan/dialog_ticket_scan.h"

#include <QJsonObject>

void registerScanDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.ticketScan = [](QJsonObject ticket, QJsonValue order) {
        return TicketScanDialogController::render(std::move(ticket), std::move(order));
    };
    dialogs.voucherScan = [](QJsonObject voucher) { return DialogVoucherScan::present(std::move(voucher)); };
    dialogs.couponScan = [](QJsonObject coupon) { return DialogCouponScan::present(std::move(coupon)); };
    dialogs.loyaltyCardScan = [](QJsonObject card, QJsonObject options) {
        return LoyaltyCardScanDialogController::render(std::move(card), std::move(options));
    };
    dialogs.productScan = [](QJsonObject product) { return ProductScanDialogController::render(std::move(product)); };
    dialogs.badgeLogin = [](QJsonObject account) { return BadgeLoginDialog::ask(std::move(account)); };
}
