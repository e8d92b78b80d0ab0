#include "core/net/device_client.h"

#include "core/net/api_path.h"
#include "core/store/hive_helper.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The answer as it came, for the log: a text as it is, any other JSON value written out.
QByteArray answerText(const QJsonValue& data)
{
    if (data.isString())
        return data.toString().toUtf8();
    const QByteArray wrapped = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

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
    const QString base = r.base;
    const HttpResult result = co_await sendRequest(std::move(r));
    if (!result.ok())
        throw toRequestError(*result.failure);
    if (!result.data.isObject()) {
        // The address was built once already for the request itself.
        const QUrl url = apiUrl(base, path, query);
        const RequestFailure failure = unusableAnswer(result.statusCode.value_or(0), url, answerText(result.data));
        fetchDioException(failure);
        throw toRequestError(failure);
    }
    co_return result.data.toObject();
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
