#include "core/store/box.h"

#include "core/store/box_store.h"

#include <QCborStreamWriter>
#include <QCborValue>
#include <QIODevice>
#include <QJsonArray>

#include <algorithm>
#include <bit>
#include <cstring>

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

// Handed out to every box state: boxes made again (a store opened anew) never meet an older number.
quint64 g_lastRevision = 0;

// A CBOR head: major type `major` with the argument `count`, in its shortest form (as Qt writes it).
void appendHead(QByteArray& out, quint8 major, quint64 count)
{
    const char type = char(major << 5);
    if (count < 24) {
        out.append(char(type | char(count)));
        return;
    }
    // 1, 2, 4 or 8 bytes follow (additional information 24 to 27), big-endian.
    int bytes = 1;
    char size = 24;
    while (bytes < 8 && count >> (8 * bytes) != 0) {
        bytes *= 2;
        ++size;
    }
    out.append(char(type | size));
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((count >> (8 * i)) & 0xff));
}

// Where encodeBoxValue's writer puts its bytes. QCborValue::toCbor writes through a QBuffer, which
// resizes its byte array on each of the writer's small writes (a head, a key, a number: a 500-line
// order makes some 90,000); this device copies each into room made ahead, doubled when it runs out.
class EncodedBytes final : public QIODevice
{
public:
    EncodedBytes() { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }

    // The bytes written. Room left over beyond an eighth is given back (one copy), since a value's
    // bytes may be kept as long as its box holds it.
    QByteArray take()
    {
        if (m_room - m_size > m_size / 8)
            return QByteArray(m_bytes.constData(), m_size);
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_size + size > m_room) {
            m_room = std::max<qsizetype>(2 * m_room, m_size + qsizetype(size) + 256);
            m_bytes.reserve(m_room); // just that room: resize alone would round it up
            m_bytes.resize(m_room);
            m_data = m_bytes.data();
        }
        std::memcpy(m_data + m_size, data, size_t(size));
        m_size += qsizetype(size);
        return size;
    }

private:
    QByteArray m_bytes;
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_room = 0;
};

} // namespace

QByteArray encodeBoxValue(const QJsonValue& value)
{
    EncodedBytes bytes;
    {
        QCborStreamWriter writer(&bytes);
        QCborValue::fromJsonValue(value).toCbor(writer);
    }
    return bytes.take();
}

QByteArray encodeBoxMap(const QJsonObject& map, QStringView member, const QByteArray& memberBytes)
{
    const auto kept = map.constFind(member);
    if (kept == map.constEnd())
        return encodeBoxValue(map);
    // A map from JSON is written with its length first, then each key (a text) and its value, in the
    // map's order: the same bytes as the whole map encoded at once.
    QByteArray out;
    out.reserve(memberBytes.size() + 64 * map.size());
    appendHead(out, 5, quint64(map.size()));
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        out.append(QCborValue(it.key()).toCbor());
        if (it == kept)
            out.append(memberBytes);
        else
            out.append(encodeBoxValue(it.value()));
    }
    return out;
}

bool storedAlike(const QJsonValue& a, const QJsonValue& b)
{
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Double: {
        const QCborValue x = QCborValue::fromJsonValue(a);
        const QCborValue y = QCborValue::fromJsonValue(b);
        if (x.type() != y.type())
            return false;
        if (x.isInteger())
            return x.toInteger() == y.toInteger();
        return std::bit_cast<quint64>(x.toDouble()) == std::bit_cast<quint64>(y.toDouble());
    }
    case QJsonValue::Array: {
        const QJsonArray x = a.toArray();
        const QJsonArray y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!storedAlike(x.at(i), y.at(i)))
                return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject x = a.toObject();
        const QJsonObject y = b.toObject();
        if (x.size() != y.size())
            return false;
        for (auto i = x.constBegin(), j = y.constBegin(); i != x.constEnd(); ++i, ++j)
            if (i.key() != j.key() || !storedAlike(i.value(), j.value()))
                return false;
        return true;
    }
    default:
        return a == b;
    }
}

bool BoxKeyLess::operator()(const QString& a, const QString& b) const
{
    const bool na = isWholeNumber(a), nb = isWholeNumber(b);
    if (na != nb)
        return na;
    if (na)
        return a.toLongLong() < b.toLongLong();
    return a < b;
}

Box::Box(BoxStore* store, QString name)
    : QObject(store), m_store(store), m_name(std::move(name)), m_revision(++g_lastRevision)
{}

QJsonValue Box::get(const QString& key, const QJsonValue& fallback) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? fallback : it->second;
}

void Box::put(const QString& key, const QJsonValue& value)
{
    putEncoded(key, value, m_memoryOnly.contains(key) ? QByteArray() : encodeBoxValue(value));
}

void Box::putEncoded(const QString& key, const QJsonValue& value, QByteArray bytes)
{
    m_values[key] = value;
    m_revision = ++g_lastRevision;
    if (isWholeNumber(key))
        m_nextAutoKey = std::max(m_nextAutoKey, key.toLongLong() + 1);
    if (!m_memoryOnly.contains(key)) {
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
    if (any) {
        m_revision = ++g_lastRevision;
        Q_EMIT changed();
    }
}

void Box::clear()
{
    m_values.clear();
    m_sizes.clear();
    m_revision = ++g_lastRevision;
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
