#include "domain/kiosk_link.h"

#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"

QString kioskBaseUrl()
{
    if (const QString configured = settings::publicKioskUrl(); !configured.isEmpty())
        return configured;
    const QString reference = getInString(settings::organization(), u"reference");
    return QStringLiteral("https://") + reference + u'.' + DeploymentSettings::current().kioskDomain
           + QStringLiteral("/kiosk");
}

QString orderKioskLink(const QJsonObject& order)
{
    return kioskBaseUrl() + QStringLiteral("?order=") + getInString(order, u"uuid");
}
