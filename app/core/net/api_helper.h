#pragma once
// The user client: every request a screen or a domain function makes for the logged-in user. It
// carries the user's token; a failed request is reported once (log entry and red banner) and the
// caller gets nothing. A success whose body is not a JSON map (a portal's page, an empty or cut
// body, a bare value) is such a failure too: get and post give a map or nothing.

#include "core/net/http_client.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

class ApiHelper
{
public:
    static ApiHelper& instance();

    // `query` is sent as the address's query parameters (every value as text).
    QCoro::Task<std::optional<QJsonValue>> get(const QString& path, const QJsonObject& query = {});
    // `extraHeaders` go with this request only (a payment's request key, see request_keys.h).
    QCoro::Task<std::optional<QJsonValue>> post(const QString& path, const QJsonValue& body = QJsonValue(),
                                                const QJsonObject& query = {}, HeaderList extraHeaders = {});
    // As post, with the whole result: the HTTP status and the decoded answer whatever its status (a
    // failure is reported all the same). For a caller that must tell the server's own error answer
    // from no answer at all (a cut line, a gateway's 502).
    QCoro::Task<HttpResult> postForResult(const QString& path, const QJsonValue& body, HeaderList extraHeaders = {});
    // As post, with a body already written as JSON text (keys in the order written).
    QCoro::Task<std::optional<QJsonValue>> postJsonText(const QString& path, QByteArray jsonText);
    // As get/post, with the answer kept as raw bytes (PDF documents, exports).
    QCoro::Task<std::optional<QByteArray>> getBytes(const QString& path, const QJsonObject& query = {});
    QCoro::Task<std::optional<QByteArray>> postBytes(const QString& path, const QJsonValue& body = QJsonValue());
    // As post and postBytes, for a post that only reads (a listing, an estimate, a document made of
    // records: the server changes nothing). It goes again as a read does when its connection closes
    // before the answer; a post that acts goes once, a request key or not (a read that acts: getOnce in
    // act_outcome.h).
    QCoro::Task<std::optional<QJsonValue>> readByPost(const QString& path, const QJsonValue& body = QJsonValue());
    QCoro::Task<std::optional<QByteArray>> readBytesByPost(const QString& path, const QJsonValue& body = QJsonValue());

    // Rewrites "authorization" and "user-agent" from the account and config boxes; every request
    // does it first, so a request sent just after a login or logout carries the new token.
    void fillHeaders();
    // The headers the next request sends (after fillHeaders).
    const QMap<QByteArray, QByteArray>& headers() const { return m_headers; }
    // The server's base address ("BASE_URL" + "/api/v2"), read once when the client is made (again
    // before a request while the config box had none).
    const QString& baseUrl() const { return m_baseUrl; }

    // Reads the base address again and forgets the headers: each test runs against its own server.
    void resetForTests();

private:
    ApiHelper();
    QCoro::Task<HttpResult> send(QByteArray method, QString path, QJsonObject query, QJsonValue body, ResponseType type,
                                 HeaderList extraHeaders = {}, QByteArray jsonText = {}, bool readOnly = false);

    void readBaseUrl();

    QString m_baseUrl;
    bool m_hasBase = false;
    QMap<QByteArray, QByteArray> m_headers;
};

// The file-level reference feature code uses.
ApiHelper& baseApi();
