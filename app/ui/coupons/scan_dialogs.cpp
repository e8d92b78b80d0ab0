#include "ui/coupons/scan_dialogs.h"

#include "core/i18n.h"
#include "core/json_path.h"
#include "domain/domain_dialogs.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/login/badge_login_dialog.h"
#include "ui/loyalty/loyalty_card_dialogs.h"

#include <QJsonObject>
#include <QLabel>
#include <QStringList>

namespace {

using namespace Qt::StringLiterals;

constexpr int kContentWidth = 420;

// A titled dialog with the scanned record's lines (outside text, shown plain) and a close button.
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
        return showStandin(u"ticketScanDialog"_s, u"scan.ticket_title"_s,
                           {text(ticket, u"reference"), text(ticket, u"product.name"),
                            order.isObject() ? text(order, u"reference") : QString()});
    };
    dialogs.voucherScan = [](QJsonObject voucher) {
        return showStandin(u"voucherScanDialog"_s, u"scan.voucher_title"_s,
                           {text(voucher, u"name"), text(voucher, u"reference")});
    };
    dialogs.couponScan = [](QJsonObject coupon) {
        return showStandin(u"couponScanDialog"_s, u"scan.coupon_title"_s,
                           {text(coupon, u"name"), text(coupon, u"reference")});
    };
    dialogs.loyaltyCardScan = [](QJsonObject card, QJsonObject options) {
        return LoyaltyCardScanDialogController::render(std::move(card), std::move(options));
    };
    dialogs.productScan = [](QJsonObject product) {
        return showStandin(u"productScanDialog"_s, u"scan.product_stock_title"_s,
                           {text(product, u"name"), text(product, u"barcode")});
    };
    dialogs.badgeLogin = [](QJsonObject account) { return BadgeLoginDialog::ask(std::move(account)); };
}
