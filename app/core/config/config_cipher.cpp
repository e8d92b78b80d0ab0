#include "core/config/config_cipher.h"

#include <QJsonDocument>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {

constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() { return CipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free); }

const auto* bytes(const QByteArray& data) { return reinterpret_cast<const unsigned char*>(data.constData()); }

std::optional<QByteArray> decodeBase64(const QByteArray& text)
{
    if (text.isEmpty())
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return *result;
}

// Plain text of a decryption, wiped when it goes: it holds the device's API key.
struct SecretBuffer
{
    QByteArray data;
    ~SecretBuffer()
    {
        if (!data.isEmpty())
            OPENSSL_cleanse(data.data(), size_t(data.size()));
    }
};

} // namespace

QString configStatusName(ConfigFileStatus status)
{
    switch (status) {
    case ConfigFileStatus::Ok:
        return QStringLiteral("ok");
    case ConfigFileStatus::Missing:
        return QStringLiteral("missing");
    case ConfigFileStatus::Malformed:
        return QStringLiteral("malformed");
    case ConfigFileStatus::DecryptionFailed:
        return QStringLiteral("decryption_failed");
    case ConfigFileStatus::NotJson:
        return QStringLiteral("not_json");
    case ConfigFileStatus::NoKeyPiece:
        return QStringLiteral("no_key_piece");
    }
    return QStringLiteral("unknown");
}

QByteArray configKey(const QString& keyPiece, const QString& serial)
{
    const QString joined = keyPiece + serial;
    if (joined.size() < kKeyBytes)
        throw ConfigKeyError("the configuration key needs at least 32 characters");
    QByteArray key = joined.left(kKeyBytes).toUtf8();
    if (key.size() != kKeyBytes)
        throw ConfigKeyError("the configuration key's first 32 characters are not 32 bytes");
    return key;
}

QString encryptConfig(const QByteArray& plainText, const QByteArray& key)
{
    if (key.size() != kKeyBytes)
        throw ConfigKeyError("the configuration key is not 32 bytes");
    QByteArray iv(kIvBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvBytes) != 1)
        throw std::runtime_error("no random bytes for the initialisation vector");

    CipherContext ctx = newContext();
    QByteArray cipher(plainText.size() + kIvBytes, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv)) != 1
        || EVP_EncryptUpdate(ctx.get(), out, &written, bytes(plainText), int(plainText.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), out + written, &last) != 1)
        throw std::runtime_error("encryption failed");
    cipher.resize(written + last);
    return QString::fromLatin1(iv.toBase64() + '|' + cipher.toBase64());
}

QString encryptConfig(const QJsonObject& json, const QByteArray& key)
{
    return encryptConfig(QJsonDocument(json).toJson(QJsonDocument::Compact), key);
}

DecryptedConfig decryptConfig(const QByteArray& fileText, const QByteArray& key)
{
    DecryptedConfig result;
    const QList<QByteArray> parts = fileText.trimmed().split('|');
    if (parts.size() != 2)
        return result;
    const auto iv = decodeBase64(parts[0]);
    const auto cipher = decodeBase64(parts[1]);
    if (!iv || !cipher || iv->size() != kIvBytes)
        return result;

    result.status = ConfigFileStatus::DecryptionFailed;
    if (key.size() != kKeyBytes || cipher->size() % kIvBytes != 0)
        return result;
    CipherContext ctx = newContext();
    SecretBuffer plain;
    plain.data = QByteArray(cipher->size() + kIvBytes, '\0');
    int written = 0;
    int last = 0;
    auto* out = reinterpret_cast<unsigned char*>(plain.data.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, bytes(key), bytes(*iv)) != 1
        || EVP_DecryptUpdate(ctx.get(), out, &written, bytes(*cipher), int(cipher->size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + written, &last) != 1)
        return result; // wrong key or bad padding
    plain.data.truncate(written + last);

    // Malformed UTF-8 is tolerated (replaced); the JSON parser then decides.
    const QByteArray utf8 = QString::fromUtf8(plain.data).toUtf8();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        result.status = ConfigFileStatus::NotJson;
        return result;
    }
    result.status = ConfigFileStatus::Ok;
    result.values = doc.object();
    return result;
}
