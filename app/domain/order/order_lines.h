#pragma once
// An order's raw lines turned into the lines the order screens show, and the replay of an order's
// ticket events. Pure over its inputs and the catalogue boxes (products, attributes, customer
// categories); nothing here writes a box.
//
// Display lines come in four kinds:
// - a plain line: a raw line, annotated, passed on as it is (no "group_uuid", or alone in its group
//   without a "package");
// - a product group line ("is_master_product"): a group whose first placed line has no "booking";
// - a booking group line: a group whose first placed line has a "booking";
// - a package line ("is_package"): one sold package.
// The first line placed decides the kind; the others join it (amounts added, appended to "sub_lines").
// Each group line also carries "line_ids": the "_id" of every raw line it stands for, in order, also
// those a package does not list in its "sub_lines" (it lists one line per booking).

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// `order` with "lines" replaced by the display lines built from `rawLines` (the order's lines without
// its discount lines), and its print flags set: "atLeastOneNotPrint" (true or false) and
// "atLeastOneWaitingPreparation" (only ever set to true, so missing when no printable line waits).
// The display lines hold annotated copies of the raw lines; the caller's values are not changed.
QJsonObject parseOrderLines(QJsonObject order, const QJsonArray& rawLines);

// One raw line with the texts the screens show: "customer_category_title",
// "product_attributes_title", "room_attributes", "room_attributes_title", "attribute_name",
// "attribute_value_name" and, on booking lines, "booking_description".
QJsonObject annotateOrderLine(QJsonObject line);

// The attribute title of `line`'s "product_attributes", made as its "product_attributes_title" is,
// without the values that `subLines` stand for (order lines of one attribute value each: their
// "attribute" and "attribute_value", else their price's). The stored title when nothing is left out.
// The stored title itself stays whole: tickets and the line editor read every chosen attribute.
QString productAttributesTitleWithout(const QJsonObject& line, const QJsonArray& subLines);

// True for a discount line: it points at a line ("discount_line") or a group ("discount_group_uuid").
bool isDiscountLine(const QJsonValue& line);

// The tickets of one order line: `events` replayed ("ticket_add" adds an id once, "ticket_remove"
// takes it out), then for each kept id, in order, the order box's "tickets" of that id. Empty when
// `lineId` is null or the order box holds no "tickets".
QJsonArray getTickets(const QJsonValue& events, const QJsonValue& lineId);
// The number of tickets getTickets gives; 0 when the events are null or empty or the line id is null.
int getTotalTickets(const QJsonValue& events, const QJsonValue& lineId);
// The tickets of everything a display line stands for: over its "line_ids" for a group line (each id
// once), its "_id" otherwise.
int getLineTotalTickets(const QJsonValue& events, const QJsonObject& displayLine);

// The translated name of an order status ("on-hold" reads the key "order.status.on_hold").
QString getOrderStatusTranslated(const QString& status);
