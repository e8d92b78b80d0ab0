#include "core/config/config_file.h"

#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/store/hive_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

ConfigFileStatus fail(ConfigFileStatus status, const QString& fileName, const QString& detail = QString())
{
    QJsonObject metadata{{QStringLiteral("status"), configStatusName(status)}, {QStringLiteral("file"), fileName}};
    if (!detail.isEmpty())
        metadata.insert(QStringLiteral("detail"), detail);
    pushLog(QStringLiteral("POS: Configuration file error"), metadata);
    return status;
}

QString serial() { return configBox().get(QStringLiteral("SN")).toString(); }

} // namespace

QString configFileName(const QString& serial)
{
    QString safe = serial;
    for (QChar& c : safe) {
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return QStringLiteral("8m_") + safe + QStringLiteral(".conf");
}

QString configFilePath() { return QDir(HiveHelper::storeFolder()).filePath(configFileName(serial())); }

bool existConfigFile() { return existConfigFile(serial()); }

bool existConfigFile(const QString& serial)
{
    QDir().mkpath(HiveHelper::storeFolder());
    return QFileInfo(QDir(HiveHelper::storeFolder()).filePath(configFileName(serial))).isFile();
}

ConfigFileStatus readConfigFile()
{
    const QString fileName = configFileName(serial());
    const QString keyPiece = DeploymentSettings::current().configKeyPiece;
    if (keyPiece.isEmpty()) {
        qCritical("configuration file: no key piece (set POS_CONFIG_KEY_PIECE or \"config_key_piece\" in the "
                  "deployment settings)");
        return fail(ConfigFileStatus::NoKeyPiece, fileName);
    }
    QByteArray key;
    try {
        key = configKey(keyPiece, serial());
    } catch (const ConfigKeyError& e) {
        qCritical("configuration file: %s", e.what());
        return fail(ConfigFileStatus::NoKeyPiece, fileName, QString::fromUtf8(e.what()));
    }

    if (!QFileInfo(HiveHelper::storeFolder()).isDir())
        return fail(ConfigFileStatus::Missing, fileName, QStringLiteral("no folder"));
    QFile file(configFilePath());
    if (!file.exists())
        return fail(ConfigFileStatus::Missing, fileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(ConfigFileStatus::Missing, fileName, file.errorString());

    const DecryptedConfig config = decryptConfig(file.readAll(), key);
    if (config.status != ConfigFileStatus::Ok)
        return fail(config.status, fileName);

    Box& box = configBox();
    for (auto it = config.values.begin(); it != config.values.end(); ++it) {
        // One-key path, so that a key holding a "." is read as itself.
        box.put(it.key().toUpper(), getIn(config.values, QStringList{it.key()}, QString()));
    }
    return ConfigFileStatus::Ok;
}

bool createConfigFile(const QString& text)
{
    const QString folder = HiveHelper::storeFolder();
    QDir().mkpath(folder);
    const QString path = configFilePath();
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

bool removeConfigFile()
{
    const QString path = configFilePath();
    return !QFile::exists(path) || QFile::remove(path);
}
