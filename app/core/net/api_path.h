#pragma once
// Request addresses built from parts. Every path segment is percent-encoded on its own and query
// values go through QUrlQuery, so outside text (a scanned code, a typed serial number) can never
// add a segment, end the path or add a parameter.

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <initializer_list>
#include <stdexcept>

// "/a/b/c" from the segments, each percent-encoded (a "/" inside a segment stays in that segment).
// apiPath({"devices", sn, "logger"}) == "/devices/<encoded sn>/logger".
QString apiPath(std::initializer_list<QString> segments);

// One segment, percent-encoded; a segment that is only dots is written with encoded dots.
QString encodePathSegment(const QString& segment);

// Raised when an address cannot be sent as given.
class InvalidAddress : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// The full address: `base` (scheme, host and base path), an already-encoded `path` beginning with
// "/", and the query built from `query` (every value as text, "+" encoded as well). Throws
// InvalidAddress when the base is not an absolute http(s) address or when a path segment is a dot
// segment: the network layer would resolve "." and ".." and send the request to another route.
QUrl apiUrl(const QString& base, const QString& path, const QJsonObject& query = {});

// Adds `query` to an address (used for absolute addresses such as images). A list value repeats its
// key once per item, in the list's order ({"rooms": ["a", "b"]} gives "rooms=a&rooms=b"); an empty
// list adds nothing.
void setUrlQuery(QUrl& url, const QJsonObject& query);
