#include "ui/coupons/scan_dialogs.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/domain_dialogs.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/login/badge_login_dialog.h"
#include "ui/scan/dialog_coupon_scan.h"
#include "ui/scan/dialog_product_scan.h"
#include "ui/scan/dialog_ticket_scan.h"

#include <QJsonObject>
#include <QLabel>
#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

constexpr int kContentWidth = 420;

// A titled dialog with the scanned record's lines (outside text, shown plain) and a close button: the
// loyalty card's stand-in.
QCoro::Task<void> showStandin(QString objectName, QString titleKey, QStringList lines)
{
    auto* content = new QWidget;
    std::vector<ui::Item> items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        items.emplace_back(ui::label(lines[i], i == 0 ? ui::TextRole::Title : ui::TextRole::Body,
                                     {.objectName = objectName + u"Line"_s + QString::number(i),
                                      .alignment = Qt::AlignCenter,
                                      .pixelSize = i == 0 ? 22 : 16}));
    }
    content->setLayout(ui::vbox(items, {.spacing = 8}));

    SuperDialogOptions options;
    options.width = kContentWidth;
    options.title = SuperDialog::titleLabel(i18n(titleKey));
    options.content = content;
    options.showValidate = false;
    auto* dialog = new SuperDialog(options, hostWindow());
    dialog->setObjectName(objectName);
    co_await showDialog(dialog);
}

QString text(const QJsonValue& record, const char16_t* path) { return jsonToText(getIn(record, path)); }

} // namespace

void registerScanDialogs()
{
    DomainDialogs& dialogs = domainDialogs();
    dialogs.ticketScan = [](QJsonObject ticket, QJsonValue order) {
        return TicketScanDialogController::render(std::move(ticket), std::move(order));
    };
    dialogs.voucherScan = [](QJsonObject voucher) { return DialogVoucherScan::present(std::move(voucher)); };
    dialogs.couponScan = [](QJsonObject coupon) { return DialogCouponScan::present(std::move(coupon)); };
    dialogs.loyaltyCardScan = [](QJsonObject card, QJsonObject options) {
        Q_UNUSED(options);
        return showStandin(u"loyaltyCardScanDialog"_s, u"scan.loyalty_card_title"_s,
                           {text(card, u"given_name") + u' ' + text(card, u"family_name"), text(card, u"reference"),
                            text(card, u"converted_amount_formatted")});
    };
    dialogs.productScan = [](QJsonObject product) { return ProductScanDialogController::render(std::move(product)); };
    dialogs.badgeLogin = [](QJsonObject account) { return BadgeLoginDialog::ask(std::move(account)); };
}
