#pragma once
// Slots as the booking views show them: occupancy, why a slot cannot be booked, and the booking parts
// built from a wizard's choices.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

// Occupancy of an availability slot: "taken / maximum" players in players mode
// ("booking_groupby_method" "players"), "booked / maximum" teams otherwise. An absent maximum or
// count shows as the empty text.
QString getSlotTitle(const QJsonValue& slot);

// A customer-category count map ({"cc_adult": 2}) as a booking's "players_category": each id repeated
// as many times as its count, in the map's key order; counts of 0 or less add nothing.
QJsonArray parseCustomerCategories(const QJsonObject& counts);

// A room-attribute choice map as a booking's "room_attributes": {"attribute", "value"} per attribute
// whose value is not null, in the map's key order.
QJsonArray parseAttributes(const QJsonObject& choices);

// The texts of the codes of a slot's "disabledDetails", shown as they are in every language.
const QMap<QString, QString>& detailTranslated();
// The text of one code; an unknown code is shown as itself.
QString detailText(const QString& code);
// One line per code, for the empty-slot dialog: "- " and its text.
QStringList disabledDetailsLines(const QJsonValue& slot);
