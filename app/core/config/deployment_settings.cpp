#include "core/config/deployment_settings.h"

#include "core/seams.h"
#include "core/store/hive_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <optional>

namespace {

struct Field
{
    const char* key;
    const char* variable;
    QString DeploymentSettings::*member;
};

const Field kFields[] = {
    {"config_key_piece", "POS_CONFIG_KEY_PIECE", &DeploymentSettings::configKeyPiece},
    {"provisioning_url", "POS_PROVISIONING_URL", &DeploymentSettings::provisioningUrl},
    {"realtime_url", "POS_REALTIME_URL", &DeploymentSettings::realtimeUrl},
    {"kiosk_domain", "POS_KIOSK_DOMAIN", &DeploymentSettings::kioskDomain},
    {"download_url", "POS_DOWNLOAD_URL", &DeploymentSettings::downloadUrl},
    {"image_host", "POS_IMAGE_HOST", &DeploymentSettings::imageHost},
    {"ping_url", "POS_PING_URL", &DeploymentSettings::pingUrl},
    {"cdn_ping_url", "POS_CDN_PING_URL", &DeploymentSettings::cdnPingUrl},
    {"counter_customer_email", "POS_COUNTER_CUSTOMER_EMAIL", &DeploymentSettings::counterCustomerEmail},
};

std::optional<DeploymentSettings>& inForce()
{
    static std::optional<DeploymentSettings> settings;
    return settings;
}

} // namespace

QStringList DeploymentSettings::candidateFiles()
{
    const QString fromEnv = qEnvironmentVariable("POS_DEPLOYMENT_SETTINGS");
    if (!fromEnv.isEmpty())
        return {fromEnv};
    QStringList files{QDir(HiveHelper::storeFolder()).filePath(QStringLiteral("deployment.json"))};
    if (QCoreApplication::instance())
        files.append(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("deployment.json")));
    return files;
}

DeploymentSettings DeploymentSettings::fromJson(const QJsonObject& object)
{
    DeploymentSettings settings;
    for (const Field& field : kFields) {
        const QJsonValue value = object.value(QLatin1String(field.key));
        if (value.isString())
            settings.*field.member = value.toString();
    }
    return settings;
}

DeploymentSettings DeploymentSettings::load()
{
    DeploymentSettings settings;
    for (const QString& path : candidateFiles()) {
        QFile file(path);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("deployment settings: cannot read %s", qPrintable(path));
            break;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            qWarning("deployment settings: %s is not a JSON object", qPrintable(path));
        else
            settings = fromJson(doc.object());
        break; // the first file found is the deployment's, even when it is broken
    }
    for (const Field& field : kFields) {
        const QString value = qEnvironmentVariable(field.variable);
        if (!value.isEmpty())
            settings.*field.member = value;
    }
    return settings;
}

const DeploymentSettings& DeploymentSettings::current()
{
    auto& settings = inForce();
    if (!settings)
        settings = load();
    return *settings;
}

void DeploymentSettings::setForTests(DeploymentSettings settings) { inForce() = std::move(settings); }

void DeploymentSettings::reload() { inForce().reset(); }

namespace {
const bool kRegistered = registerSeamReset([] { DeploymentSettings::reload(); });
} // namespace
