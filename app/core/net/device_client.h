#pragma once
// The device client: requests made without a user (start-up downloads, device record, log upload,
// real-time order fetches, settings reloads). It carries the device's API key from the
// configuration file. A failed request is reported once (log entry and red banner), then raised to
// the caller as a RequestError.

#include "core/net/http_client.h"
#include "core/net/request_error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <QCoroTask>

class DeviceClient
{
public:
    // Built from the config box as it is now ("BASE_URL", "API_KEY", "SN").
    DeviceClient();

    QCoro::Task<QJsonValue> get(const QString& path, const QJsonObject& query = {});
    // A GET whose answer is a JSON map, as every successful answer is (sendRequest reports and
    // raises anything else: an HTML page from a captive portal, a list, a bare value).
    QCoro::Task<QJsonObject> getObject(const QString& path, const QJsonObject& query = {});
    QCoro::Task<QJsonValue> post(const QString& path, const QJsonValue& body = QJsonValue());
    // Raw bytes of an absolute address (images of the image service). The device's key and user
    // agent are not sent: the address may be another host's.
    QCoro::Task<QByteArray> getBytes(const QString& url);

    // An answer of `path` that arrived as a map but holds a value its reader cannot use (`detail`:
    // which key, what it held) is reported as a failed request (one log entry, one red banner); the
    // caller throws what this gives, as for any failed download.
    RequestError reportUnusable(const QString& path, const QJsonObject& query, const QString& detail) const;

    const QString& baseUrl() const { return m_baseUrl; }
    const HeaderList& headers() const { return m_headers; }

private:
    HttpRequest request(QByteArray method, const QString& path) const;

    QString m_baseUrl;
    HeaderList m_headers;
};

// A new device client, made from the config box at this moment.
DeviceClient getDioDevice();
