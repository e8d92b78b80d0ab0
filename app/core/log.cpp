#include "core/log.h"

#include "core/json_path.h"
#include "core/store/hive_helper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kRedacted = QStringLiteral("[redacted]");

QString localTimestamp()
{
    const QDateTime now = QDateTime::currentDateTime();
    QString text = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // QDateTime keeps milliseconds only, so the microsecond digits are always zero and left out.
    return text;
}

} // namespace

bool isSecretKey(const QString& key)
{
    const QString k = key.toLower();
    // A staff badge's tag logs its holder in on any provisioned till: as secret as a PIN.
    return k == u"token" || k == u"api_key" || k == u"apikey" || k == u"pos_code" || k == u"authorization"
           || k == u"password" || k.endsWith(u"_token") || k == u"jwt" || k == u"nfc_tag";
}

QString redactUrl(const QString& url)
{
    QUrl parsed(url);
    if (!parsed.isValid() || !parsed.hasQuery())
        return url;
    QUrlQuery query(parsed);
    bool changed = false;
    auto items = query.queryItems(QUrl::FullyEncoded);
    for (auto& [key, value] : items) {
        if (isSecretKey(QUrl::fromPercentEncoding(key.toUtf8()))) {
            value = kRedacted;
            changed = true;
        }
    }
    if (!changed)
        return url;
    query.setQueryItems(items);
    parsed.setQuery(query);
    return parsed.toString();
}

QJsonObject parseMetadata(const QJsonValue& metadata)
{
    QJsonObject out;
    if (!metadata.isObject())
        return out;
    const QJsonObject in = metadata.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (isSecretKey(it.key()))
            out.insert(it.key(), kRedacted);
        else if (it.key() == u"request_options_uri" || it.key() == u"uri")
            out.insert(it.key(), redactUrl(jsonToText(it.value())));
        else
            out.insert(it.key(), jsonToText(it.value()));
    }
    return out;
}

void pushLog(const QString& message, const QJsonValue& metadata)
{
    try {
        Box* log = BoxStore::instance().box(QStringLiteral("log"));
        if (!log)
            return; // before the store is open: dropped, as the callers expect
        const QJsonValue user = accountBox().get(QStringLiteral("user"));
        QJsonObject entry{
            {QStringLiteral("message"), message},
            {QStringLiteral("metadata"), parseMetadata(metadata)},
            {QStringLiteral("processed"), false},
            {QStringLiteral("serial_number"), configBox().get(QStringLiteral("SN")).toString()},
            {QStringLiteral("user"),
             QJsonObject{{QStringLiteral("_id"), getIn(user, u"_id", QString()).toString()},
                         {QStringLiteral("name"), getIn(user, u"user.name.full", QString()).toString()}}},
            {QStringLiteral("date"), localTimestamp()},
        };
        log->add(entry);
    } catch (...) {
        // Logging must never break the operation being logged.
    }
}
