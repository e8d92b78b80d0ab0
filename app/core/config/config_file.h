#pragma once
// The device configuration file: "8m_" + serial + ".conf" in the store folder, encrypted with a key
// made of the deployment's constant piece and the serial. Its keys are read into the config box at
// every start; the provisioning screen writes it and the settings' reset removes it.

#include "core/config/config_cipher.h"

#include <QString>

// "8m_" + serial + ".conf". Path separators and control characters of the serial (outside text,
// typed at provisioning) become "_", so the name always stays one file of the store folder.
QString configFileName(const QString& serial);
// The file of the config box's "SN" in the store folder.
QString configFilePath();

// Creates the store folder (with its parents) when missing, then tells whether the file exists.
bool existConfigFile();
// The same for the file of `serial` (before the serial is in the config box, at start-up).
bool existConfigFile(const QString& serial);

// Decrypts the file into the config box: every key upper-cased, every value read through getIn (a
// null or empty value becomes the empty text). Any other status leaves the box untouched and writes
// one log entry naming the kind of failure (never the key or the file's contents); the caller quits.
ConfigFileStatus readConfigFile();

// Replaces the file with `text` as given (the provisioning service's encrypted text). False when
// it could not be written.
bool createConfigFile(const QString& text);
// Deletes the file when it exists; true when no file is left.
bool removeConfigFile();
