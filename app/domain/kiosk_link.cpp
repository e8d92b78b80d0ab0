#include "domain/kiosk_link.h"

#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"

QString kioskBaseUrl()
{
    const QJsonValue configured = configBox().get(QStringLiteral("publicKioskUrl"));
    if (configured.isString() && !configured.toString().trimmed().isEmpty())
        return configured.toString();
    const QString reference = getInString(configBox().get(QStringLiteral("organization")), u"reference");
    return QStringLiteral("https://") + reference + u'.' + DeploymentSettings::current().kioskDomain
           + QStringLiteral("/kiosk");
}

QString orderKioskLink(const QJsonObject& order)
{
    return kioskBaseUrl() + QStringLiteral("?order=") + getInString(order, u"uuid");
}
