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
    // One pass over the keys: a look-up by key searches the record's keys one by one.
    for (auto it = line.constBegin(); it != line.constEnd(); ++it) {
        const QString key = it.key();
        const QJsonValue value = it.value();
        if (key == u"_id") {
            if (!absent(value))
                id = value;
        } else if (key == u"line_ids") {
            lineIds = value.toArray();
            hasLineIds = value.isArray();
        } else if (key == u"group_uuid") {
            group = textOf(value);
        } else if (key == u"origin_uuid") {
            subLine = !absent(value);
        } else if (key == u"product_type") {
            productType = textOf(value);
        } else if (key == u"quantity") {
            quantity = numberOf(value, 0);
        } else if (key == u"amount_charged") {
            cents = centsOf(value);
        } else if (key == u"unit_amount_charged") {
            unitCents = centsOf(value);
        } else if (key == u"booking") {
            hasBooking = !absent(value);
        } else if (key == u"pos_is_printed") {
            printed = flagOf(value, false);
        } else if (key == u"pos_waiting_preparation") {
            waiting = flagOf(value, false);
        } else if (key == u"is_package") {
            package = flagOf(value, false);
        } else if (key == u"is_master_product") {
            master = flagOf(value, false);
        } else if (key == u"discount_line" || key == u"discount_group_uuid") {
            discount = discount || !absent(value);
        }
    }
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
