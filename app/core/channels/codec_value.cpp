#include "core/channels/codec_value.h"

#include "core/channels/standard_codec.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QUtf8StringView>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>

// --- reading -----------------------------------------------------------------------------------------

namespace codec {

Reader::Reader(const QByteArray& bytes) : m_table(std::make_shared<CodecValue::Table>())
{
    // Offsets are kept in 32 bits; the codec's own sizes stop at 4 GiB anyway.
    if (bytes.size() > qsizetype(std::numeric_limits<quint32>::max()))
        throw CodecError(QStringLiteral("message too large to decode"));
    m_table->bytes = bytes;
    m_data = m_table->bytes.constData();
    m_size = bytes.size();
    // About one value per six bytes in documents of short texts and numbers: one allocation for most
    // messages. Capped, so that a message carrying a large file reserves nothing for its bytes.
    m_table->nodes.reserve(std::size_t(std::min<qsizetype>(m_size / 6 + 4, 4096)));
}

CodecValue Reader::readValue()
{
    if (atEnd())
        throw CodecError(m_pos == 0 ? QStringLiteral("expected a value, got nothing")
                                    : QStringLiteral("message truncated at byte %1").arg(m_pos));
    const auto index = quint32(m_table->nodes.size());
    read(0);
    return CodecValue(m_table, index);
}

quint8 Reader::readByte() { return quint8(*take(1)); }

const char* Reader::take(qsizetype count)
{
    if (count < 0 || count > m_size - m_pos)
        throw CodecError(QStringLiteral("message truncated at byte %1").arg(m_pos));
    const char* at = m_data + m_pos;
    m_pos += count;
    return at;
}

// Padding is counted from the message's first byte, as the native writer lays it out.
void Reader::align(int alignment)
{
    const qsizetype mod = m_pos % alignment;
    if (mod != 0)
        take(alignment - mod);
}

quint32 Reader::readSize()
{
    const quint8 first = readByte();
    if (first < 254)
        return first;
    if (first == 254)
        return qFromLittleEndian<quint16>(take(2));
    return qFromLittleEndian<quint32>(take(4));
}

quint32 Reader::push(quint8 type, qsizetype offset, quint32 count, bool ascii)
{
    auto& nodes = m_table->nodes;
    const auto index = quint32(nodes.size());
    nodes.push_back({type, ascii, quint32(offset), count, index + 1});
    return index;
}

void Reader::read(int depth)
{
    if (depth > kMaxDepth)
        throw CodecError(QStringLiteral("values nested too deeply"));
    if (atEnd())
        throw CodecError(QStringLiteral("message truncated at byte %1").arg(m_pos));
    const quint8 type = readByte();
    switch (type) {
    case Null:
    case True:
    case False:
        push(type, m_pos);
        return;
    case Int32:
        push(type, take(4) - m_data);
        return;
    case Int64:
        push(type, take(8) - m_data);
        return;
    case Float64:
        align(8);
        push(type, take(8) - m_data);
        return;
    case String: {
        const quint32 size = readSize();
        const char* at = take(size);
        quint8 seen = 0;
        for (quint32 i = 0; i < size; ++i)
            seen |= quint8(at[i]);
        const bool ascii = seen < 0x80;
        if (!ascii && !QByteArrayView(at, size).isValidUtf8())
            throw CodecError(QStringLiteral("text is not valid UTF-8"));
        push(type, at - m_data, size, ascii);
        return;
    }
    case Uint8List: {
        const quint32 size = readSize();
        push(type, take(size) - m_data, size);
        return;
    }
    case Int32List:
    case Int64List:
    case Float64List: {
        const quint32 count = readSize();
        const int width = type == Int32List ? 4 : 8;
        align(width);
        push(type, take(qsizetype(count) * width) - m_data, count);
        return;
    }
    case List: {
        const quint32 count = readSize();
        // Every item takes at least its type byte: a count past the end is refused before any work.
        if (qsizetype(count) > m_size - m_pos)
            throw CodecError(QStringLiteral("list of %1 items past the end of the message").arg(count));
        const quint32 index = push(type, m_pos, count);
        for (quint32 i = 0; i < count; ++i)
            read(depth + 1);
        m_table->nodes[index].end = quint32(m_table->nodes.size());
        return;
    }
    case Map: {
        const quint32 count = readSize();
        if (qsizetype(count) * 2 > m_size - m_pos)
            throw CodecError(QStringLiteral("map of %1 entries past the end of the message").arg(count));
        const quint32 index = push(type, m_pos, count);
        for (quint32 i = 0; i < count; ++i) {
            if (atEnd())
                throw CodecError(QStringLiteral("message truncated at byte %1").arg(m_pos));
            // Maps of the app's messages are keyed by texts; integer keys are kept under their digits and
            // a null key (the X ticket's payments without a provider) under "null".
            const quint8 keyType = quint8(m_data[m_pos]);
            if (keyType != String && keyType != Int32 && keyType != Int64 && keyType != Null)
                throw CodecError(QStringLiteral("map key of type %1 is not supported").arg(keyType));
            read(depth + 1);
            read(depth + 1);
        }
        m_table->nodes[index].end = quint32(m_table->nodes.size());
        return;
    }
    default:
        throw CodecError(QStringLiteral("unknown type byte %1 at byte %2").arg(type).arg(m_pos - 1));
    }
}

} // namespace codec

// --- access ------------------------------------------------------------------------------------------

namespace {

using codec::Node;

template <typename T>
T numberAt(const char* at)
{
    return qFromLittleEndian<T>(at);
}

double doubleAt(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString textAt(const char* at, const Node& node)
{
    return node.ascii ? QString::fromLatin1(at, node.count) : QString::fromUtf8(at, node.count);
}

// The key of a map entry as a text: integer keys by their digits.
QString keyText(const char* at, const Node& node)
{
    switch (node.type) {
    case codec::Int32:
        return QString::number(numberAt<qint32>(at));
    case codec::Int64:
        return QString::number(numberAt<qint64>(at));
    case codec::Null:
        return QStringLiteral("null");
    default:
        return textAt(at, node);
    }
}

template <typename T>
QList<T> typedList(const char* at, quint32 count)
{
    QList<T> list(count);
    for (quint32 i = 0; i < count; ++i) {
        if constexpr (std::is_same_v<T, double>)
            list[i] = doubleAt(at + qsizetype(i) * 8);
        else
            list[i] = numberAt<T>(at + qsizetype(i) * qsizetype(sizeof(T)));
    }
    return list;
}

} // namespace

qsizetype CodecValue::size() const
{
    switch (type()) {
    case codec::String:
    case codec::Uint8List:
    case codec::Int32List:
    case codec::Int64List:
    case codec::Float64List:
    case codec::List:
    case codec::Map:
        return node().count;
    default:
        return 0;
    }
}

CodecValue CodecValue::at(qsizetype index) const
{
    if (type() != codec::List || index < 0 || index >= qsizetype(node().count))
        return {};
    const auto& nodes = m_table->nodes;
    quint32 item = m_index + 1;
    for (qsizetype i = 0; i < index; ++i)
        item = nodes[item].end;
    return child(item);
}

CodecValue CodecValue::value(QStringView key) const
{
    if (type() != codec::Map)
        return {};
    const auto& nodes = m_table->nodes;
    const char* bytes = m_table->bytes.constData();
    std::optional<quint32> found;
    quint32 entry = m_index + 1;
    for (quint32 i = 0; i < node().count; ++i) {
        const Node& k = nodes[entry];
        const bool match = k.type == codec::String
                               ? QAnyStringView::equal(QUtf8StringView(bytes + k.offset, k.count), key)
                               : keyText(bytes + k.offset, k) == key;
        if (match)
            found = k.end;
        entry = nodes[k.end].end;
    }
    return found ? child(*found) : CodecValue();
}

qint64 CodecValue::toInteger() const
{
    switch (type()) {
    case codec::Int32:
        return numberAt<qint32>(payload());
    case codec::Int64:
        return numberAt<qint64>(payload());
    default:
        return 0;
    }
}

double CodecValue::toDouble() const { return type() == codec::Float64 ? doubleAt(payload()) : double(toInteger()); }

QString CodecValue::toString() const { return type() == codec::String ? textAt(payload(), node()) : QString(); }

namespace {

// Builds the Qt values of a whole table. A document repeats the same few keys on every line: each
// distinct key is made once and shared by every map that holds it.
class VariantBuilder
{
public:
    VariantBuilder(const QByteArray& bytes, const std::vector<Node>& nodes) : m_bytes(bytes.constData()), m_nodes(nodes)
    {}

    QVariant build(quint32 index)
    {
        const Node& node = m_nodes[index];
        const char* at = m_bytes + node.offset;
        switch (node.type) {
        case codec::True:
            return true;
        case codec::False:
            return false;
        case codec::Int32:
            return numberAt<qint32>(at);
        case codec::Int64:
            return qlonglong(numberAt<qint64>(at));
        case codec::Float64:
            return doubleAt(at);
        case codec::String:
            return textAt(at, node);
        case codec::Uint8List:
            return QByteArray(at, node.count);
        case codec::Int32List:
            return QVariant::fromValue(typedList<qint32>(at, node.count));
        case codec::Int64List:
            return QVariant::fromValue(typedList<qint64>(at, node.count));
        case codec::Float64List:
            return QVariant::fromValue(typedList<double>(at, node.count));
        case codec::List: {
            QVariantList list;
            list.reserve(node.count);
            for (quint32 item = index + 1; item < node.end; item = m_nodes[item].end)
                list.append(build(item));
            return list;
        }
        case codec::Map: {
            // A std::map so that every value is moved in; keys written by a sorted map arrive in order
            // and the end hint makes each insert constant time. A repeated key keeps its last value.
            std::map<QString, QVariant> map;
            for (quint32 entry = index + 1; entry < node.end;) {
                const quint32 value = m_nodes[entry].end;
                map.insert_or_assign(map.cend(), key(entry), build(value));
                entry = m_nodes[value].end;
            }
            return QVariantMap(std::move(map));
        }
        default:
            return QVariant();
        }
    }

private:
    QString key(quint32 index)
    {
        const Node& node = m_nodes[index];
        const char* at = m_bytes + node.offset;
        if (node.type != codec::String)
            return keyText(at, node);
        const std::string_view bytes(at, node.count);
        const auto known = m_keys.find(bytes);
        if (known != m_keys.end())
            return known->second;
        return m_keys.emplace(bytes, textAt(at, node)).first->second;
    }

    const char* m_bytes;
    const std::vector<Node>& m_nodes;
    // Hashed with the standard library's hash: Qt 6.4's hashing of byte views was the slowest step here.
    std::unordered_map<std::string_view, QString> m_keys;
};

// Containers become JSON containers; every other value takes the conversion of its Qt value.
QJsonValue buildJson(const QByteArray& message, const std::vector<Node>& nodes, quint32 index)
{
    const Node& node = nodes[index];
    switch (node.type) {
    case codec::List: {
        QJsonArray array;
        for (quint32 item = index + 1; item < node.end; item = nodes[item].end)
            array.append(buildJson(message, nodes, item));
        return array;
    }
    case codec::Map: {
        QJsonObject object;
        for (quint32 entry = index + 1; entry < node.end;) {
            const quint32 value = nodes[entry].end;
            object.insert(keyText(message.constData() + nodes[entry].offset, nodes[entry]),
                          buildJson(message, nodes, value));
            entry = nodes[value].end;
        }
        return object;
    }
    default:
        return variantToJson(VariantBuilder(message, nodes).build(index));
    }
}

} // namespace

QVariant CodecValue::toVariant() const
{
    if (!m_table)
        return QVariant();
    return VariantBuilder(m_table->bytes, m_table->nodes).build(m_index);
}

QJsonValue CodecValue::toJson() const
{
    if (!m_table)
        return QJsonValue::Null;
    return buildJson(m_table->bytes, m_table->nodes, m_index);
}
