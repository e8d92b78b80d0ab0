#include "domain/order/order_record.h"

#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"

using namespace Qt::StringLiterals;

namespace {

bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}
QString textOf(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

} // namespace

OrderLine::OrderLine(const QJsonObject& line) : json(line), id(QJsonValue::Null)
{
    bool package = false;
    bool master = false;
    bool discount = false;
    bool hasLineIds = false;
    // Each key found by a search on the record's sorted Latin-1 keys: walking the keys instead makes a
    // text of every key, and a display line holds a few dozen. A missing key reads undefined.
    const auto at = [&line](QLatin1StringView key) {
        const auto it = line.constFind(key);
        return it == line.constEnd() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(*it);
    };
    if (const QJsonValue value = at("_id"_L1); !absent(value))
        id = value;
    if (const QJsonValue value = at("line_ids"_L1); !value.isUndefined()) {
        lineIds = value.toArray();
        hasLineIds = value.isArray();
    }
    group = textOf(at("group_uuid"_L1));
    subLine = !absent(at("origin_uuid"_L1));
    productType = textOf(at("product_type"_L1));
    quantity = numberOf(at("quantity"_L1), 0);
    cents = centsOf(at("amount_charged"_L1));
    unitCents = centsOf(at("unit_amount_charged"_L1));
    hasBooking = !absent(at("booking"_L1));
    printed = flagOf(at("pos_is_printed"_L1), false);
    waiting = flagOf(at("pos_waiting_preparation"_L1), false);
    package = flagOf(at("is_package"_L1), false);
    master = flagOf(at("is_master_product"_L1), false);
    discount = !absent(at("discount_line"_L1)) || !absent(at("discount_group_uuid"_L1));
    if (!hasLineIds && !id.isNull())
        lineIds = QJsonArray{id};
    kind = package                    ? LineKind::Package
           : master                   ? LineKind::ProductGroup
           : hasLineIds && hasBooking ? LineKind::BookingGroup
           : discount                 ? LineKind::Discount
                                      : LineKind::Line;
}

Order::Order(const QJsonObject& order, const QJsonObject& totals) : json(order)
{
    for (auto it = order.constBegin(); it != order.constEnd(); ++it) {
        const QString key = it.key();
        if (key == u"_id")
            id = absent(it.value()) ? QString() : jsonToText(it.value());
        else if (key == u"lines")
            lines = it.value().toArray();
        else if (key == u"status")
            status = textOf(it.value());
        else if (key == u"locked")
            locked = flagOf(it.value(), false);
    }
    leftToPay = centsOf(totals.value(u"leftToPay"_s));
    alreadyPaid = centsOf(totals.value(u"alreadyPaid"_s));
}

Order Order::current()
{
    Box& payments = paymentBox();
    const QJsonObject totals{{u"leftToPay"_s, payments.get(u"leftToPay"_s)},
                             {u"alreadyPaid"_s, payments.get(u"alreadyPaid"_s)}};
    return Order(orderBox().get(u"order"_s).toObject(), totals);
}

qint64 Order::currentLeftToPay() { return centsOf(paymentBox().get(u"leftToPay"_s)); }

qint64 Order::currentAlreadyPaid() { return centsOf(paymentBox().get(u"alreadyPaid"_s)); }
