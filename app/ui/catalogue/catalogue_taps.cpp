#include "ui/catalogue/catalogue_taps.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/task.h"
#include "core/ui_services.h"
#include "domain/cart/product_taps.h"
#include "domain/domain_dialogs.h"
#include "domain/order/order_requests.h"
#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/packages/add_package_wizard.h"
#include "ui/scan/dialog_coupon_scan.h"

#include <QPointer>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// `onAdded` may belong to a view that is gone by the time a wizard or a request ends.
std::function<void()> whileAlive(QObject* context, std::function<void()> onAdded)
{
    return [guard = QPointer<QObject>(context), onAdded = std::move(onAdded)] {
        if (guard && onAdded)
            onAdded();
    };
}

QCoro::Task<void> addPackage(QJsonObject product, std::function<void()> onAdded)
{
    const bool added = co_await presentAddPackage(std::move(product), false);
    if (added)
        onAdded();
}

// The discount dialog, then the discount on the order: a refusal shows the server's text, anything
// else (a missing answer included: it only refreshes the order) runs onAdded.
QCoro::Task<void> addGlobalDiscount(std::function<void()> onAdded)
{
    const std::optional<QJsonObject> discount =
        co_await OrderDiscountDialogController::render(i18n(u"discount.global"_s));
    if (!discount)
        co_return;
    const std::optional<QJsonValue> answer = co_await addDiscountToOrder(*discount);
    if (answer && !getInBool(*answer, u"success")) {
        alertBanner(i18n(u"general.error_occurred"_s) + u' ' + getInString(*answer, u"error"), banner_colors::red);
        co_return;
    }
    onAdded();
}

// The coupon-code dialog, then the code as typed on the order: a refusal shows the server's text.
QCoro::Task<void> enterCouponCode(std::function<void()> onAdded) { co_await openCouponFree(std::move(onAdded)); }

QCoro::Task<void> addSlot(QJsonObject room, std::function<void()> onAdded)
{
    const auto open = domainDialogs().addSlot;
    if (!open)
        co_return;
    const bool added = co_await open(std::move(room), false);
    if (added)
        onAdded();
}

} // namespace

void runCatalogueTap(QObject* context, GridTap what, const QJsonObject& record, const CatalogueTapHandlers& handlers)
{
    std::function<void()> onAdded = whileAlive(context, handlers.onAdded);
    if (handlers.onCouponPick
        && (what == GridTap::Coupon || what == GridTap::CouponCode || what == GridTap::GlobalDiscount)) {
        handlers.onCouponPick(what, record);
        return;
    }
    switch (what) {
    case GridTap::Product:
        if (getInString(record, u"type") == u"package") {
            if (currentLayout() == Layout::Phone) {
                if (handlers.onPackageTap)
                    handlers.onPackageTap(record);
                return;
            }
            fireAndForget(addPackage(record, onAdded), "package wizard");
            return;
        }
        fireAndForget(processProductClick(record, onAdded), "product tap");
        return;
    case GridTap::Room:
        fireAndForget(
            processRoomClick(record, handlers.onRoomAdded ? whileAlive(context, handlers.onRoomAdded) : onAdded),
            "room tap");
        return;
    case GridTap::Coupon:
        fireAndForget(processAddCoupon(record, onAdded), "coupon tap");
        return;
    case GridTap::GlobalDiscount:
        // Without a current order there is nothing to discount: "/orders//discount" never goes out.
        if (currentOrderId().isEmpty())
            return;
        fireAndForget(addGlobalDiscount(onAdded), "global discount");
        return;
    case GridTap::CouponCode:
        if (currentOrderId().isEmpty())
            return;
        fireAndForget(enterCouponCode(onAdded), "coupon code");
        return;
    default:
        return;
    }
}

void runAddSlotTap(QObject* context, const QJsonObject& room, const CatalogueTapHandlers& handlers)
{
    fireAndForget(addSlot(room, whileAlive(context, handlers.onAdded)), "add-slot wizard");
}
