#include "core/net/api_helper.h"

#include "core/net/http_client.h"
#include "core/seams.h"
#include "core/store/box_store.h"
#include "core/store/hive_helper.h"

ApiHelper& ApiHelper::instance()
{
    static ApiHelper helper;
    return helper;
}

ApiHelper& baseApi() { return ApiHelper::instance(); }

ApiHelper::ApiHelper() { resetForTests(); }

void ApiHelper::resetForTests()
{
    m_headers.clear();
    m_headers.insert(QByteArrayLiteral("x-auth-type"), QByteArrayLiteral("jwt"));
    // With the store closed (between tests) the address is read again before the next request.
    if (BoxStore::instance().isInitialised()) {
        readBaseUrl();
    } else {
        m_baseUrl.clear();
        m_hasBase = false;
    }
}

namespace {
const bool kRegistered = registerSeamReset([] { baseApi().resetForTests(); });
} // namespace

void ApiHelper::readBaseUrl()
{
    const QString base = configBox().get(QStringLiteral("BASE_URL")).toString();
    m_hasBase = !base.isEmpty();
    m_baseUrl = base + QStringLiteral("/api/v2");
}

void ApiHelper::fillHeaders()
{
    const QString token = headerText(accountBox().get(QStringLiteral("token")));
    m_headers.insert(QByteArrayLiteral("authorization"), (QStringLiteral("JWT ") + token).toUtf8());
    const QString agent = QStringLiteral("RAZ8I/") + headerText(configBox().get(QStringLiteral("version")))
                          + QStringLiteral(" (") + headerText(configBox().get(QStringLiteral("SN")))
                          + QStringLiteral(")");
    m_headers.insert(QByteArrayLiteral("user-agent"), agent.toUtf8());
}

QCoro::Task<HttpResult> ApiHelper::send(QByteArray method, QString path, QJsonObject query, QJsonValue body,
                                        ResponseType type, HeaderList extraHeaders, QByteArray jsonText, bool readOnly)
{
    // Made before the configuration file was read, the client would otherwise keep an empty
    // address for the whole run.
    if (!m_hasBase)
        readBaseUrl();
    fillHeaders();
    HttpRequest request;
    request.method = std::move(method);
    request.base = m_baseUrl;
    request.path = std::move(path);
    request.query = std::move(query);
    request.body = std::move(body);
    request.jsonText = std::move(jsonText);
    request.responseType = type;
    request.readOnly = readOnly;
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        request.headers.append({it.key(), it.value()});
    request.headers.append(extraHeaders);
    // The failure, if any, has been reported by sendRequest; the caller only sees "nothing".
    co_return co_await sendRequest(std::move(request));
}

QCoro::Task<std::optional<QJsonValue>> ApiHelper::get(const QString& path, const QJsonObject& query)
{
    const HttpResult result = co_await send("GET", path, query, QJsonValue(), ResponseType::Json);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<std::optional<QJsonValue>> ApiHelper::post(const QString& path, const QJsonValue& body,
                                                       const QJsonObject& query, HeaderList extraHeaders)
{
    const HttpResult result = co_await send("POST", path, query, body, ResponseType::Json, std::move(extraHeaders));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<HttpResult> ApiHelper::postForResult(const QString& path, const QJsonValue& body, HeaderList extraHeaders)
{
    co_return co_await send("POST", path, {}, body, ResponseType::Json, std::move(extraHeaders));
}

QCoro::Task<std::optional<QJsonValue>> ApiHelper::postJsonText(const QString& path, QByteArray jsonText)
{
    const HttpResult result =
        co_await send("POST", path, {}, QJsonValue(), ResponseType::Json, {}, std::move(jsonText));
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<std::optional<QByteArray>> ApiHelper::getBytes(const QString& path, const QJsonObject& query)
{
    const HttpResult result = co_await send("GET", path, query, QJsonValue(), ResponseType::Bytes);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.bytes;
}

QCoro::Task<std::optional<QByteArray>> ApiHelper::postBytes(const QString& path, const QJsonValue& body)
{
    const HttpResult result = co_await send("POST", path, {}, body, ResponseType::Bytes);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.bytes;
}

QCoro::Task<std::optional<QJsonValue>> ApiHelper::readByPost(const QString& path, const QJsonValue& body)
{
    const HttpResult result = co_await send("POST", path, {}, body, ResponseType::Json, {}, {}, true);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.data;
}

QCoro::Task<std::optional<QByteArray>> ApiHelper::readBytesByPost(const QString& path, const QJsonValue& body)
{
    const HttpResult result = co_await send("POST", path, {}, body, ResponseType::Bytes, {}, {}, true);
    if (!result.ok())
        co_return std::nullopt;
    co_return result.bytes;
}
