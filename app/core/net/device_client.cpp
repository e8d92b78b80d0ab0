#include "core/net/device_client.h"

#include "core/net/api_path.h"
#include "core/store/hive_helper.h"

DeviceClient::DeviceClient()
{
    Box& config = configBox();
    m_baseUrl = config.get(QStringLiteral("BASE_URL")).toString() + QStringLiteral("/api/v2");
    m_headers.append({QByteArrayLiteral("authorization"),
                      (QStringLiteral("Bearer ") + headerText(config.get(QStringLiteral("API_KEY")))).toUtf8()});
    m_headers.append({QByteArrayLiteral("user-agent"),
                      (QStringLiteral("RAZ8I/init (") + headerText(config.get(QStringLiteral("SN"))) + u')').toUtf8()});
}

DeviceClient getDioDevice() { return DeviceClient(); }

HttpRequest DeviceClient::request(QByteArray method, const QString& path) const
{
    HttpRequest request;
    request.method = std::move(method);
    request.base = m_baseUrl;
    request.path = path;
    request.headers = m_headers;
    return request;
}

// The request is built before the first suspension and nothing of the client is touched after it:
// callers often await a request of a temporary client (getDioDevice().get(...)).
QCoro::Task<QJsonValue> DeviceClient::get(const QString& path, const QJsonObject& query)
{
    HttpRequest r = request("GET", path);
    r.query = query;
    const HttpResult result = co_await sendRequest(std::move(r));
    if (!result.ok())
        throw toRequestError(*result.failure);
    co_return result.data;
}

QCoro::Task<QJsonObject> DeviceClient::getObject(const QString& path, const QJsonObject& query)
{
    HttpRequest r = request("GET", path);
    r.query = query;
    const HttpResult result = co_await sendRequest(std::move(r));
    if (!result.ok())
        throw toRequestError(*result.failure);
    // A successful answer is a map: sendRequest fails any other.
    co_return result.data.toObject();
}

RequestError DeviceClient::reportUnusable(const QString& path, const QJsonObject& query, const QString& detail) const
{
    QString uri = m_baseUrl + path;
    try {
        uri = apiUrl(m_baseUrl, path, query).toString(QUrl::FullyEncoded);
    } catch (const InvalidAddress&) {
        // The request was sent, so its address was valid; keep the plain text if not.
    }
    const RequestFailure failure = misshapenAnswer(uri, detail);
    fetchDioException(failure);
    return toRequestError(failure);
}

QCoro::Task<QJsonValue> DeviceClient::post(const QString& path, const QJsonValue& body)
{
    HttpRequest r = request("POST", path);
    r.body = body;
    const HttpResult result = co_await sendRequest(std::move(r));
    if (!result.ok())
        throw toRequestError(*result.failure);
    co_return result.data;
}

QCoro::Task<QByteArray> DeviceClient::getBytes(const QString& url)
{
    HttpRequest r;
    r.absoluteUrl = QUrl(url, QUrl::StrictMode);
    r.responseType = ResponseType::Bytes;
    const HttpResult result = co_await sendRequest(std::move(r));
    if (!result.ok())
        throw toRequestError(*result.failure);
    co_return result.bytes;
}
