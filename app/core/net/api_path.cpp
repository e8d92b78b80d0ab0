#include "core/net/api_path.h"

#include "core/json_path.h"

#include <QUrlQuery>

QString encodePathSegment(const QString& segment)
{
    const QByteArray encoded = QUrl::toPercentEncoding(segment);
    // "." and ".." are unreserved and would pass through as they are; spelling them encoded keeps
    // the text unambiguous (apiUrl still refuses them, as the network layer decodes and resolves them).
    if (!encoded.isEmpty() && encoded.count('.') == encoded.size())
        return QStringLiteral("%2E").repeated(encoded.size());
    return QString::fromLatin1(encoded);
}

QString apiPath(std::initializer_list<QString> segments)
{
    QString path;
    for (const QString& segment : segments) {
        path += u'/';
        path += encodePathSegment(segment);
    }
    return path;
}

void setUrlQuery(QUrl& url, const QJsonObject& query)
{
    if (query.isEmpty())
        return;
    QUrlQuery items(url);
    const auto add = [&items](const QString& key, const QJsonValue& value) {
        if (value.isUndefined())
            return;
        const QString text = value.isNull() ? QString() : jsonToText(value);
        // Handing QUrlQuery fully encoded text keeps "&", "=", "#" and "+" inside their value: a
        // server reads a raw "+" as a space.
        items.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                           QString::fromLatin1(QUrl::toPercentEncoding(text)));
    };
    for (auto it = query.begin(); it != query.end(); ++it) {
        // A list travels as its key repeated once per item ("rooms=a&rooms=b"); an empty list sends
        // no parameter at all.
        if (it.value().isArray()) {
            for (const QJsonValue& item : it.value().toArray())
                add(it.key(), item);
        } else {
            add(it.key(), it.value());
        }
    }
    // Only empty lists: the address keeps no dangling "?".
    if (!items.isEmpty())
        url.setQuery(items);
}

QUrl apiUrl(const QString& base, const QString& path, const QJsonObject& query)
{
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        throw InvalidAddress("the server address is not an http(s) address");
    url.setQuery(QString());
    url.setFragment(QString());
    QString basePath = url.path(QUrl::FullyEncoded);
    while (basePath.endsWith(u'/'))
        basePath.chop(1);
    // Set as a path, so that a "?" or "#" in it can only ever be part of the path.
    url.setPath(basePath + path, QUrl::TolerantMode);
    const QStringList segments = url.path(QUrl::FullyEncoded).split(u'/');
    for (const QString& segment : segments) {
        if (segment == u"." || segment == u"..")
            throw InvalidAddress("a path segment is a dot segment");
    }
    setUrlQuery(url, query);
    return url;
}
