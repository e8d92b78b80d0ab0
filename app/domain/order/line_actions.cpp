#include "domain/order/line_actions.h"

#include "core/json_path.h"
#include "domain/account.h"
#include "domain/lookups.h"
#include "domain/order/order_lines.h"
#include "domain/order/order_record.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace {
bool present(const QJsonObject& line, const QString& key)
{
    const QJsonValue v = line.value(key);
    return !v.isUndefined() && !v.isNull();
}
} // namespace

QJsonObject lineDiscountEntry(const QJsonObject& order, const QJsonObject& line)
{
    QJsonObject found;
    // Most orders hold no discount: their rows ask this several times each.
    const QJsonArray discounts = order.value(u"lines_discount"_s).toArray();
    if (discounts.isEmpty())
        return found;
    const OrderLine l(line);
    for (const QJsonValue& entry : discounts) {
        const QJsonObject e = entry.toObject();
        const bool byGroup = !l.group.isEmpty() && e.value(u"discount_group_uuid"_s) == QJsonValue(l.group);
        const bool byLine = !l.id.isNull() && e.value(u"discount_line"_s) == l.id;
        if (byGroup || byLine)
            found = e;
    }
    return found;
}

QStringList voucherReferences(const QJsonObject& order, const QJsonObject& line)
{
    QStringList references;
    const QString id = jsonToText(OrderLine(line).id);
    for (const QJsonValue& event : order.value(u"events"_s).toArray()) {
        if (jsonToText(getIn(event, u"line", QJsonValue())) != id || getInString(event, u"type") != u"giftVoucher")
            continue;
        const QString reference = getInString(event, u"event_result_data.reference");
        const QString kind = getInString(event, u"event");
        if (kind == u"giftVoucher_add")
            references.append(reference);
        else if (kind == u"giftVoucher_remove")
            references.removeOne(reference);
    }
    return references;
}

bool checkLineCanBeLinked(const QJsonObject& order, const QJsonObject& line)
{
    if (line.isEmpty() || OrderLine(line).productType != u"gift-voucher")
        return false;
    if (getInBool(line, u"product.gift_voucher_auto_generate"))
        return false;
    return voucherReferences(order, line).isEmpty();
}

LineActionSet lineActionsFor(const QJsonObject& order, const QJsonObject& line, qint64 alreadyPaid)
{
    LineActionSet set;
    const OrderLine l(line);
    const bool isPackage = l.kind == LineKind::Package;
    const bool hasBooking = l.hasBooking;
    const bool plain = !present(line, u"fee"_s) && !present(line, u"coupon"_s) && !present(line, u"gift_voucher"_s);
    const bool bookedPackage = hasBooking && !line.value(u"sub_lines"_s).toArray().isEmpty() && isPackage;
    const bool editable = plain && !bookedPackage;
    set.tickets = getTotalTickets(order.value(u"events"_s), l.id) > 0 && !isPackage;
    set.vouchers = l.productType == u"gift-voucher";
    set.linkVoucher = checkLineCanBeLinked(order, line);
    set.ship = getInBool(line, u"product.is_shippable");
    set.edit = editable;
    set.calendar = editable && hasBooking;
    set.quantity = editable && !isPackage && !hasBooking;
    set.discount = plain && (hasPermission(u"pos"_s, u"addDiscount"_s) || hasPermission(u"pos"_s, u"removeDiscount"_s));
    set.remove = !(hasBooking && !hasPermission(u"pos"_s, u"removeBooking"_s) && alreadyPaid > 0);
    return set;
}

QString attributesTitle(const QJsonArray& pairs, const QString& separator)
{
    QList<QPair<QJsonValue, QJsonArray>> groups;
    for (const QJsonValue& pair : pairs) {
        const QJsonValue attribute = getIn(pair, u"attribute", QJsonValue());
        const QJsonValue value = getIn(pair, u"value", QJsonValue());
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == attribute; });
        if (it == groups.end())
            groups.append({attribute, QJsonArray{value}});
        else
            it->second.append(value);
    }
    QStringList texts;
    for (const auto& [attribute, values] : groups) {
        const QString name = getAttributeName(attribute);
        if (name.isEmpty())
            continue;
        QStringList valueTexts;
        for (const QJsonValue& value : values)
            valueTexts.append(getAttributeValue(attribute, value));
        texts.append(name + u" : "_s + valueTexts.join(u", "_s));
    }
    return texts.join(separator);
}

QString roomAttributesTitle(const QJsonObject& roomAttributes, const QString& separator)
{
    QJsonArray pairs;
    for (auto it = roomAttributes.begin(); it != roomAttributes.end(); ++it)
        pairs.append(QJsonObject{{u"attribute"_s, it.key()}, {u"value"_s, it.value()}});
    return attributesTitle(pairs, separator);
}

namespace {
QJsonObject titled(QJsonObject line, bool subLine)
{
    const QString type = line.value(u"line_type"_s).toString();
    const QString separator = subLine ? u", "_s : u"\n"_s;
    if (line.contains(u"product_attributes"_s) && type != u"slot")
        line.insert(u"product_attributes_title"_s,
                    attributesTitle(line.value(u"product_attributes"_s).toArray(), separator));
    if (type == u"slot" || line.contains(u"room_attributes"_s))
        line.insert(u"room_attributes_title"_s,
                    roomAttributesTitle(line.value(u"room_attributes"_s).toObject(), u"\n"_s));
    return line;
}
} // namespace

QJsonArray withAttributeTitles(const QJsonArray& lines, bool packageSubLines)
{
    QJsonArray out;
    for (const QJsonValue& value : lines) {
        QJsonObject line = titled(value.toObject(), packageSubLines);
        for (const QString& key : {u"orderLines"_s, u"slotLines"_s}) {
            if (!line.contains(key))
                continue;
            QJsonArray subs;
            for (const QJsonValue& sub : line.value(key).toArray())
                subs.append(titled(sub.toObject(), true));
            line.insert(key, subs);
        }
        out.append(line);
    }
    return out;
}
