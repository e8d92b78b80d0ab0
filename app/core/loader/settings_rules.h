#pragma once
// The organisation settings kept in the config box, and the one rule by which a value from the server
// (organisation settings or a device's own override) is written there.

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <optional>

class Box;

// The 51 setting keys, in the order they are asked for.
const QStringList& organisationSettingKeys();
// The settings that read as true when the server leaves them empty.
const QStringList& defaultTrueSettingKeys();

// What to store for `key` when the server answers `value` for it: nothing (the key is removed, so
// that each reader applies its own default) for null, true for an empty default-true key, otherwise
// the value as the path reader gives it (an empty text stays an empty text).
std::optional<QJsonValue> settingValueToWrite(const QString& key, const QJsonValue& value);

// Writes every key of `answer` that is a setting key into `box` by the rule above. Keys the answer
// does not hold are left alone: they keep what an earlier start wrote.
void writeSettings(Box& box, const QJsonObject& answer);
