#include "domain/scan/scan_dispatcher.h"

#include "core/colors.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/i18n.h"
#include "core/inbound/barcode_scan_handler.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/request_error.h"
#include "core/net/server_answer.h"
#include "core/routing/routes.h"
#include "core/seams.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/domain_dialogs.h"
#include "domain/lookups.h"
#include "domain/order/order_fetch.h"
#include "domain/scan/scan_parse.h"

#include <QJsonArray>
#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcScan, "pos.scan")

namespace {

using namespace Qt::StringLiterals;

bool succeeded(const QJsonValue& answer) { return ServerAnswer(answer).accepted(); }

QString errorOf(const QJsonValue& answer) { return jsonToText(getIn(answer, u"error")); }

// The refusal of a look-up by code: a code the server does not know reads as a bad code.
void showLookupRefusal(const QJsonValue& answer)
{
    const QString error = errorOf(answer);
    alertBanner(error.contains(u"not found"_s) ? i18n(u"scan.bad_qrcode"_s) : error, banner_colors::red);
}

// The dialogs are copied before they are awaited: a dialog may register or reset the interface
// while it is open, and the function that made the running coroutine must outlive it.
QCoro::Task<void> openTicket(QJsonObject ticket, QJsonValue order)
{
    const auto open = domainDialogs().ticketScan;
    if (open)
        co_await open(std::move(ticket), std::move(order));
}

QCoro::Task<void> openVoucher(QJsonObject voucher)
{
    const auto open = domainDialogs().voucherScan;
    if (open)
        co_await open(std::move(voucher));
}

QCoro::Task<void> openCoupon(QJsonObject coupon)
{
    const auto open = domainDialogs().couponScan;
    if (open)
        co_await open(std::move(coupon));
}

QCoro::Task<void> openLoyaltyCard(QJsonObject card, QJsonObject options)
{
    const auto open = domainDialogs().loyaltyCardScan;
    if (open)
        co_await open(std::move(card), std::move(options));
}

QCoro::Task<void> openProductStock(QJsonObject product)
{
    const auto open = domainDialogs().productScan;
    if (open)
        co_await open(std::move(product));
}

QCoro::Task<bool> askBadgeLogin(QJsonObject account)
{
    const auto open = domainDialogs().badgeLogin;
    if (!open)
        co_return false;
    const bool chosen = co_await open(std::move(account));
    co_return chosen;
}

QCoro::Task<void> openScannedOrder(QString id)
{
    const QString path = apiPath({u"orders"_s, id});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer)
        co_return;
    if (!succeeded(*answer)) {
        alertBanner(errorOf(*answer), banner_colors::red);
        co_return;
    }
    const QString orderId = jsonToText(getIn(*answer, u"order._id"));
    const std::optional<QJsonObject> order = co_await fetchOrder(orderId);
    // A fetch that brought no order leaves the current order as it was: nothing to open.
    if (!order)
        co_return;
    co_await reloadProductsStock();
    uiServices().navigate(routes::order);
}

// A ticket, a voucher or a coupon: its record, then its dialog.
QCoro::Task<void> openScannedRecord(ScanOutcome outcome, QString id)
{
    const QString collection = outcome == ScanOutcome::TicketDialog    ? u"tickets"_s
                               : outcome == ScanOutcome::VoucherDialog ? u"gift-vouchers"_s
                                                                       : u"coupons"_s;
    const QString path = apiPath({collection, id});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer)
        co_return;
    if (!succeeded(*answer)) {
        alertBanner(errorOf(*answer), banner_colors::red);
        co_return;
    }
    if (outcome == ScanOutcome::TicketDialog) {
        const QJsonObject ticket = getIn(*answer, u"ticket").toObject();
        // The ticket's own order when it carries it whole, else the one the answer gives beside it.
        QJsonValue order = ticket.value(u"order"_s);
        if (!order.isObject())
            order = getIn(*answer, u"order", order);
        co_await openTicket(ticket, order);
    } else if (outcome == ScanOutcome::VoucherDialog) {
        const QJsonObject voucher = getIn(*answer, u"giftVoucher").toObject();
        co_await openVoucher(voucher);
    } else {
        const QJsonObject coupon = getIn(*answer, u"coupon").toObject();
        co_await openCoupon(coupon);
    }
}

QCoro::Task<void> lookUpLoyaltyCard(QString id, bool openDialog)
{
    const QString path = apiPath({u"loyalty-cards"_s, id});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer)
        co_return;
    if (!succeeded(*answer)) {
        showLookupRefusal(*answer);
        co_return;
    }
    if (!openDialog)
        co_return;
    QJsonObject card = getIn(*answer, u"loyaltyCard").toObject();
    card.insert(u"converted_amount_formatted"_s, formatCents(centsOf(getIn(card, u"converted_amount", 0), 0)));
    const QJsonObject options{{u"can_add"_s, true}, {u"can_remove"_s, false}};
    co_await openLoyaltyCard(card, options);
}

QCoro::Task<void> searchBadge(QString tag)
{
    QJsonValue answer;
    try {
        const QJsonObject query{{u"nfc_tag"_s, tag}};
        const QString path = u"/search/nfc-tag"_s;
        DeviceClient client = getDioDevice();
        answer = co_await client.get(path, query);
    } catch (const RequestError&) {
        co_return; // reported by the device client
    }
    if (!succeeded(answer)) {
        showLookupRefusal(answer);
        co_return;
    }
    const QJsonArray accounts = getIn(answer, u"accounts", QJsonArray()).toArray();
    if (accounts.isEmpty()) {
        alertBanner(i18n(u"scan.account_not_found"_s), banner_colors::red);
        co_return;
    }
    const QJsonObject account = accounts.first().toObject();
    // The dialog shows whose badge it is; the one-time code stays here.
    QJsonObject shown = account;
    shown.remove(u"pos_code"_s);
    const bool chosen = co_await askBadgeLogin(shown);
    if (chosen)
        co_await loginWithBadge(account);
}

// A product barcode: its product added to the order or its stock dialog, then `ScanResult`. On the
// payment screen nothing is looked up.
QCoro::Task<void> handleBarcode(QString text, ScanOutcome outcome)
{
    if (outcome != ScanOutcome::ResultOnly) {
        const QString path = apiPath({u"pos"_s, u"products"_s, u"barcode"_s, text});
        const std::optional<QJsonValue> answer = co_await baseApi().get(path);
        if (!answer)
            co_return;
        if (!succeeded(*answer)) {
            showLookupRefusal(*answer);
        } else {
            const QJsonObject product = getIn(*answer, u"product").toObject();
            if (outcome == ScanOutcome::AddProduct)
                eventBus().fire(ScanAddProduct{product});
            else
                co_await openProductStock(product);
        }
    }
    eventBus().fire(ScanResult{text});
}

// Tests start from the inbound handler's default (scans published as `ScanResult`).
const bool kRegistered = registerSeamReset([] { setScanDispatcher({}); });

} // namespace

QCoro::Task<void> scanParseResult(QString text)
{
    const ScanCode code = parseScanCode(text);
    const ScanOutcome outcome = scanOutcome(code, uiServices().currentRoute());
    switch (outcome) {
    case ScanOutcome::Ignored:
        co_return;
    case ScanOutcome::OpenOrder:
        co_await openScannedOrder(code.identifier);
        co_return;
    case ScanOutcome::TicketDialog:
    case ScanOutcome::VoucherDialog:
    case ScanOutcome::CouponDialog:
        co_await openScannedRecord(outcome, code.identifier);
        co_return;
    case ScanOutcome::LoyaltyCardDialog:
    case ScanOutcome::LoyaltyLookupOnly:
        co_await lookUpLoyaltyCard(code.identifier, outcome == ScanOutcome::LoyaltyCardDialog);
        co_return;
    case ScanOutcome::FireScanNfc:
        eventBus().fire(ScanNfc{text});
        co_return;
    case ScanOutcome::BadgeLogin:
        co_await searchBadge(text);
        co_return;
    case ScanOutcome::AddProduct:
    case ScanOutcome::StockDialog:
    case ScanOutcome::ResultOnly:
        co_await handleBarcode(text, outcome);
        co_return;
    }
}

QCoro::Task<void> loginWithBadge(QJsonObject account)
{
    const QString route = uiServices().currentRoute();
    std::optional<QString> next;
    if (!route.isEmpty() && !isLoginRoute(route))
        next = route;
    const QString username = jsonToText(getIn(account, u"username"));
    // The badge's one-time code goes out once, in place of a PIN, and is dropped with the account.
    QString code = jsonToText(getIn(account, u"pos_code"));
    account = QJsonObject();
    co_await loginWithCode(username, std::move(code), std::move(next));
}

void installScanDispatcher()
{
    setScanDispatcher([](const QString& code) {
        qCDebug(lcScan) << "scan of" << code.size() << "characters";
        fireAndForget(scanParseResult(code), "scan");
    });
}
