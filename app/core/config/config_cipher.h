#pragma once
// The device configuration file's cipher: AES-256-CBC with PKCS7 padding, written as
// base64(IV) "|" base64(ciphertext). Shared by the app's reader and the pos-config tool.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <stdexcept>

enum class ConfigFileStatus { Ok, Missing, Malformed, DecryptionFailed, NotJson, NoKeyPiece };

// A short name of the status for logs and messages ("ok", "missing", "malformed", ...).
QString configStatusName(ConfigFileStatus status);

class ConfigKeyError : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The 32-byte key: the UTF-8 bytes of the first 32 characters of key piece + serial. Throws
// ConfigKeyError when the joined text is shorter or those characters are not 32 bytes.
QByteArray configKey(const QString& keyPiece, const QString& serial);

// The file text of `plainText` under `key` (a fresh random IV each time). Throws ConfigKeyError on a
// key that is not 32 bytes, std::runtime_error when the cipher fails.
QString encryptConfig(const QByteArray& plainText, const QByteArray& key);
QString encryptConfig(const QJsonObject& json, const QByteArray& key);

struct DecryptedConfig
{
    ConfigFileStatus status = ConfigFileStatus::Malformed;
    QJsonObject values; // only when status is Ok
};

// The JSON object of a file text: Malformed (no single "|", a part that is not base64, an IV that
// is not 16 bytes), DecryptionFailed (wrong key, bad padding), NotJson (the plain text is not one
// JSON object).
DecryptedConfig decryptConfig(const QByteArray& fileText, const QByteArray& key);
