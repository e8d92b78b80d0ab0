#pragma once
// The cart belongs to the order on screen. Each screen that works on the current order with the cart
// (the order screens of both layouts, the phone's add-line page) holds an `OrderCartHolder` for as
// long as it lives; when the screen goes, `release()` empties the cart unless another screen alive at
// that moment shows the same order. A push or a hand-over that opens the current order again builds
// the new screen before the old one goes, so the old one leaves the cart to it; leaving the order, or
// another order taking its place, empties the cart. Empties without `CartReset`.

#include <QString>

#include <functional>

class OrderCartHolder
{
public:
    // `shownOrderId`: the "_id" of the order the screen works on now, read whenever another screen
    // goes; empty for a screen of no order yet (a new sale), which never takes the cart over.
    explicit OrderCartHolder(std::function<QString()> shownOrderId);
    ~OrderCartHolder();
    OrderCartHolder(const OrderCartHolder&) = delete;
    OrderCartHolder& operator=(const OrderCartHolder&) = delete;

    // The screen goes: the cart is emptied unless another live holder shows this one's order.
    void release() const;

private:
    std::function<QString()> m_shownOrderId;
};
