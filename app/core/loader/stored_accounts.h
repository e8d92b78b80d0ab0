#pragma once
// The staff accounts as the device keeps them. The device's listing carries more than the login grid
// shows, among it every staff member's badge tag ("nfc_tag"): stored, it would let whoever reads the
// store log in as that person (a badge login asks for no PIN). A badge login asks the server by tag, so
// no tag is kept.

#include <QJsonValue>

// The listing's records with only the fields the login screen reads: "_id", "username", "color",
// "profiles" and "user.name.full". Entries that are not records are dropped; anything but a list is
// given back as it came (the loader's own rules decide what a list key of another type does).
QJsonValue storedAccounts(const QJsonValue& listing);
