#include "core/loader/device_metadata.h"

#include "core/config/config_file.h"
#include "core/config/deployment_settings.h"
#include "core/loader/loader_helper.h"
#include "core/loader/loader_images.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/http_client.h"
#include "core/platform.h"
#include "core/store/hive_helper.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkInformation>

#include <cmath>

namespace {

QString kilobytes(qint64 bytes) { return QString::number(double(bytes) / 1000.0, 'f', 2); }

// Braced lists are built outside the coroutines: GCC 12 miscompiles an initializer list in a coroutine
// body ("array used as initializer").
QJsonObject initialPingResults()
{
    return QJsonObject{
        {QStringLiteral("cloudflareDNSPingResult"), QStringLiteral("0")},
        {QStringLiteral("googlePingResult"), QStringLiteral("0")},
        {QStringLiteral("dnsPingResult"), QStringLiteral("0")},
        {QStringLiteral("domainPingResult"), QStringLiteral("0")},
    };
}

// The pinged addresses, in order. An address the deployment leaves unset keeps "0" (not
// measured), as the report allows.
QList<std::pair<QString, QString>> pingTargets()
{
    const DeploymentSettings& deployment = DeploymentSettings::current();
    const QString imagePing =
        deployment.imageHost.isEmpty()
            ? QString()
            : loaderimages::imageUrl(QStringLiteral("w_16,h_16,c_fill"), QStringLiteral("ping"), QStringLiteral(".png"))
                  .value_or(QString());
    return {
        {QStringLiteral("cloudflareDNSPingResult"), deployment.cdnPingUrl},
        {QStringLiteral("googlePingResult"), deployment.pingUrl},
        {QStringLiteral("dnsPingResult"), imagePing},
        {QStringLiteral("domainPingResult"),
         configBox().get(QStringLiteral("BASE_URL")).toString() + QStringLiteral("/api/v2/ping")},
    };
}

QJsonObject buildReport(QJsonObject metadata)
{
    metadata.insert(QStringLiteral("appVersion"), QStringLiteral(APP_VERSION));
    // The terminals report their system; a desktop has nothing of the kind to add.
    if (!platform().isDesktop()) {
        metadata.insert(QStringLiteral("os"), QStringLiteral("Android"));
        metadata.insert(QStringLiteral("osVersion"), platform().profile().osVersion);
    }
    return QJsonObject{
        {QStringLiteral("connectivity"), connectivityName()},
        {QStringLiteral("storage"), storageReport()},
        {QStringLiteral("metadata"), metadata},
    };
}

QString metadataPath(const QString& sn) { return apiPath({QStringLiteral("devices"), sn, QStringLiteral("metadata")}); }

} // namespace

QCoro::Task<QString> testPing(QString url, int count)
{
    try {
        qint64 totalMs = 0;
        int made = 0;
        do {
            QElapsedTimer watch;
            watch.start();
            HttpRequest request;
            request.absoluteUrl = QUrl(url, QUrl::StrictMode);
            request.responseType = ResponseType::Bytes;
            const HttpResult result = co_await sendRequest(std::move(request));
            if (!result.ok())
                co_return QStringLiteral("error");
            totalMs += watch.elapsed();
            ++made;
        } while (made < count);
        if (totalMs < 1)
            co_return QStringLiteral("0");
        co_return QString::number(std::llround(double(totalMs) / made));
    } catch (const std::exception&) {
        co_return QStringLiteral("error");
    }
}

QCoro::Task<QString> reachabilityAddress()
{
    const QString configured = DeploymentSettings::current().pingUrl;
    if (!configured.isEmpty())
        co_return configured;
    Box& config = configBox();
    // The first start after provisioning has not read the configuration file yet.
    if (config.get(QStringLiteral("BASE_URL")).toString().isEmpty()) {
        if (config.get(QStringLiteral("SN")).toString().isEmpty())
            config.put(QStringLiteral("SN"), co_await getSystemInfoSN());
        if (existConfigFile())
            readConfigFile();
    }
    const QString base = config.get(QStringLiteral("BASE_URL")).toString();
    if (base.isEmpty())
        co_return QString();
    co_return base + QStringLiteral("/api/v2/ping");
}

QString connectivityName()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return QStringLiteral("other");
    const QNetworkInformation* info = QNetworkInformation::instance();
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return QStringLiteral("none");
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    default:
        return QStringLiteral("other");
    }
}

QJsonObject storageReport()
{
    qint64 total = 0;
    QJsonArray details;
    for (const QString& name : HiveHelper::boxNames()) {
        const Box* box = BoxStore::instance().box(name);
        const qint64 size = box ? box->storedBytes() : 0;
        total += size;
        details.append(QJsonObject{{QStringLiteral("key"), name}, {QStringLiteral("size"), kilobytes(size)}});
    }
    return QJsonObject{{QStringLiteral("totalSize"), kilobytes(total)}, {QStringLiteral("sizeDetails"), details}};
}

QCoro::Task<void> saveMetadata(DeviceClient& client)
{
    QJsonObject metadata = initialPingResults();
    for (const auto& [key, url] : pingTargets()) {
        if (url.isEmpty())
            continue; // an address this deployment does not set: not measured
        metadata.insert(key, co_await testPing(url));
    }
    co_await client.post(metadataPath(configBox().get(QStringLiteral("SN")).toString()), buildReport(metadata));
}
