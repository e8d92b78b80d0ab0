#pragma once
// Typed views of the current order and of its lines. Each keeps the JSON it wraps (`json`, for the
// keys only one screen reads) and reads the keys every screen needs once, by the app's one rules:
// amounts by `centsOf` (core/money.h), flags by `flagOf` (core/json_path.h), absent as `getIn` reads it.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// What a line of the order screens stands for. Raw lines are `Line` (or `Discount`); `parseOrderLines`
// makes the three group kinds.
enum class LineKind {
    Line,         // a raw line, or a display line passed on as it is
    ProductGroup, // "is_master_product": a product's lines grouped
    BookingGroup, // a group line ("line_ids") with a "booking"
    Package,      // "is_package": one sold package
    Discount,     // a discount line ("discount_line" or "discount_group_uuid")
};

struct OrderLine
{
    QJsonObject json;
    LineKind kind = LineKind::Line;
    QJsonValue id;           // "_id", as sent ("1" and 1 are different ids); null when absent
    QJsonArray lineIds;      // the raw lines' ids a group line stands for ("line_ids"), else [id]
    QString group;           // "group_uuid"
    bool subLine = false;    // "origin_uuid" is present: the line hangs from a master line
    QString productType;     // "product_type"
    double quantity = 0;     // "quantity", 0 when absent
    qint64 cents = 0;        // "amount_charged", 0 when absent
    qint64 unitCents = 0;    // "unit_amount_charged", 0 when absent
    bool hasBooking = false; // "booking" is present
    bool printed = false;    // "pos_is_printed"
    bool waiting = false;    // "pos_waiting_preparation"

    OrderLine() = default;
    explicit OrderLine(const QJsonObject& line);
    explicit OrderLine(const QJsonValue& line) : OrderLine(line.toObject()) {}
};

struct Order
{
    QJsonObject json;
    QString id;             // "_id"
    QJsonArray lines;       // "lines"
    QString status;         // "status"
    bool locked = false;    // "locked"
    qint64 leftToPay = 0;   // the payment box's "leftToPay": below 0 when overpaid; 0 when absent
    qint64 alreadyPaid = 0; // the payment box's "alreadyPaid"; 0 when absent

    Order() = default;
    // `order` an order record; `totals` a map holding "leftToPay" and "alreadyPaid" (an answer, or
    // the order itself for linked orders).
    Order(const QJsonObject& order, const QJsonObject& totals);

    // The current order: the order box's "order" with the payment box's totals.
    static Order current();
    // The payment box's totals alone, without reading the order (pages read them on every refresh).
    static qint64 currentLeftToPay();
    static qint64 currentAlreadyPaid();
};
