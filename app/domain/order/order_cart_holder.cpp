#include "domain/order/order_cart_holder.h"

#include "domain/cart/cart.h"

#include <algorithm>
#include <vector>

namespace {

// The holders alive now, in the order they were made.
std::vector<const OrderCartHolder*>& liveHolders()
{
    static std::vector<const OrderCartHolder*> holders;
    return holders;
}

} // namespace

OrderCartHolder::OrderCartHolder(std::function<QString()> shownOrderId) : m_shownOrderId(std::move(shownOrderId))
{
    liveHolders().push_back(this);
}

OrderCartHolder::~OrderCartHolder() { std::erase(liveHolders(), this); }

void OrderCartHolder::release() const
{
    const QString orderId = m_shownOrderId();
    const bool taken = !orderId.isEmpty() && std::ranges::any_of(liveHolders(), [&](const OrderCartHolder* other) {
        return other != this && other->m_shownOrderId() == orderId;
    });
    if (!taken)
        resetCart();
}
