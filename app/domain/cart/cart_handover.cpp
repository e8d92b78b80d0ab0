#include "domain/cart/cart_handover.h"

#include "core/json_path.h"
#include "domain/cart/cart.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_screen_model.h"

// TEMPORARY: posts in order and stops at the first refusal, until the shared one lands.
QCoro::Task<CartHandOverResult> handOverCart(CartSave save)
{
    if (!CartHandOverState::instance().begin())
        co_return CartHandOverResult{CartHandOverResult::Status::AlreadyRunning, {}};
    auto refused = [](const std::optional<QJsonValue>& a) { return !a || !getInBool(*a, u"success"); };
    CartHandOverResult result;
    for (const QJsonValue& v : save.slotLines) {
        QJsonObject slot = v.toObject();
        slot.insert(QStringLiteral("players"), slotPlayers(slot));
        auto a = co_await addSlotToOrder(slot);
        if (refused(a)) {
            result = {CartHandOverResult::Status::Failed, a ? getInString(*a, u"error") : QString()};
            break;
        }
    }
    if (result.ok() && !save.orderLines.isEmpty()) {
        auto a = co_await addLines(save.orderLines);
        if (refused(a))
            result = {CartHandOverResult::Status::Failed, a ? getInString(*a, u"error") : QString()};
    }
    if (result.ok() && !save.cartLines.isEmpty()) {
        auto a = co_await addLines(save.cartLines);
        if (refused(a))
            result = {CartHandOverResult::Status::Failed, a ? getInString(*a, u"error") : QString()};
    }
    CartHandOverState::instance().end();
    co_return result;
}
