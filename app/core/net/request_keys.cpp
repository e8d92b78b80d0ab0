#include "core/net/request_keys.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QUuid>

namespace {

// A map's keys are sorted, so two equal contents give the same bytes.
QByteArray digestOf(const QJsonObject& content)
{
    return QCryptographicHash::hash(QJsonDocument(content).toJson(QJsonDocument::Compact), QCryptographicHash::Sha1);
}

} // namespace

HeaderList requestKeyHeader(const QByteArray& key) { return HeaderList{{QByteArray(kRequestKeyHeader), key}}; }

bool carriesRequestKey(const HeaderList& headers)
{
    for (const auto& [name, value] : headers)
        if (name.compare(kRequestKeyHeader, Qt::CaseInsensitive) == 0 && !value.trimmed().isEmpty())
            return true;
    return false;
}

QByteArray RequestKeys::keyFor(const QJsonObject& content)
{
    const QByteArray digest = digestOf(content);
    auto it = m_keys.find(digest);
    if (it == m_keys.end())
        it = m_keys.insert(digest, QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    return it.value();
}

void RequestKeys::settled(const QJsonObject& content, bool answered)
{
    if (answered)
        m_keys.remove(digestOf(content));
}
