#include "core/config/config_request.h"

#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/json_path.h"
#include "core/net/http_client.h"
#include "core/net/server_answer.h"
#include "core/store/hive_helper.h"

#include <QJsonObject>

QCoro::Task<ConfigRequestOutcome> requestConfigFile(QString serial, QString password)
{
    Box& config = configBox();
    HttpRequest request;
    request.method = "POST";
    request.base = DeploymentSettings::current().provisioningUrl;
    request.path = QStringLiteral("/device-provisioning");
    request.headers.append(
        {QByteArrayLiteral("user-agent"),
         (QStringLiteral("RAZ8I/init (") + headerText(config.get(QStringLiteral("SN"))) + u')').toUtf8()});
    request.body = QJsonObject{{QStringLiteral("sn"), serial}, {QStringLiteral("password"), password}};
    const HttpResult result = co_await sendRequest(std::move(request));
    if (!result.ok())
        co_return ConfigRequestOutcome::RequestFailed;

    const QJsonValue configText = getIn(result.data, u"config", QJsonValue());
    // Without the file's text there is nothing to write: an empty file would stop every later start.
    if (!ServerAnswer(result.data).accepted() || !configText.isString())
        co_return ConfigRequestOutcome::Refused;

    // Looked up again: the store may have been reopened while the request was under way.
    configBox().put(QStringLiteral("SN"), serial);
    if (!createConfigFile(configText.toString()))
        co_return ConfigRequestOutcome::WriteFailed;
    co_return ConfigRequestOutcome::Written;
}

void rememberSerialForced(bool forced) { configBox().put(QStringLiteral("sn_forced"), forced); }
