#pragma once
// Turning an id (or a reference) into a catalogue record or its name. The catalogue lists live in the
// boxes under "list"; a look-up answers with the last record that matches, so a list with duplicates
// answers with the later one. Look-ups by "_id" alone (products, attributes, attribute values,
// customer category names) go through an index of the list, made at the first look-up and dropped
// whenever its box changes: order parsing asks once per line, and a catalogue has thousands of
// products. The others walk the list.

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

#include <optional>

// Records: the map, or null when nothing matches.
QJsonValue getProduct(const QJsonValue& id);
QJsonValue getProductCategory(const QJsonValue& key);  // "reference" or "_id"
QJsonValue getPriceCategory(const QJsonValue& key);    // "reference" or "_id"
QJsonValue getCustomerCategory(const QJsonValue& key); // "reference" or "_id"
QJsonValue getCoupon(const QJsonValue& id);
// `room` is a room id, or a map holding the room's id under "_id" (a booking's room).
QJsonValue getRoom(const QJsonValue& room);
QJsonValue getTag(const QJsonValue& key); // "reference" or "_id"
// Looks in `list` when one is given, otherwise in the grid layouts box.
QJsonValue getGridLayout(const QJsonValue& id, const std::optional<QJsonValue>& list = std::nullopt);
// Payment storage locations are the config box's "paymentStorageLocations".
QJsonValue getStorageLocation(const QJsonValue& id);

// Names: the empty text when nothing matches (or the record has no name).
QString getProductName(const QJsonValue& id);
QString getCustomerCategoryName(const QJsonValue& id);
QString getStorageLocationName(const QJsonValue& id);
QString getAttributeName(const QJsonValue& id);
// The one name look-up that tells "no such room" (nothing) from "a room without a name" ("").
std::optional<QString> getRoomName(const QJsonValue& id);

// The name of the value record `value` of the attribute `attributeId`; a value that is no record
// (typed by hand) is given back as it is, the empty text when it is empty.
QString getAttributeValue(const QJsonValue& attributeId, const QJsonValue& value);

// Refreshes the "stock" of the cached products from "/pos/products/stock". Products the answer does
// not mention are left alone; a failed request (already reported) changes nothing.
QCoro::Task<void> reloadProductsStock();
