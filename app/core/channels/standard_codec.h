#pragma once
// The standard message codec of platform channels, byte for byte, and the method codec built on it.
// The native side of the terminals speaks exactly this format, so nothing here may drift: little-endian
// numbers, sizes as 1 byte below 254, 254 + uint16 or 255 + uint32, and padding of the typed number
// lists and doubles counted from the first byte of the whole message.
//
// Values are QVariants: invalid / nullptr -> null, bool, integers (int32 when they fit, else int64),
// double, QString, QByteArray (uint8 list), QList<qint32>, QList<qint64>, QList<double> (typed lists),
// QVariantList / QStringList (list) and QVariantMap / QVariantHash (map). Callers that hold JSON use the
// conversion helpers at the bottom.

#include "core/channels/channel_errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QVariant>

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

// Nesting deeper than this is refused on decoding: a hostile message of nested one-byte lists must not
// exhaust the stack.
inline constexpr int kMaxDepth = 512;

} // namespace codec

class StandardMessageCodec
{
public:
    // Throws CodecError when a value (or a nested one) has no encoding.
    static QByteArray encode(const QVariant& value);
    // Throws CodecError on malformed bytes: an empty message, a truncated value, an unknown type byte,
    // a size past the end, text that is not UTF-8, or bytes left over after the value.
    static QVariant decode(const QByteArray& bytes);

    // Appends one value at the end of `out`; padding is counted from out's first byte.
    static void writeValue(QByteArray& out, const QVariant& value);
    static void writeSize(QByteArray& out, quint32 size);
};

// Reads values one after the other, every read bounds-checked.
class CodecReader
{
public:
    explicit CodecReader(const QByteArray& bytes) : m_bytes(bytes) {}
    QVariant readValue();
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    qsizetype position() const { return m_pos; }
    quint8 readByte();

private:
    QVariant readValueOfType(quint8 type, int depth);
    QVariant readValue(int depth);
    quint32 readSize();
    QString readText(quint32 size);
    QString readKey(quint32 size);
    void align(int alignment);
    const char* take(qsizetype count);
    template <typename T>
    T readNumber();

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
    QHash<QByteArrayView, QString> m_keys; // map keys met so far, viewed in m_bytes
};

struct MethodCall
{
    QString method;
    QVariant arguments;

    // The arguments as JSON (maps become objects, byte arrays lists of numbers).
    QJsonValue jsonArguments() const;
};

class StandardMethodCodec
{
public:
    // The method name then the arguments.
    static QByteArray encodeMethodCall(const MethodCall& call);
    // Throws CodecError when the name is not a text or bytes are left over.
    static MethodCall decodeMethodCall(const QByteArray& bytes);

    // Byte 0 then the value.
    static QByteArray encodeSuccessEnvelope(const QVariant& result);
    // Byte 1, the code, the message (text or null) and the details.
    static QByteArray encodeErrorEnvelope(const QString& code, const QString& message = QString(),
                                          const QVariant& details = QVariant());
    // The result of a success envelope; throws PlatformError for an error envelope and CodecError for
    // anything else.
    static QVariant decodeEnvelope(const QByteArray& bytes);
};

// JSON <-> codec values. Whole numbers become integers (so they travel as int32 / int64), other numbers
// doubles; byte arrays and typed lists become JSON lists of numbers.
QVariant jsonToVariant(const QJsonValue& value);
QJsonValue variantToJson(const QVariant& value);
