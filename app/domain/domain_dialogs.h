#pragma once
// The dialogs domain code opens, reached through functions the ui layer registers once at start-up.
// Domain code never includes a widget: it awaits one of these and gets the user's answer. Until the
// ui registers its dialogs (and after every test, through the seam reset) each opens nothing and
// answers at once with its harmless default; tests register a recorder with scripted answers.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <functional>

// The two tiles of the dialog shown once an order is paid.
enum class FinishChoice { Stay, Leave };

struct DomainDialogs
{
    // The outcome of a card or gateway payment, with the text to show; completes once the user has
    // closed it and every dialog still open beneath it has been closed too. Default: nothing shown.
    std::function<QCoro::Task<void>(bool success, QString message)> paymentStatus;
    // Asks whether to stay on the paid order or leave it; `action` is the organisation's action after
    // payment ("goto_dashboard", ...). Default: stay.
    std::function<QCoro::Task<FinishChoice>(QString action)> finishAction;
    // The refund dialog of an overpaid order, opened at `step` in its large-layout form whatever the
    // device; completes with what it reports. Default: null.
    std::function<QCoro::Task<QJsonValue>(QString step)> refund;
    // What a scan opens (each completes when it closes; default: nothing shown): the ticket with its
    // order, the gift voucher, the coupon, the loyalty card with its options ({"can_add",
    // "can_remove"}) and the stock movement of a product.
    std::function<QCoro::Task<void>(QJsonObject ticket, QJsonValue order)> ticketScan;
    std::function<QCoro::Task<void>(QJsonObject voucher)> voucherScan;
    std::function<QCoro::Task<void>(QJsonObject coupon)> couponScan;
    std::function<QCoro::Task<void>(QJsonObject card, QJsonObject options)> loyaltyCardScan;
    std::function<QCoro::Task<void>(QJsonObject product)> productScan;
    // A staff badge was read: asks whether to log in as `account` (a badge search's account). True
    // when the user chose to log in. Default: false.
    std::function<QCoro::Task<bool>(QJsonObject account)> badgeLogin;
    // The add-product wizard for `product`: the bottom sheet on a phone-layout device (`phoneSheet`),
    // the dialog elsewhere. True when it added lines to the cart. Default: nothing added.
    std::function<QCoro::Task<bool>(QJsonObject product, bool phoneSheet)> addProduct;
    // The offers wizard of `room`, for one offer product or (an empty `product`) for the room's
    // offers. True when it added lines. Default: nothing added.
    std::function<QCoro::Task<bool>(QJsonObject room, QJsonObject product)> addOffers;
    // The add-slot wizard of `room`: the add-room sheet on a phone-layout device (`phoneSheet`), the
    // dialog elsewhere. False, whether closed or after adding its slot line (`addSlotLines`).
    std::function<QCoro::Task<bool>(QJsonObject room, bool phoneSheet)> addSlot;
};

// The process-wide dialogs; a member left empty behaves as its default.
DomainDialogs& domainDialogs();

// Calls through the registered dialogs, falling back to the defaults above.
QCoro::Task<void> openPaymentStatusDialog(bool success, QString message);
QCoro::Task<FinishChoice> openFinishActionDialog(QString action);
QCoro::Task<QJsonValue> openRefundDialog(QString step);
