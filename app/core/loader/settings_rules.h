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

// The settings that hold a list ("posCarouselImage", "posLiveDisplayOrder"); every other one holds a
// text, a number or a flag.
const QStringList& listSettingKeys();
// The first setting of `answer` whose value is of a type that setting cannot hold (anything but a list
// where a list is kept, a list or a map where a text, a number or a flag is), told for the log ("\"key\"
// holds a text where a list is expected"); empty when every one fits. No value (absent, null, the
// empty text) always fits: the writing rule gives it its meaning.
QString misfitSetting(const QJsonObject& answer);
