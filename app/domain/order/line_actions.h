#pragma once
// Which actions the line action column offers for one display line of the current order, and the
// look-ups it and the line rows share: the line's discount entry and the gift vouchers attached to
// it. Pure functions over the order, the line and the rights.

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

// The last entry of the order's "lines_discount" for the line (by "discount_group_uuid" or
// "discount_line"); empty when none.
QJsonObject lineDiscountEntry(const QJsonObject& order, const QJsonObject& line);

// The references of the gift vouchers attached to the line: the order's "giftVoucher" events of the
// line replayed, an add appending, a remove taking out the first equal reference.
QStringList voucherReferences(const QJsonObject& order, const QJsonObject& line);

// Whether an existing gift voucher can be linked to the line.
bool checkLineCanBeLinked(const QJsonObject& order, const QJsonObject& line);

struct LineActionSet
{
    bool tickets = false;
    bool vouchers = false;
    bool linkVoucher = false;
    bool ship = false;
    bool edit = false;
    bool calendar = false;
    bool quantity = false; // plus, typed quantity, minus, then split
    bool discount = false;
    bool remove = false;
};

// The actions for `line`, `alreadyPaid` being the payments box's "alreadyPaid" (cents).
LineActionSet lineActionsFor(const QJsonObject& order, const QJsonObject& line, qint64 alreadyPaid);

// The attribute title of a list of {"attribute", "value"} pairs: one group per attribute in the order
// of first appearance, "name : value, value", groups joined by `separator`; unknown attributes skipped.
QString attributesTitle(const QJsonArray& pairs, const QString& separator);
// The same of a "room_attributes" map (one pair per key, in key order).
QString roomAttributesTitle(const QJsonObject& roomAttributes, const QString& separator);

// The prepared cart lines with the attribute titles the server shows put on them ("product_attributes_title"
// on product lines and package product sub-lines, "room_attributes_title" on slot lines and package slot
// sub-lines). The product sub-lines of a package join their groups with ", " (`packageSubLines`).
QJsonArray withAttributeTitles(const QJsonArray& lines, bool packageSubLines = false);
