#include "ui/order/order_screen_dialogs.h"

#include "ui/coupons/dialog_generate_coupon.h"
#include "ui/documents/dialog_order_ticket.h"
#include "ui/flows/dialog_flows.h"
#include "ui/gift_vouchers/dialog_link_gift_voucher.h"
#include "ui/gift_vouchers/dialog_voucher_customize.h"
#include "ui/loyalty/dialog_loyalty_card_search.h"
#include "ui/loyalty/loyalty_card_dialogs.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/order_dialogs/resource_dialogs.h"
#include "ui/order_dialogs/sub_order_views.h"
#include "ui/packages/dialog_order_edit_line_package.h"
#include "ui/payment/dialog_assign_seats.h"
#include "ui/product/line_edit_dialogs.h"
#include "ui/sending/device_dialogs.h"
#include "ui/sending/ship_product_dialog.h"
#include "ui/slots/dialog_edit_line_slot.h"

#include "domain/account.h"
#include "ui/order/confirm_dialogs.h"

namespace {

QCoro::Task<bool> confirmed(bool discount)
{
    // The confirmation runs while this waits: the answer can stay in this frame.
    bool yes = false;
    // Converted in a statement of its own: GCC 12 destroys a temporary made inside a co_await expression
    // twice.
    std::function<void()> onYes = [&yes] { yes = true; };
    if (discount)
        co_await dialogConfirmRemoveDiscount(std::move(onYes));
    else
        co_await dialogConfirmRemoveLine(std::move(onYes));
    co_return yes;
}

} // namespace

QCoro::Task<void> openOrderTicketDialog(QJsonObject order, QJsonObject line, QString tab)
{
    co_await DialogOrderTicket::present(std::move(order), std::move(line), std::move(tab));
}

QCoro::Task<void> openVoucherCustomizeDialog(QJsonObject order, QJsonObject line, QString tab)
{
    return DialogVoucherCustomize::present(std::move(order), std::move(line), std::move(tab));
}

QCoro::Task<std::optional<QString>> openLinkGiftVoucherDialog() { return DialogLinkGiftVoucher::ask(); }

QCoro::Task<std::optional<QString>> openShipProductDialog() { return DialogShipProduct::ask(); }

QCoro::Task<std::optional<std::pair<QString, QString>>> openSplitLineDialog(QJsonObject)
{
    return DialogLineActions::ask();
}

QCoro::Task<std::optional<QJsonObject>> openDiscountDialog(QString title)
{
    return OrderDiscountDialogController::render(std::move(title));
}

QCoro::Task<QString> openQuantityModeQuestion() { return DialogAlertQuantityMode::present(); }

OrderScreenDialogs orderScreenDialogs()
{
    OrderScreenDialogs d;
    d.confirmRemoveLine = [] { return confirmed(false); };
    d.confirmRemoveDiscount = [] { return confirmed(true); };
    d.quantityMode = [] { return openQuantityModeQuestion(); };
    d.editLine = [](QJsonObject line, bool calendar) -> QCoro::Task<bool> {
        // Each kind of line has its editor: packages, bookings, then plain products.
        if (line.value(u"is_package").toBool())
            co_return co_await DialogOrderEditLinePackage::present(std::move(line));
        if (!line.value(u"booking").toObject().isEmpty())
            co_return co_await DialogOrderEditLineSlot::present(std::move(line), calendar);
        co_return co_await DialogOrderEditLineProduct::present(std::move(line));
    };
    d.customer = [](QJsonObject order, bool locked,
                    std::function<QCoro::Task<void>(QJsonObject, QString)> save) -> QCoro::Task<void> {
        OrderCustomerDialogInputs inputs;
        inputs.customer = order.value(u"customer");
        inputs.order = std::move(order);
        inputs.locked = locked;
        inputs.canEdit = hasPermission(QStringLiteral("pos"), QStringLiteral("editOrder"));
        const std::optional<CustomerDialogResult> result = co_await OrderCustomerDialogController::render(inputs);
        if (result)
            co_await save(result->map, result->kind);
    };
    d.resources = []() -> QCoro::Task<void> { co_await OrderDialogChangeResourcesController::render(); };
    d.seats = [](int maximum, int seats) { return DialogAssignSeats::ask(maximum, seats); };
    d.linkedOrders = [](QJsonObject order) { return presentLinkedOrders(std::move(order)); };
    d.generateCoupon = [] { return OrderDialogGenerateCoupon::present(); };
    d.printToDevice = [](QJsonObject order) { return DialogPrintToDevice::present(std::move(order)); };
    d.flows = [] { return openFlowsDialog(); };
    d.loyaltyCardSearch = [] { return LoyaltyCardSearchDialogController::render(); };
    d.loyaltyCardScan = [](QJsonObject card) {
        const QJsonObject options{{QStringLiteral("can_add"), false}, {QStringLiteral("can_remove"), true}};
        return LoyaltyCardScanDialogController::render(std::move(card), options);
    };
    d.assignResource = [] { return OrderDialogAssignResourcesController::render(); };
    return d;
}
