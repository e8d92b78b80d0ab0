#pragma once
// Values read from messages of the standard codec.
//
// Reading checks the whole message at once (type bytes, sizes, padding, UTF-8, nesting) and records one
// small entry per value in a table that shares the message's bytes: a message of any size costs two
// allocations. Texts, lists and maps become Qt values only when a caller asks for them, so a handler
// that reads two fields of a large document never builds the rest.

#include "core/channels/channel_errors.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <memory>
#include <vector>

namespace codec {

enum Type : quint8 {
    Null = 0,
    True = 1,
    False = 2,
    Int32 = 3,
    Int64 = 4,
    Float64 = 6,
    String = 7,
    Uint8List = 8,
    Int32List = 9,
    Int64List = 10,
    Float64List = 11,
    List = 12,
    Map = 13,
};

// Nesting deeper than this is refused on reading: a hostile message of nested one-byte lists must not
// exhaust the stack.
inline constexpr int kMaxDepth = 512;

class Reader;

// One entry of a read message's table. Containers are followed by their items (a map by key, value, key, ...),
// each with its own items, in reading order; `end` is the entry after the last of them.
struct Node
{
    quint8 type;
    bool ascii;     // a text of 7-bit characters only
    quint32 offset; // where the payload starts in the message: number, text, typed items
    quint32 count;  // bytes of a text or byte list, items of a list, entries of a map
    quint32 end;
};

} // namespace codec

class CodecValue
{
public:
    CodecValue() = default; // null

    codec::Type type() const { return m_table ? codec::Type(node().type) : codec::Null; }
    bool isNull() const { return type() == codec::Null; }
    // Items of a list or typed list, entries of a map, bytes of a byte list or of a text (UTF-8); else 0.
    qsizetype size() const;

    // The item at `index` of a list; null when out of range or not a list.
    CodecValue at(qsizetype index) const;
    // The value under the text key `key` of a map (the last one when a key repeats); null when absent.
    CodecValue value(QStringView key) const;

    bool toBool() const { return type() == codec::True; }
    // An int32 or int64; 0 otherwise.
    qint64 toInteger() const;
    // A float64 or an integer; 0 otherwise.
    double toDouble() const;
    // A text; a null text otherwise.
    QString toString() const;

    // An invalid QVariant for null; bool, int (int32), qlonglong (int64), double, QString, QByteArray
    // (byte list), QList<qint32> / QList<qint64> / QList<double> (typed lists), QVariantList, and
    // QVariantMap (integer keys by their digits).
    QVariant toVariant() const;
    // Maps become objects, byte and typed lists lists of numbers, integers stay integers.
    QJsonValue toJson() const;

private:
    friend class codec::Reader;

    struct Table
    {
        QByteArray bytes;
        std::vector<codec::Node> nodes;
    };
    CodecValue(std::shared_ptr<const Table> table, quint32 index) : m_table(std::move(table)), m_index(index) {}

    const codec::Node& node() const { return m_table->nodes[m_index]; }
    const char* payload() const { return m_table->bytes.constData() + node().offset; }
    CodecValue child(quint32 index) const { return CodecValue(m_table, index); }

    std::shared_ptr<const Table> m_table;
    quint32 m_index = 0;
};

namespace codec {

// Reads the values of one message one after the other, every read bounds-checked. Throws CodecError on
// an empty message, a truncated value, an unknown type byte, a size past the end, misplaced padding,
// text that is not UTF-8, a map key that is neither a text nor an integer, or nesting past kMaxDepth.
class Reader
{
public:
    explicit Reader(const QByteArray& bytes);

    CodecValue readValue();
    quint8 readByte();
    bool atEnd() const { return m_pos >= m_size; }
    qsizetype position() const { return m_pos; }

private:
    void read(int depth);
    quint32 readSize();
    const char* take(qsizetype count);
    void align(int alignment);
    quint32 push(quint8 type, qsizetype offset, quint32 count = 0, bool ascii = false);

    std::shared_ptr<CodecValue::Table> m_table;
    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

} // namespace codec
