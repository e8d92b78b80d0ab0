#include "core/realtime/socket_io_helper.h"

#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/store/hive_helper.h"

SocketIoHelper& SocketIoHelper::instance()
{
    static SocketIoHelper helper;
    return helper;
}

QUrl SocketIoHelper::realtimeAddress(const QString& setting, const QString& organisationReference)
{
    if (setting.contains(u"://"))
        return QUrl(setting);
    QUrl url;
    url.setScheme(QStringLiteral("wss"));
    url.setHost(organisationReference + u'.' + setting);
    return url;
}

QCoro::Task<void> SocketIoHelper::initSocketIo(HandlerInstaller installHandlers)
{
    const QString reference = getInString(configBox().get(QStringLiteral("organization")), u"reference");
    if (m_client)
        m_client->disconnectFromServer();

    SocketIoOptions options;
    options.url = realtimeAddress(DeploymentSettings::current().realtimeUrl, reference);
    options.query = QJsonObject{{QStringLiteral("serial_number"), configBox().get(QStringLiteral("SN")).toString()}};
    // The key lets the server tell this device from anyone who knows its serial number.
    options.auth = QJsonObject{{QStringLiteral("apiKey"), configBox().get(QStringLiteral("API_KEY")).toString()}};
    m_client = std::make_unique<SocketIoClient>(options);
    if (installHandlers)
        installHandlers(*m_client);
    m_client->connectToServer();
    co_return;
}
