#include "domain/product/product_image.h"

#include "core/config/deployment_settings.h"

QUrl productImageUrl(const QString& icon)
{
    QString host = DeploymentSettings::current().imageHost;
    if (host.isEmpty() || icon.isEmpty())
        return {};
    while (host.endsWith(u'/'))
        host.chop(1);
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(icon + QStringLiteral(".jpg")));
    return QUrl(host + QStringLiteral("/brackwell/image/upload/w_150,h_360,c_pad,b_rgb:ffffff/") + segment,
                QUrl::StrictMode);
}
