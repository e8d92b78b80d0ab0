#include "domain/order/order_fetch.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "domain/order/order_lines.h"

#include <QJsonArray>
#include <QSignalBlocker>

#include <array>

namespace {

using namespace Qt::StringLiterals;

// Bumped by every storing fetch and by clearOrderData: a fetch writes only while its number is the
// last one handed out.
quint64 g_generation = 0;

QJsonValue listIn(const QJsonValue& answer, QStringView key) { return getIn(answer, key, QJsonArray()); }
QJsonValue centsIn(const QJsonValue& answer, QStringView key) { return centsOf(getIn(answer, key, QJsonValue())); }

// Writes the three boxes with their signals held back, then lets each announce one change: a screen
// that rebuilds on `changed` sees every key of the new state at once.
template <typename Write>
void writeCurrentOrderBoxes(Write write)
{
    const std::array<Box*, 3> boxes{&orderBox(), &cartBox(), &paymentBox()};
    {
        const QSignalBlocker order(boxes[0]);
        const QSignalBlocker cart(boxes[1]);
        const QSignalBlocker payments(boxes[2]);
        write();
    }
    for (Box* box : boxes)
        Q_EMIT box->changed();
}

} // namespace

std::optional<QJsonObject> orderFromFetchAnswer(const QJsonValue& answer, bool withSideLists)
{
    const QJsonValue value = getIn(answer, u"order", QJsonValue());
    if (!value.isObject())
        return std::nullopt;
    QJsonObject order = value.toObject();

    QJsonArray toParse;
    QJsonArray discounts;
    for (const QJsonValue& line : order.value(u"lines"_s).toArray())
        (isDiscountLine(line) ? discounts : toParse).append(line);
    order = parseOrderLines(std::move(order), toParse);
    order.insert(u"lines_discount"_s, discounts);
    order.insert(u"link_orders"_s, listIn(answer, u"linkOrders"));
    order.insert(u"leftToPay"_s, centsIn(answer, u"leftToPay"));
    order.insert(u"leftToPayFormatted"_s, getIn(answer, u"leftToPayFormatted"));
    if (withSideLists) {
        for (const char16_t* key : {u"invoices", u"coupons", u"tickets"})
            order.insert(QString::fromUtf16(key), listIn(answer, key));
    }
    return order;
}

void storeCurrentOrder(const QString& orderId, const QJsonObject& order, const QJsonValue& answer)
{
    writeCurrentOrderBoxes([&] {
        Box& orders = orderBox();
        orders.clear();
        orders.put(u"id"_s, orderId);
        orders.put(u"order"_s, order);
        for (const char16_t* key : {u"invoices", u"coupons", u"tickets"})
            orders.put(QString::fromUtf16(key), listIn(answer, key));

        cartBox().clear();

        Box& payments = paymentBox();
        payments.clear();
        payments.put(u"list"_s, listIn(answer, u"payments"));
        for (const char16_t* key : {u"leftToPay", u"alreadyPaid"}) {
            const QString name = QString::fromUtf16(key);
            payments.put(name, centsIn(answer, name));
            payments.put(name + u"Formatted"_s, getIn(answer, name + u"Formatted"_s));
        }
        for (const char16_t* key : {u"alreadyLinkPaid", u"leftLinkToPay", u"totalLinkAmountCharged"}) {
            const QString name = QString::fromUtf16(key);
            payments.put(name, centsIn(answer, name));
            payments.put(name + u"Formatted"_s, getIn(answer, name + u"Formatted"_s, 0));
        }
    });
}

QCoro::Task<std::optional<QJsonObject>> fetchOrder(QString orderId, bool store)
{
    // "/pos/orders//fetch" must never go out.
    if (orderId.isEmpty())
        co_return std::nullopt;
    const quint64 generation = store ? ++g_generation : 0;

    const QString path = apiPath({u"pos"_s, u"orders"_s, orderId, u"fetch"_s});
    const std::optional<QJsonValue> answer = co_await baseApi().get(path);
    if (!answer) // already reported by the client
        co_return std::nullopt;
    std::optional<QJsonObject> order = orderFromFetchAnswer(*answer, !store);
    if (!order || !store)
        co_return order;
    // A newer fetch (or a clearOrderData) came after this one: its state is the one to keep.
    if (generation != g_generation)
        co_return std::nullopt;
    storeCurrentOrder(orderId, *order, *answer);
    co_return order;
}

QCoro::Task<void> clearOrderData()
{
    ++g_generation;
    writeCurrentOrderBoxes([] {
        orderBox().clear();
        cartBox().clear();
        paymentBox().clear();
    });
    co_return;
}
