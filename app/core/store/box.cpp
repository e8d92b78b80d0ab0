#include "core/store/box.h"

#include "core/store/box_store.h"

#include <QCborValue>

namespace {

bool isWholeNumber(const QString& s)
{
    if (s.isEmpty() || s.size() > 18)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QByteArray encode(const QJsonValue& value) { return QCborValue::fromJsonValue(value).toCbor(); }

} // namespace

bool BoxKeyLess::operator()(const QString& a, const QString& b) const
{
    const bool na = isWholeNumber(a), nb = isWholeNumber(b);
    if (na != nb)
        return na;
    if (na)
        return a.toLongLong() < b.toLongLong();
    return a < b;
}

Box::Box(BoxStore* store, QString name) : QObject(store), m_store(store), m_name(std::move(name)) {}

QJsonValue Box::get(const QString& key, const QJsonValue& fallback) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Box::put(const QString& key, const QJsonValue& value)
{
    m_values[key] = value;
    if (isWholeNumber(key))
        m_nextAutoKey = std::max(m_nextAutoKey, key.toLongLong() + 1);
    if (!m_memoryOnly.contains(key)) {
        QByteArray bytes = encode(value);
        m_sizes[key] = bytes.size();
        m_store->enqueue({BoxStore::Op::Put, m_name, key, std::move(bytes)});
    }
    Q_EMIT changed();
}

qint64 Box::add(const QJsonValue& value)
{
    const qint64 key = m_nextAutoKey;
    put(QString::number(key), value);
    return key;
}

void Box::remove(const QString& key) { removeAll({key}); }

void Box::removeAll(const QStringList& keys)
{
    bool any = false;
    for (const QString& key : keys) {
        if (m_values.erase(key) == 0)
            continue;
        any = true;
        m_sizes.erase(key);
        if (!m_memoryOnly.contains(key))
            m_store->enqueue({BoxStore::Op::Remove, m_name, key, {}});
    }
    if (any)
        Q_EMIT changed();
}

void Box::clear()
{
    m_values.clear();
    m_sizes.clear();
    m_store->enqueue({BoxStore::Op::Clear, m_name, {}, {}});
    Q_EMIT changed();
}

QStringList Box::keys() const
{
    QStringList out;
    out.reserve(int(m_values.size()));
    for (const auto& [key, value] : m_values)
        out.append(key);
    return out;
}

QList<QJsonValue> Box::values() const
{
    QList<QJsonValue> out;
    out.reserve(int(m_values.size()));
    for (const auto& [key, value] : m_values)
        out.append(value);
    return out;
}

qint64 Box::storedBytes() const
{
    qint64 total = 0;
    for (const auto& [key, size] : m_sizes)
        total += size;
    return total;
}

void Box::setMemoryOnly(const QString& key)
{
    if (m_memoryOnly.contains(key))
        return;
    m_memoryOnly.insert(key);
    if (m_sizes.erase(key) > 0)
        m_store->enqueue({BoxStore::Op::Remove, m_name, key, {}});
}
