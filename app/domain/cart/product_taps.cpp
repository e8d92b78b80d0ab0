#include "domain/cart/product_taps.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/net/server_answer.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/cart/cart.h"
#include "domain/domain_dialogs.h"
#include "domain/lookups.h"
#include "domain/order/order_requests.h"

#include <QtMath>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

bool phoneLayout() { return currentLayout() == Layout::Phone; }

int publicShopMinimum(const QJsonObject& product)
{
    const int minimum = int(countOf(getIn(product, u"public_shop_minimum", QJsonValue()), 1));
    return minimum > 0 ? minimum : 1;
}

bool hasItems(const QJsonValue& value) { return value.isArray() && !value.toArray().isEmpty(); }

// Each copies the registered function first: a wizard may register or reset the interface while it is
// open, and the std::function behind the running coroutine must outlive it.
QCoro::Task<bool> openAddProduct(QJsonObject product, bool phoneSheet)
{
    const auto open = domainDialogs().addProduct;
    if (!open)
        co_return false;
    co_return co_await open(std::move(product), phoneSheet);
}

QCoro::Task<bool> openAddOffers(QJsonObject room, QJsonObject product)
{
    const auto open = domainDialogs().addOffers;
    if (!open)
        co_return false;
    co_return co_await open(std::move(room), std::move(product));
}

QCoro::Task<bool> openAddSlot(QJsonObject room, bool phoneSheet)
{
    const auto open = domainDialogs().addSlot;
    if (!open)
        co_return false;
    co_return co_await open(std::move(room), phoneSheet);
}

void runIf(bool added, const std::function<void()>& onAdded)
{
    if (added && onAdded)
        onAdded();
}

} // namespace

QJsonObject getProductFirstPrice(const QJsonObject& product)
{
    const QJsonValue prices = product.value(u"prices"_s);
    if (!prices.isArray() || prices.toArray().isEmpty())
        return {};
    return prices.toArray().first().toObject();
}

QJsonArray getProductAttributes(const QJsonObject& product)
{
    QJsonArray out;
    const QJsonValue id = product.value(u"_id"_s);
    if (id.isUndefined() || id.isNull())
        return out;
    const QJsonArray attributes = attributesBox().get(u"list"_s).toArray();
    for (const QJsonValue& attribute : attributes) {
        if (attribute.isObject() && attribute.toObject().value(u"product"_s) == id)
            out.append(attribute);
    }
    return out;
}

ProductTapOutcome productTapOutcome(const QJsonObject& product)
{
    const bool dynamic = getInBool(product, u"use_dynamic_price");
    const int priceCount = product.value(u"prices"_s).toArray().size();
    const bool ticketWithSlot = getInBool(product, u"ticket_has_slot");

    if (!getProductAttributes(product).isEmpty())
        return ProductTapOutcome::Wizard;
    if (priceCount > 1 && !dynamic)
        return ProductTapOutcome::Wizard;
    if (hasItems(product.value(u"linked_products"_s)))
        return ProductTapOutcome::Wizard;
    if (getInBool(product, u"pos_pick_up_later"))
        return ProductTapOutcome::Wizard;
    if (getProductFirstPrice(product).isEmpty() || ticketWithSlot) {
        const QJsonValue room = getIn(product, u"room", QJsonValue());
        if (dynamic && ticketWithSlot && !room.isNull() && getRoom(room).isObject())
            return ProductTapOutcome::Offers;
        return ProductTapOutcome::Nothing;
    }
    return ProductTapOutcome::DirectLine;
}

QJsonObject directProductLine(const QJsonObject& product)
{
    const QJsonObject price = getProductFirstPrice(product);
    if (price.isEmpty())
        return {};
    const int minimum = publicShopMinimum(product);
    QJsonObject line{
        {u"product"_s, product.value(u"_id"_s)},
        {u"type"_s, product.value(u"type"_s)},
        {u"line_type"_s, u"product"_s},
        {u"amount_charged"_s, getInNumber(price, u"amount_charged") * minimum},
        {u"quantity"_s, minimum},
    };
    if (!getInBool(product, u"use_dynamic_price"))
        line.insert(u"price"_s, price.value(u"_id"_s));
    return line;
}

QCoro::Task<void> processProductClick(QJsonObject product, std::function<void()> onAdded)
{
    switch (productTapOutcome(product)) {
    case ProductTapOutcome::Wizard: {
        const bool added = co_await openAddProduct(product, phoneLayout());
        runIf(added, onAdded);
        break;
    }
    case ProductTapOutcome::Offers: {
        // The offers wizard is a dialog on every layout.
        const QJsonObject room = getRoom(getIn(product, u"room")).toObject();
        const bool added = co_await openAddOffers(room, product);
        runIf(added, onAdded);
        break;
    }
    case ProductTapOutcome::Nothing:
        break;
    case ProductTapOutcome::DirectLine:
        // Listeners learn of the line from CartAddLine; onAdded is for what went through a wizard.
        cartAddLine(directProductLine(product));
        break;
    }
}

QCoro::Task<void> processRoomClick(QJsonObject room, std::function<void()> onAdded)
{
    bool added = false;
    if (phoneLayout()) {
        added = co_await openAddSlot(room, true);
    } else if (getInBool(room, u"use_offers") && getInBool(room, u"use_dynamic_price")) {
        added = co_await openAddOffers(room, QJsonObject());
    } else {
        added = co_await openAddSlot(room, false);
    }
    runIf(added, onAdded);
}

QCoro::Task<void> processAddLinkedProducts(QJsonArray selections)
{
    for (const QJsonValue& entry : selections) {
        const QJsonObject selection = entry.toObject();
        const QJsonObject product = selection.value(u"product"_s).toObject();
        const QJsonObject price = getProductFirstPrice(product);
        const int quantity = qRound(getInNumber(selection, u"quantity", 0));
        if (price.isEmpty() || quantity <= 0)
            continue;
        const bool dynamic = getInBool(product, u"use_dynamic_price");

        QJsonObject line{
            {u"product"_s, product.value(u"_id"_s)},
            {u"type"_s, product.value(u"type"_s)},
            {u"line_type"_s, u"product"_s},
            {u"amount_charged"_s, getInNumber(price, u"amount_charged")},
            {u"quantity"_s, quantity},
            {u"pos_picked_up_later"_s, getInBool(selection, u"pos_picked_up_later")},
        };
        QJsonObject item{{u"quantity"_s, quantity}, {u"product"_s, product.value(u"_id"_s)}};
        if (!dynamic) {
            line.insert(u"price"_s, price.value(u"_id"_s));
            item.insert(u"price"_s, price.value(u"_id"_s));
        }
        QJsonArray items;
        items.append(item);
        const std::optional<QJsonObject> answer = co_await estimateCart(items);
        // A failed estimate leaves the line at 0: the server prices it again when it is posted.
        const double amount = answer ? getInNumber(*answer, u"result.cart.amount_charged", 0) : 0.0;
        line.insert(u"amount_charged"_s, amount);
        line.insert(u"unit_amount_charged"_s, amount / quantity);
        line.insert(u"auto_amount"_s, true);
        cartAddLine(line);
    }
}

QCoro::Task<void> processAddCoupon(QJsonObject coupon, std::function<void()> onAdded)
{
    if (currentOrderId().isEmpty())
        co_return;
    const std::optional<QJsonValue> answer = co_await addCouponToOrder(getInString(coupon, u"reference"));
    const ServerAnswer read(answer);
    if (read.accepted()) {
        if (onAdded)
            onAdded();
        co_return;
    }
    // No answer: a failed request was told by the client, a coupon still to check by its own words (it
    // may still land); neither is a refusal to tell here.
    if (!read.arrived())
        co_return;
    alertBanner(read.banner(), banner_colors::red);
}
