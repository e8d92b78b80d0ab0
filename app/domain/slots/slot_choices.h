#pragma once
// The players per customer category and the room attributes of a booking: what the choosers offer
// and how a booking's stored answers become the wizards' choices and back.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// Players per category, in the order the owner keeps them (the customer-categories box's order for
// a picker's report, the booking's order when read from a booking).
using PlayerCounts = QList<QPair<QString, int>>;

// The categories a room offers: allowed entries with a maximum above 0 whose category is known, each
// {"weight", "name", then the allowed entry's keys}, lightest weight first (weights read as numbers).
QJsonArray offeredCustomerCategories(const QJsonObject& room);

// Counts of every category of the box (0 included), raised once per id of `playersCategory`.
PlayerCounts countsFromPlayersCategory(const QJsonArray& playersCategory);
// Counts of the ids of a booking's "players_category" only, in order of first appearance.
PlayerCounts bookingCounts(const QJsonArray& playersCategory);
// Sets the count of `id` (appended when absent).
void setCount(PlayerCounts& counts, const QString& id, int count);
int countOf(const PlayerCounts& counts, const QString& id);
// {"players": {id: count}} as the picker reports it.
QJsonObject countsReport(const PlayerCounts& counts);
PlayerCounts countsFromReport(const QJsonObject& report);
// One id per player, as a booking's "players_category".
QJsonArray playersCategoryOf(const PlayerCounts& counts);
// [{"_id", "value"}] for each count above 0.
QJsonArray playersOf(const PlayerCounts& counts);
// [{"customer_category", "players"}] for each count above 0 (the price request's form).
QJsonArray estimatePlayersOf(const PlayerCounts& counts);
int totalPlayers(const PlayerCounts& counts);

// The room's attributes and values, in box order.
QJsonArray roomAttributes(const QJsonValue& roomId);
QJsonArray roomAttributeValues(const QJsonValue& roomId);
// Default values of the room: attribute id -> value id (a later default of an attribute wins).
QJsonObject defaultAttributes(const QJsonValue& roomId);
// A booking's "room_attributes" list as a choice map.
QJsonObject attributesFromBooking(const QJsonArray& roomAttributes);
// [{"attribute", "value"}] for each choice (the price request's form).
QJsonArray estimateAttributesOf(const QJsonObject& choices);
// A tap on a value: chooses it, or clears the attribute when it was already chosen.
void tapAttributeValue(QJsonObject& choices, const QJsonObject& value, bool wasSelected);
// "2 Adulte - 1 Enfant" and "Difficulté: Difficile - ..." for the wizard's header.
QString customerCategoriesTitle(const PlayerCounts& counts);
QString attributesTitle(const QJsonObject& choices);
