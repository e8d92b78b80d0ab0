#pragma once
// The base both server clients stand on: the one long-lived network manager, the request timeout,
// sending one request and the single report of a failed request (one log entry, one red banner).

#include "core/net/request_error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <optional>
#include <utility>

class QNetworkAccessManager;

// The manager every request of the app goes through (made on first use, on the UI thread).
// Bulk image downloads go through a few extra lanes: over HTTP/1.1 a manager opens at most six
// connections to one host, which would make the start-up's hundreds of icons wait in line.
inline constexpr int kNetworkLanes = 4;
QNetworkAccessManager& networkManager(int lane = 0);

// The longest a request may take, from connecting to the answer's last byte: a server that never
// answers, or answers a byte at a time, must not freeze the splash or a payment.
inline constexpr std::chrono::milliseconds kDefaultRequestTimeout{30000};
std::chrono::milliseconds requestTimeout();
void setRequestTimeout(std::chrono::milliseconds timeout);

enum class ResponseType { Json, Bytes };

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest
{
    QByteArray method = "GET";
    // Either a base address with an encoded path (see apiPath) and query, or an absolute address.
    QString base;
    QString path;
    QJsonObject query;
    QUrl absoluteUrl;
    HeaderList headers;
    // Sent as JSON when set (a null value sends no body).
    QJsonValue body;
    // JSON text sent as it is, in place of `body`, when not empty: an object whose keys must keep the
    // order they were written in (a QJsonObject sorts them).
    QByteArray jsonText;
    ResponseType responseType = ResponseType::Json;
    // Which manager carries it (0: the app's own; see kNetworkLanes).
    int lane = 0;
    // A post that only reads (a listing, an estimate): the server changes nothing for it.
    bool readOnly = false;
};

// Whether a request may reach the server twice, so that Qt may send it again when its connection closes
// before the answer has begun (a server closing a kept-alive connection as the request arrives): a read
// and a post that only reads. Any other request may act on the server and goes once, a request key or
// not (the server is not known to honour one: the key is only a second guard); only its body not yet
// written may go again (see one_pass_body.h). A read that acts goes once too: sendRequestOnce
// (act_outcome.h).
bool maySendAgain(const HttpRequest& request);

// What a failed request leaves behind: the fields of its log entry, the answer when one came.
struct RequestFailure
{
    std::optional<int> statusCode;
    QString kind;    // "bad response", "connection error", "receive timeout", ...
    QString message; // the failure's description (shown when the answer carries no "error")
    QString error;   // the network layer's own text, "null" when there is none
    QString uri;     // the full address (secrets are stripped when it is logged)
    QJsonValue body; // the decoded answer body; null without an answer
    bool hasAnswer = false;
    bool sent = true; // false when the request never left the app (an address that cannot be sent)
};

struct HttpResult
{
    QJsonValue data; // decoded body: JSON for a JSON content type, the text otherwise
    QByteArray bytes;
    std::optional<int> statusCode;
    std::optional<RequestFailure> failure;

    bool ok() const { return !failure.has_value(); }
};

// Sends one request and waits for its end (sent again by Qt on a closed connection only when
// maySendAgain). A failure is reported once (fetchDioException) before it is returned; nothing is thrown.
QCoro::Task<HttpResult> sendRequest(HttpRequest request);

// The report of a failed request: the "POS: Dio Request Error" log entry, then one red banner.
void fetchDioException(const RequestFailure& failure);

RequestError toRequestError(const RequestFailure& failure);

// The text a header takes of a box value: "null" when there is none, as the server expects from
// a device that has not logged in ("JWT null").
QString headerText(const QJsonValue& value);

// A JSON answer body decoded; any other content kept as text (an error page). Nothing when the
// content type says JSON but the body does not parse (cut, empty, or nested too deep).
std::optional<QJsonValue> decodeAnswer(const QByteArray& bytes, const QByteArray& contentType);
// A successful answer to a JSON request: a JSON map, or nothing (another content type, an empty,
// cut or too deep body, a list or a bare value).
std::optional<QJsonObject> decodeAnswerMap(const QByteArray& bytes, const QByteArray& contentType);

// The failure of an answer that came but cannot be used (a success whose body is not a JSON map: a
// portal's page, an empty or cut body, a bare value): a bad response, with the answer's start in the
// log entry. Not reported yet.
RequestFailure unusableAnswer(int statusCode, const QUrl& url, const QByteArray& bytes);
// The same for an answer that arrived whole as a map but holds a value of the wrong type where its
// reader expects a list or a map; `detail` names the key and what it held. Not reported yet.
RequestFailure misshapenAnswer(const QString& uri, const QString& detail);
// "a text", "a map", "a number", "a list", "a flag", "null" or "nothing" (absent): for log entries.
QString jsonTypeName(const QJsonValue& value);
