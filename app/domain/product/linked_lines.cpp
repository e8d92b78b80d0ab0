#include "domain/product/linked_lines.h"

#include "core/json_path.h"
#include "domain/cart/cart.h"

#include <QJsonObject>

#include <optional>

QCoro::Task<void> addLinkedProductLines(QJsonArray selections)
{
    for (const QJsonValue& selection : selections) {
        const QJsonObject product = getIn(selection, u"product").toObject();
        const int quantity = getInNumber(selection, u"quantity", 0);
        const QJsonArray prices = product.value(u"prices").toArray();
        if (quantity <= 0 || prices.isEmpty())
            continue;
        const QJsonObject price = prices.first().toObject();
        const bool dynamic = getInBool(product, u"use_dynamic_price");
        QJsonObject line{{QStringLiteral("product"), product.value(u"_id")},
                         {QStringLiteral("type"), product.value(u"type")},
                         {QStringLiteral("line_type"), QStringLiteral("product")},
                         {QStringLiteral("price"), price.value(u"_id")},
                         {QStringLiteral("quantity"), quantity},
                         {QStringLiteral("pos_picked_up_later"), getInBool(selection, u"pos_picked_up_later")}};
        QJsonObject item{{QStringLiteral("quantity"), quantity},
                         {QStringLiteral("product"), product.value(u"_id")},
                         {QStringLiteral("price"), price.value(u"_id")}};
        if (dynamic) {
            line.remove(u"price");
            item.remove(u"price");
        }
        const QJsonArray items{item};
        const std::optional<QJsonObject> answer = co_await estimateCart(items);
        const double amount = answer ? getInNumber(*answer, u"result.cart.amount_charged", 0) : 0;
        line.insert(u"amount_charged", amount);
        line.insert(u"unit_amount_charged", amount / quantity);
        line.insert(u"auto_amount", true);
        cartAddLine(line);
    }
}
