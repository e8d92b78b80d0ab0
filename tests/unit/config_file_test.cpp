#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <openssl/evp.h>

namespace {

const QString kPiece = QStringLiteral("test-key-0123456789");
const QString kSerial = QStringLiteral("VIRTUALDEVICE");

// A cipher text with a chosen IV and padding, so that the "wrong key" and "bad padding" files are
// the same at every run.
QByteArray rawEncrypt(const QByteArray& plain, const QByteArray& key, const QByteArray& iv, bool padding)
{
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    QByteArray out(plain.size() + 32, '\0');
    int n = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                       reinterpret_cast<const unsigned char*>(iv.constData()));
    EVP_CIPHER_CTX_set_padding(ctx, padding ? 1 : 0);
    EVP_EncryptUpdate(ctx, o, &n, reinterpret_cast<const unsigned char*>(plain.constData()), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, o + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n + last);
    return out;
}

QString fileText(const QByteArray& iv, const QByteArray& cipher)
{
    return QString::fromLatin1(iv.toBase64() + '|' + cipher.toBase64());
}

class ConfigFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DeploymentSettings settings;
        settings.configKeyPiece = kPiece;
        DeploymentSettings::setForTests(settings);
        configBox().put(QStringLiteral("SN"), kSerial);
    }

    QByteArray key() const { return configKey(kPiece, kSerial); }

    // The log entries written since the test began.
    QList<QJsonValue> logEntries() const { return logBox().values(); }

    TempStore store;
};

} // namespace

TEST(ConfigKey, FirstThirtyTwoCharactersOfPieceAndSerial)
{
    EXPECT_EQ(configKey(QStringLiteral("0123456789abcdef0123456789"), QStringLiteral("SERIAL-NUMBER")),
              QByteArray("0123456789abcdef0123456789SERIAL"));
    EXPECT_EQ(configKey(QString(), QStringLiteral("0123456789abcdef0123456789abcdefXYZ")),
              QByteArray("0123456789abcdef0123456789abcdef"));
    EXPECT_THROW(configKey(QStringLiteral("short"), QStringLiteral("SN")), ConfigKeyError);
    // Characters beyond one byte would not make a 32-byte AES key.
    EXPECT_THROW(configKey(QStringLiteral("ééééééééééééééééééééééééééééééééé"), QString()), ConfigKeyError);
}

TEST(ConfigFileName, SerialInTheStoreFolder)
{
    TempStore store;
    EXPECT_EQ(configFileName(QStringLiteral("VIRTUALDEVICE")), QStringLiteral("8m_VIRTUALDEVICE.conf"));
    // A typed serial never leaves the folder.
    EXPECT_EQ(configFileName(QStringLiteral("../../etc/x")), QStringLiteral("8m_.._.._etc_x.conf"));
    EXPECT_EQ(configFileName(QStringLiteral("C:\\a")), QStringLiteral("8m_C__a.conf"));

    configBox().put(QStringLiteral("SN"), QStringLiteral("A920-42"));
    EXPECT_EQ(configFilePath(), QDir(store.documents()).filePath(QStringLiteral("pos/8m_A920-42.conf")));
}

TEST_F(ConfigFileTest, RoundTripWritesUpperCasedKeysIntoTheConfigBox)
{
    const QJsonObject json{{QStringLiteral("base_url"), QStringLiteral("https://server.test")},
                           {QStringLiteral("Api_Key"), QStringLiteral("k-123")},
                           {QStringLiteral("MERCHANT_CODE"), QJsonValue::Null},
                           {QStringLiteral("empty"), QString()},
                           {QStringLiteral("port"), 8443},
                           {QStringLiteral("with.dot"), QStringLiteral("kept")}};
    const QString text = encryptConfig(json, key());
    EXPECT_EQ(decryptConfig(text.toLatin1(), key()).values, json);
    EXPECT_NE(encryptConfig(json, key()), text) << "every file gets its own IV";

    ASSERT_TRUE(createConfigFile(text));
    ASSERT_EQ(readConfigFile(), ConfigFileStatus::Ok);
    Box& config = configBox();
    EXPECT_EQ(config.get(QStringLiteral("BASE_URL")), QJsonValue(QStringLiteral("https://server.test")));
    EXPECT_EQ(config.get(QStringLiteral("API_KEY")), QJsonValue(QStringLiteral("k-123")));
    EXPECT_EQ(config.get(QStringLiteral("MERCHANT_CODE")), QJsonValue(QString()));
    EXPECT_EQ(config.get(QStringLiteral("EMPTY")), QJsonValue(QString()));
    EXPECT_EQ(config.get(QStringLiteral("PORT")), QJsonValue(8443));
    EXPECT_EQ(config.get(QStringLiteral("WITH.DOT")), QJsonValue(QStringLiteral("kept")));
    EXPECT_FALSE(config.contains(QStringLiteral("base_url")));
    EXPECT_TRUE(logEntries().isEmpty());

    // The API key is never written to disk.
    store.restart();
    EXPECT_FALSE(configBox().contains(QStringLiteral("API_KEY")));
    EXPECT_EQ(configBox().get(QStringLiteral("BASE_URL")), QJsonValue(QStringLiteral("https://server.test")));
}

TEST_F(ConfigFileTest, EachBadFileGivesItsStatusAndOneLogEntry)
{
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray json = R"({"BASE_URL":"https://server.test","API_KEY":"secret-api-key"})";
    const QByteArray wrongKey = configKey(QStringLiteral("another-key-0123456789"), kSerial);
    // Sixteen bytes ending in 0x00: no valid PKCS7 padding.
    const QByteArray badPadding = rawEncrypt(QByteArray(16, '\0'), key(), iv, false);

    const struct
    {
        const char* name;
        std::optional<QString> file; // nothing: no file at all
        ConfigFileStatus status;
    } cases[] = {
        {"missing", std::nullopt, ConfigFileStatus::Missing},
        {"no separator", QString::fromLatin1(iv.toBase64() + rawEncrypt(json, key(), iv, true).toBase64()),
         ConfigFileStatus::Malformed},
        {"two separators", fileText(iv, rawEncrypt(json, key(), iv, true)) + u'|', ConfigFileStatus::Malformed},
        {"not base64", QStringLiteral("not*base64|@@@@"), ConfigFileStatus::Malformed},
        {"short IV", fileText(iv.left(8), rawEncrypt(json, key(), iv, true)), ConfigFileStatus::Malformed},
        {"empty", QString(), ConfigFileStatus::Malformed},
        {"wrong key", fileText(iv, rawEncrypt(json, wrongKey, iv, true)), ConfigFileStatus::DecryptionFailed},
        {"bad padding", fileText(iv, badPadding), ConfigFileStatus::DecryptionFailed},
        {"truncated cipher", fileText(iv, rawEncrypt(json, key(), iv, true).left(20)),
         ConfigFileStatus::DecryptionFailed},
        {"not JSON", fileText(iv, rawEncrypt("not json at all", key(), iv, true)), ConfigFileStatus::NotJson},
        {"JSON list", fileText(iv, rawEncrypt("[1,2]", key(), iv, true)), ConfigFileStatus::NotJson},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logBox().clear();
        removeConfigFile();
        if (c.file) {
            ASSERT_TRUE(createConfigFile(*c.file));
        }

        EXPECT_EQ(readConfigFile(), c.status);

        const QList<QJsonValue> entries = logEntries();
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0][QStringLiteral("message")], QJsonValue(QStringLiteral("POS: Configuration file error")));
        EXPECT_EQ(entries[0][QStringLiteral("metadata")][QStringLiteral("status")],
                  QJsonValue(configStatusName(c.status)));
        const QByteArray stored = QJsonDocument(entries[0].toObject()).toJson();
        EXPECT_FALSE(stored.contains(kPiece.toUtf8()));
        EXPECT_FALSE(stored.contains(key()));
        EXPECT_FALSE(stored.contains("secret-api-key"));
        EXPECT_FALSE(configBox().contains(QStringLiteral("BASE_URL")));
    }
}

TEST_F(ConfigFileTest, MissingKeyPieceIsItsOwnStatus)
{
    ASSERT_TRUE(createConfigFile(encryptConfig(QJsonObject{{QStringLiteral("a"), 1}}, key())));
    for (const QString& piece : {QString(), QStringLiteral("short")}) {
        logBox().clear();
        DeploymentSettings settings;
        settings.configKeyPiece = piece;
        DeploymentSettings::setForTests(settings);
        EXPECT_EQ(readConfigFile(), ConfigFileStatus::NoKeyPiece);
        EXPECT_EQ(logBox().size(), 1);
        EXPECT_FALSE(configBox().contains(QStringLiteral("A")));
    }
}

TEST_F(ConfigFileTest, ExistCreateAndRemove)
{
    QDir(store.storeFolder()).removeRecursively();
    EXPECT_FALSE(existConfigFile());
    EXPECT_TRUE(QDir(store.storeFolder()).exists()) << "the folder is made when missing";

    ASSERT_TRUE(createConfigFile(QStringLiteral("first")));
    ASSERT_TRUE(createConfigFile(QStringLiteral("second")));
    EXPECT_TRUE(existConfigFile());
    QFile file(configFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second"));
    file.close();

    EXPECT_TRUE(removeConfigFile());
    EXPECT_FALSE(existConfigFile());
    EXPECT_TRUE(removeConfigFile());
}

TEST(DeploymentSettings, FileThenEnvironment)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deployment.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"config_key_piece": "from-file", "provisioning_url": "https://prov.test",
                   "image_host": "https://img.test", "ping_url": "https://ping.test"})");
    file.close();

    const QByteArray variables[] = {"POS_DEPLOYMENT_SETTINGS", "POS_CONFIG_KEY_PIECE", "POS_PROVISIONING_URL",
                                    "POS_REALTIME_URL",        "POS_KIOSK_DOMAIN",     "POS_DOWNLOAD_URL",
                                    "POS_IMAGE_HOST",          "POS_PING_URL"};
    QMap<QByteArray, std::optional<QByteArray>> saved;
    for (const QByteArray& name : variables) {
        saved.insert(name, qEnvironmentVariableIsSet(name.constData()) ? std::optional(qgetenv(name.constData()))
                                                                       : std::nullopt);
        qunsetenv(name.constData());
    }
    qputenv("POS_DEPLOYMENT_SETTINGS", path.toUtf8());
    qputenv("POS_CONFIG_KEY_PIECE", "from-env");
    qputenv("POS_REALTIME_URL", "wss://rt.test");

    const DeploymentSettings settings = DeploymentSettings::load();
    EXPECT_EQ(settings.configKeyPiece, QStringLiteral("from-env"));
    EXPECT_EQ(settings.provisioningUrl, QStringLiteral("https://prov.test"));
    EXPECT_EQ(settings.realtimeUrl, QStringLiteral("wss://rt.test"));
    EXPECT_EQ(settings.imageHost, QStringLiteral("https://img.test"));
    EXPECT_EQ(settings.pingUrl, QStringLiteral("https://ping.test"));
    EXPECT_TRUE(settings.kioskDomain.isEmpty());
    EXPECT_TRUE(settings.downloadUrl.isEmpty());

    // No file and no variable: nothing, and no built-in key piece.
    qputenv("POS_DEPLOYMENT_SETTINGS", dir.filePath(QStringLiteral("absent.json")).toUtf8());
    qunsetenv("POS_CONFIG_KEY_PIECE");
    qunsetenv("POS_REALTIME_URL");
    EXPECT_TRUE(DeploymentSettings::load().configKeyPiece.isEmpty());

    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}
