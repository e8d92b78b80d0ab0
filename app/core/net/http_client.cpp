#include "core/net/http_client.h"

#include <algorithm>

#include "core/colors.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/act_outcome.h"
#include "core/net/api_path.h"
#include "core/net/one_pass_body.h"
#include "core/net/request_within.h"
#include "core/ui_services.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <QCoroNetworkReply>

#include <memory>

namespace {

std::chrono::milliseconds g_timeout = kDefaultRequestTimeout;

const QString kNull = QStringLiteral("null");

namespace kind {
const QString badResponse = QStringLiteral("bad response");
const QString connectionError = QStringLiteral("connection error");
const QString connectionTimeout = QStringLiteral("connection timeout");
const QString receiveTimeout = QStringLiteral("receive timeout");
const QString badCertificate = QStringLiteral("bad certificate");
const QString cancelled = QStringLiteral("cancelled");
const QString unknown = QStringLiteral("unknown");
} // namespace kind

QByteArray jsonBytes(const QJsonValue& value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // A bare scalar: written inside a list, then unwrapped.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// The network layer's texts may quote the whole address, secrets included.
QString scrubAddress(QString text, const QUrl& url)
{
    const QString safe = redactUrl(url.toString(QUrl::FullyEncoded));
    for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()}) {
        if (!form.isEmpty())
            text.replace(form, safe);
    }
    return text;
}

QString describe(const QString& kind, std::optional<int> status)
{
    if (kind == kind::badResponse)
        return i18n(QStringLiteral("net.failure.bad_response"),
                    {{QStringLiteral("status"), QString::number(status.value_or(0))}});
    if (kind == kind::connectionTimeout)
        return i18n(QStringLiteral("net.failure.connection_timeout"));
    if (kind == kind::receiveTimeout)
        return i18n(QStringLiteral("net.failure.receive_timeout"));
    if (kind == kind::badCertificate)
        return i18n(QStringLiteral("net.failure.bad_certificate"));
    if (kind == kind::cancelled)
        return i18n(QStringLiteral("net.failure.cancelled"));
    if (kind == kind::connectionError)
        return i18n(QStringLiteral("net.failure.connection_error"));
    return i18n(QStringLiteral("net.failure.unknown"));
}

QString kindOf(QNetworkReply::NetworkError error, bool requestSent)
{
    switch (error) {
    case QNetworkReply::OperationCanceledError: // what the transfer timeout ends a reply with
    case QNetworkReply::TimeoutError:
        return requestSent ? kind::receiveTimeout : kind::connectionTimeout;
    case QNetworkReply::SslHandshakeFailedError:
        return kind::badCertificate;
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::UnknownServerError:
        return kind::unknown;
    default:
        return kind::connectionError;
    }
}

// Enough of an unusable answer to tell a captive portal's page from a cut catalogue in the log.
constexpr qsizetype kExcerptBytes = 160;

QString answerExcerpt(const QByteArray& bytes)
{
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("(empty answer)");
    QString text = QString::fromUtf8(bytes.left(kExcerptBytes)).simplified();
    if (bytes.size() > kExcerptBytes)
        text += QStringLiteral("...");
    return text;
}

// Errors of the connection itself: the answer, if one started, did not arrive whole.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < int(QNetworkReply::ProxyConnectionRefusedError);
}

QUrl buildUrl(const HttpRequest& request)
{
    if (!request.absoluteUrl.isEmpty()) {
        QUrl url = request.absoluteUrl;
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
            throw InvalidAddress("the address is not an http(s) address");
        setUrlQuery(url, request.query);
        return url;
    }
    return apiUrl(request.base, request.path, request.query);
}

} // namespace

QNetworkAccessManager& networkManager(int lane)
{
    // Parented to the application so that they go with it; made again if a test's application
    // outlived them.
    static QPointer<QNetworkAccessManager> managers[kNetworkLanes];
    QPointer<QNetworkAccessManager>& manager = managers[std::clamp(lane, 0, kNetworkLanes - 1)];
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setTransferTimeout(int(g_timeout.count()));
    }
    return *manager;
}

std::chrono::milliseconds requestTimeout() { return g_timeout; }

// A read that does not act and a post that only reads. Any other request may act on the server and goes
// once, a request key or not: the server is not known to honour one, so the key is only a second guard.
bool maySendAgain(const HttpRequest& request)
{
    return request.method == "GET" || request.method == "HEAD" || request.readOnly;
}

void setRequestTimeout(std::chrono::milliseconds timeout)
{
    g_timeout = timeout;
    for (int lane = 0; lane < kNetworkLanes; ++lane)
        networkManager(lane).setTransferTimeout(int(timeout.count()));
}

std::optional<QJsonValue> decodeAnswer(const QByteArray& bytes, const QByteArray& contentType)
{
    if (!contentType.toLower().contains("json"))
        return QJsonValue(QString::fromUtf8(bytes));
    const QByteArray body = bytes.trimmed();
    if (body.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    // A map or a list is read as it came: an order's answer runs to megabytes, and wrapping it would
    // copy it twice before the parse.
    if (body.front() == '{' || body.front() == '[') {
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return std::nullopt;
        return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    }
    // Wrapped so that a bare scalar answer ("true", "12") decodes as well.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

std::optional<QJsonObject> decodeAnswerMap(const QByteArray& bytes, const QByteArray& contentType)
{
    if (!contentType.toLower().contains("json"))
        return std::nullopt;
    const std::optional<QJsonValue> value = decodeAnswer(bytes, contentType);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

RequestFailure unusableAnswer(int statusCode, const QUrl& url, const QByteArray& bytes)
{
    RequestFailure failure;
    failure.statusCode = statusCode;
    failure.kind = kind::badResponse;
    failure.message = i18n(QStringLiteral("net.failure.unusable_answer"));
    failure.error = answerExcerpt(bytes);
    failure.uri = url.toString(QUrl::FullyEncoded);
    // A map without "error": the banner shows the failure's own description.
    failure.body = QJsonObject();
    failure.hasAnswer = true;
    return failure;
}

RequestFailure misshapenAnswer(const QString& uri, const QString& detail)
{
    RequestFailure failure;
    failure.statusCode = 200;
    failure.kind = kind::badResponse;
    failure.message = i18n(QStringLiteral("net.failure.unusable_answer"));
    failure.error = detail;
    failure.uri = uri;
    failure.body = QJsonObject();
    failure.hasAnswer = true;
    return failure;
}

QString jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a flag");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("a map");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

namespace {

// `once`: never sent again on a closed connection, whatever the method (a read that acts).
QCoro::Task<HttpResult> sendHttp(HttpRequest request, bool once, std::chrono::milliseconds timeout)
{
    HttpResult result;
    QUrl url;
    try {
        url = buildUrl(request);
    } catch (const InvalidAddress& e) {
        RequestFailure failure;
        failure.kind = kind::unknown;
        failure.message = i18n(QStringLiteral("net.failure.invalid_address"));
        failure.error = QString::fromUtf8(e.what());
        failure.uri = request.absoluteUrl.isEmpty() ? request.base + request.path : request.absoluteUrl.toString();
        failure.sent = false;
        fetchDioException(failure);
        result.failure = std::move(failure);
        co_return result;
    }

    QNetworkRequest netRequest(url);
    netRequest.setAttribute(QNetworkRequest::Http2AllowedAttribute, true);
    netRequest.setTransferTimeout(int(timeout.count()));
    for (const auto& [name, value] : request.headers)
        netRequest.setRawHeader(name, value);

    QByteArray payload;
    const bool hasBody = !request.body.isNull() && !request.body.isUndefined();
    if (!request.jsonText.isEmpty()) {
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = request.jsonText;
    } else if (hasBody) {
        netRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = jsonBytes(request.body);
    }

    QNetworkAccessManager& manager = networkManager(request.lane);
    QNetworkReply* reply = nullptr;
    const bool again = !once && maySendAgain(request);
    if (request.method == "GET" && again) {
        // A read may go again: Qt's own second try on a closed connection stays.
        reply = manager.get(netRequest);
    } else if (again) {
        // Harmless twice: Qt keeps the body and sends it again on a closed connection, as for a read.
        reply = request.method == "POST" ? manager.post(netRequest, payload)
                                         : manager.sendCustomRequest(netRequest, request.method, payload);
    } else {
        // Anything else may act on the server: sent once, but for a body not yet written (see OnePassBody).
        // A read that acts goes the same way with an empty body: Qt sends a plain GET again whenever
        // its connection closes, and only a body that cannot start again stops it.
        netRequest.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
        netRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* body = new OnePassBody(payload);
        reply = request.method == "POST" ? manager.post(netRequest, body)
                                         : manager.sendCustomRequest(netRequest, request.method, body);
        body->setParent(reply);
    }

    auto requestSent = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [requestSent] { *requestSent = true; });

    // The transfer timeout starts again with every byte; this bounds the whole request, so an
    // answer trickling in a byte at a time fails like one that never comes.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [reply] { reply->abort(); });
    deadline.start(timeout);

    co_await reply;
    deadline.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply (timed out) is closed and has nothing to read.
    const QByteArray bytes = reply->isOpen() ? reply->readAll() : QByteArray();
    const QByteArray contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    if (status.isValid() && !isTransportError(error)) {
        const int code = status.toInt();
        result.statusCode = code;
        if (code >= 200 && code <= 299) {
            // A document asked for as bytes is not worth decoding as text.
            if (request.responseType == ResponseType::Bytes) {
                result.bytes = bytes;
                co_return result;
            }
            // Every answer of the server is a JSON map. A captive portal's page, an empty body, a
            // cut one or a bare value is no answer at all: read as one, "no data" would show an
            // empty day or a closed one without a word.
            if (std::optional<QJsonObject> data = decodeAnswerMap(bytes, contentType)) {
                result.data = std::move(*data);
                co_return result;
            }
            RequestFailure failure = unusableAnswer(code, url, bytes);
            result.data = failure.body;
            fetchDioException(failure);
            result.failure = std::move(failure);
            co_return result;
        }
        result.data = decodeAnswer(bytes, contentType).value_or(QJsonValue(QString::fromUtf8(bytes)));
        RequestFailure failure;
        failure.statusCode = code;
        failure.kind = kind::badResponse;
        failure.message = describe(failure.kind, code);
        failure.error = kNull;
        failure.uri = url.toString(QUrl::FullyEncoded);
        failure.body = result.data;
        failure.hasAnswer = true;
        fetchDioException(failure);
        result.failure = std::move(failure);
        co_return result;
    }

    RequestFailure failure;
    failure.kind = error == QNetworkReply::NoError ? kind::unknown : kindOf(error, *requestSent);
    failure.message = describe(failure.kind, std::nullopt);
    if (error == QNetworkReply::ContentReSendError)
        // Qt names it "Unknown error": say what happened.
        failure.error = QStringLiteral("the connection closed before the answer; the request was not sent again");
    else
        failure.error = errorText.isEmpty() ? kNull : scrubAddress(errorText, url);
    failure.uri = url.toString(QUrl::FullyEncoded);
    fetchDioException(failure);
    result.failure = std::move(failure);
    co_return result;
}

} // namespace

QCoro::Task<HttpResult> sendRequest(HttpRequest request) { return sendHttp(std::move(request), false, g_timeout); }

QCoro::Task<HttpResult> sendRequestWithin(HttpRequest request, std::chrono::milliseconds timeout)
{
    return sendHttp(std::move(request), false, timeout);
}

QCoro::Task<HttpResult> sendRequestOnce(HttpRequest request) { return sendHttp(std::move(request), true, g_timeout); }

void fetchDioException(const RequestFailure& failure)
{
    const auto orNull = [](const QString& text) { return text.isEmpty() ? kNull : text; };
    // parseMetadata strips secret query values from the address before it is stored.
    pushLog(QStringLiteral("POS: Dio Request Error"),
            QJsonObject{
                {QStringLiteral("status_code"), failure.statusCode ? QString::number(*failure.statusCode) : kNull},
                {QStringLiteral("message"), orNull(failure.message)},
                {QStringLiteral("error"), orNull(failure.error)},
                {QStringLiteral("request_options_uri"), failure.uri},
                {QStringLiteral("type"), failure.kind},
            });

    QString detail;
    if (failure.hasAnswer)
        detail = jsonToText(getIn(failure.body, u"error", failure.message));
    else if (!failure.sent)
        detail = failure.message;
    else
        detail = QStringLiteral("Veuillez vérifier votre connexion internet");
    alertBanner(i18n(QStringLiteral("general.error_occurred")) + u' ' + detail, banner_colors::red);
}

QString headerText(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return kNull;
    return jsonToText(value);
}

RequestError toRequestError(const RequestFailure& failure)
{
    return RequestError(failure.statusCode, failure.message, failure.body, failure.kind);
}
