#pragma once
// What a tap on a catalogue product, room or coupon does. Every catalogue surface (button pages,
// category browser, search results, the phone catalogue sheet) hands its taps here: a plain product
// becomes a cart line at once; anything that needs choices first opens the right wizard for the
// device's layout through `domainDialogs()`. Packages never come here: the grids send them to the
// package wizard themselves.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <QCoroTask>

#include <functional>

// The first entry of the product's "prices"; an empty object when it has none.
QJsonObject getProductFirstPrice(const QJsonObject& product);

// The attributes (attributes box "list") whose "product" is the product's "_id", in list order.
QJsonArray getProductAttributes(const QJsonObject& product);

// What a tap on a product leads to, decided from the product alone (rows tried in order):
// attribute choices, several prices on a fixed-price product, linked products or a pick-up-later
// product need the add-product wizard; a dynamic-price ticket with slot whose room is known opens the
// offers wizard of that room; a product without price, or any other ticket with slot, does nothing;
// anything else goes straight into the cart.
enum class ProductTapOutcome { Wizard, Offers, Nothing, DirectLine };
ProductTapOutcome productTapOutcome(const QJsonObject& product);

// The line a direct tap (or a scan) adds: quantity "public_shop_minimum" (1 when absent) at the first
// price; no "price" for a dynamic-price product. Empty when the product has no first price.
QJsonObject directProductLine(const QJsonObject& product);

// Handles a tap on `product` (see productTapOutcome). A direct line goes into the cart (merging into
// an equal line) and `onAdded` is not run: listeners hear `CartAddLine`. After a wizard, `onAdded`
// runs when the wizard reports lines added (the large add-product dialog never does). Completes once
// the wizard has closed.
QCoro::Task<void> processProductClick(QJsonObject product, std::function<void()> onAdded);

// Handles a tap on `room`: the add-room sheet on a phone-layout device; elsewhere the room's offers
// wizard when it sells offers at a dynamic price ("use_offers" and "use_dynamic_price"), else the
// add-slot dialog. `onAdded` runs when the wizard reports lines added, which the add-slot wizard never
// does (`addSlotLines`).
QCoro::Task<void> processRoomClick(QJsonObject room, std::function<void()> onAdded);

// Adds the linked products a wizard collected. `selections` holds maps {"product": the catalogue
// product, "quantity", "pos_picked_up_later"}. Each selection with a first price and a quantity
// above 0 becomes one product line priced by the server's estimate ("auto_amount" true; amount 0 when
// the estimate failed). One estimate at a time: the lines enter the cart in the order given.
QCoro::Task<void> processAddLinkedProducts(QJsonArray selections);

// Applies `coupon`'s "reference" to the current order (posting it, then fetching the order). On
// success `onAdded` runs; a refusal shows the red banner with the server's "error"; no answer adds
// nothing to what was told (a failed request, or the coupon to check). Without a current order nothing
// is sent and nothing runs.
QCoro::Task<void> processAddCoupon(QJsonObject coupon, std::function<void()> onAdded);
