#include "core/channels/standard_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

template <typename T>
void appendNumber(QByteArray& out, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    out.append(raw, sizeof(T));
}

void appendDouble(QByteArray& out, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendNumber(out, bits);
}

// Padding is counted from the message's first byte, as the native reader expects.
void alignTo(QByteArray& out, int alignment)
{
    const qsizetype mod = out.size() % alignment;
    if (mod != 0)
        out.append(alignment - mod, '\0');
}

void writeInteger(QByteArray& out, qint64 value)
{
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
        out.append(char(codec::Int32));
        appendNumber(out, qint32(value));
    } else {
        out.append(char(codec::Int64));
        appendNumber(out, value);
    }
}

void writeBytes(QByteArray& out, quint8 type, const QByteArray& bytes)
{
    out.append(char(type));
    StandardMessageCodec::writeSize(out, quint32(bytes.size()));
    out.append(bytes);
}

template <typename T>
void writeTypedList(QByteArray& out, quint8 type, const QList<T>& list, int alignment)
{
    out.append(char(type));
    StandardMessageCodec::writeSize(out, quint32(list.size()));
    alignTo(out, alignment);
    for (const T& item : list) {
        if constexpr (std::is_same_v<T, double>)
            appendDouble(out, item);
        else
            appendNumber(out, item);
    }
}

void checkSize(qsizetype size)
{
    if (size > qsizetype(std::numeric_limits<quint32>::max()))
        throw CodecError(QStringLiteral("value too large to encode"));
}

// Texts are mostly ASCII keys and names: those are copied byte for byte without building a UTF-8
// copy first (the conversion's allocation dominated the encoding of a printed order).
void writeString(QByteArray& out, QStringView text)
{
    const qsizetype size = text.size();
    const char16_t* chars = text.utf16();
    if (size < 254) {
        // One pass: copy as bytes while checking that every character is ASCII.
        const qsizetype at = out.size();
        out.resize(at + 2 + size);
        char* dst = out.data() + at;
        dst[0] = char(codec::String);
        dst[1] = char(size);
        char16_t seen = 0;
        for (qsizetype i = 0; i < size; ++i) {
            seen |= chars[i];
            dst[2 + i] = char(chars[i]);
        }
        if (seen < 0x80)
            return;
        out.resize(at);
    }
    const QByteArray utf8 = text.toUtf8();
    checkSize(utf8.size());
    writeBytes(out, codec::String, utf8);
}

// A list of values, each written by `write`.
template <typename List, typename Write>
void writeList(QByteArray& out, const List& list, Write write)
{
    checkSize(list.size());
    out.append(char(codec::List));
    StandardMessageCodec::writeSize(out, quint32(list.size()));
    for (const auto& item : list)
        write(item);
}

template <typename T>
const T& held(const QVariant& value)
{
    return *static_cast<const T*>(value.constData());
}

} // namespace

void StandardMessageCodec::writeSize(QByteArray& out, quint32 size)
{
    if (size < 254) {
        out.append(char(size));
    } else if (size <= 0xffff) {
        out.append(char(254));
        appendNumber(out, quint16(size));
    } else {
        out.append(char(255));
        appendNumber(out, size);
    }
}

void StandardMessageCodec::writeValue(QByteArray& out, const QVariant& value)
{
    const int type = value.typeId();
    if (!value.isValid() || type == QMetaType::Nullptr) {
        out.append(char(codec::Null));
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        out.append(char(value.toBool() ? codec::True : codec::False));
        return;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        writeInteger(out, value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            throw CodecError(QStringLiteral("unsigned integer beyond int64"));
        writeInteger(out, qint64(u));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        out.append(char(codec::Float64));
        alignTo(out, 8);
        appendDouble(out, value.toDouble());
        return;
    case QMetaType::QString:
        writeString(out, held<QString>(value));
        return;
    case QMetaType::QChar: {
        const QChar ch = held<QChar>(value);
        writeString(out, QStringView(&ch, 1));
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        checkSize(bytes.size());
        writeBytes(out, codec::Uint8List, bytes);
        return;
    }
    case QMetaType::QVariantList:
        writeList(out, held<QVariantList>(value), [&out](const QVariant& item) { writeValue(out, item); });
        return;
    case QMetaType::QStringList:
        writeList(out, held<QStringList>(value), [&out](const QString& item) { writeString(out, item); });
        return;
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(value);
        checkSize(map.size());
        out.append(char(codec::Map));
        writeSize(out, quint32(map.size()));
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            writeString(out, it.key());
            writeValue(out, it.value());
        }
        return;
    }
    case QMetaType::QVariantHash: {
        // A hash has no order of its own; sorting the keys keeps the bytes reproducible.
        const QVariantHash hash = value.toHash();
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        checkSize(keys.size());
        out.append(char(codec::Map));
        writeSize(out, quint32(keys.size()));
        for (const QString& key : keys) {
            writeString(out, key);
            writeValue(out, hash.value(key));
        }
        return;
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument: {
        QJsonValue json;
        if (type == QMetaType::QJsonValue)
            json = value.value<QJsonValue>();
        else if (type == QMetaType::QJsonObject)
            json = value.value<QJsonObject>();
        else if (type == QMetaType::QJsonArray)
            json = value.value<QJsonArray>();
        else {
            const auto doc = value.value<QJsonDocument>();
            json = doc.isArray() ? QJsonValue(doc.array()) : doc.isObject() ? QJsonValue(doc.object()) : QJsonValue();
        }
        writeValue(out, jsonToVariant(json));
        return;
    }
    default:
        break;
    }
    if (type == qMetaTypeId<QList<qint32>>()) {
        const auto list = value.value<QList<qint32>>();
        checkSize(list.size());
        writeTypedList(out, codec::Int32List, list, 4);
        return;
    }
    if (type == qMetaTypeId<QList<qint64>>()) {
        const auto list = value.value<QList<qint64>>();
        checkSize(list.size());
        writeTypedList(out, codec::Int64List, list, 8);
        return;
    }
    if (type == qMetaTypeId<QList<double>>()) {
        const auto list = value.value<QList<double>>();
        checkSize(list.size());
        writeTypedList(out, codec::Float64List, list, 8);
        return;
    }
    throw CodecError(QStringLiteral("no encoding for a value of type %1").arg(QString::fromLatin1(value.typeName())));
}

QByteArray StandardMessageCodec::encode(const QVariant& value)
{
    QByteArray out;
    out.reserve(256);
    writeValue(out, value);
    return out;
}

QVariant StandardMessageCodec::decode(const QByteArray& bytes)
{
    CodecReader reader(bytes);
    QVariant value = reader.readValue();
    if (!reader.atEnd())
        throw CodecError(QStringLiteral("message corrupted: %1 bytes after the value").arg(bytes.size() - reader.position()));
    return value;
}

// --- reader ------------------------------------------------------------------------------------------

const char* CodecReader::take(qsizetype count)
{
    if (count < 0 || count > m_bytes.size() - m_pos)
        throw CodecError(QStringLiteral("message truncated at byte %1").arg(m_pos));
    const char* at = m_bytes.constData() + m_pos;
    m_pos += count;
    return at;
}

quint8 CodecReader::readByte() { return quint8(*take(1)); }

QString CodecReader::readKey(quint32 size)
{
    // A document repeats the same few keys on every line: each distinct key is decoded once and
    // shared by every map that holds it.
    const QByteArrayView bytes(m_bytes.constData() + m_pos, std::min<qsizetype>(size, m_bytes.size() - m_pos));
    const auto known = m_keys.constFind(bytes);
    if (known != m_keys.constEnd() && bytes.size() == qsizetype(size)) {
        m_pos += size;
        return *known;
    }
    QString key = readText(size);
    m_keys.insert(bytes, key);
    return key;
}

QString CodecReader::readText(quint32 size)
{
    const char* at = take(size);
    bool ascii = true;
    for (quint32 i = 0; i < size && ascii; ++i)
        ascii = quint8(at[i]) < 0x80;
    if (ascii)
        return QString::fromLatin1(at, size);
    const QByteArrayView utf8(at, size);
    if (!utf8.isValidUtf8())
        throw CodecError(QStringLiteral("text is not valid UTF-8"));
    return QString::fromUtf8(utf8);
}

template <typename T>
T CodecReader::readNumber()
{
    return qFromLittleEndian<T>(take(sizeof(T)));
}

void CodecReader::align(int alignment)
{
    const qsizetype mod = m_pos % alignment;
    if (mod != 0)
        take(alignment - mod);
}

quint32 CodecReader::readSize()
{
    const quint8 first = readByte();
    if (first < 254)
        return first;
    if (first == 254)
        return readNumber<quint16>();
    return readNumber<quint32>();
}

QVariant CodecReader::readValue() { return readValue(0); }

QVariant CodecReader::readValue(int depth)
{
    if (depth > codec::kMaxDepth)
        throw CodecError(QStringLiteral("values nested too deeply"));
    if (atEnd())
        throw CodecError(m_pos == 0 ? QStringLiteral("expected a value, got nothing")
                                    : QStringLiteral("message truncated at byte %1").arg(m_pos));
    return readValueOfType(readByte(), depth);
}

QVariant CodecReader::readValueOfType(quint8 type, int depth)
{
    switch (type) {
    case codec::Null:
        return QVariant();
    case codec::True:
        return true;
    case codec::False:
        return false;
    case codec::Int32:
        return int(readNumber<qint32>());
    case codec::Int64:
        return qlonglong(readNumber<qint64>());
    case codec::Float64: {
        align(8);
        const quint64 bits = readNumber<quint64>();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    case codec::String: {
        const quint32 size = readSize();
        return readText(size);
    }
    case codec::Uint8List: {
        const quint32 size = readSize();
        const char* at = take(size);
        return QByteArray(at, size);
    }
    case codec::Int32List: {
        const quint32 count = readSize();
        align(4);
        const char* at = take(qsizetype(count) * 4);
        QList<qint32> list(count);
        for (quint32 i = 0; i < count; ++i)
            list[i] = qFromLittleEndian<qint32>(at + qsizetype(i) * 4);
        return QVariant::fromValue(list);
    }
    case codec::Int64List: {
        const quint32 count = readSize();
        align(8);
        const char* at = take(qsizetype(count) * 8);
        QList<qint64> list(count);
        for (quint32 i = 0; i < count; ++i)
            list[i] = qFromLittleEndian<qint64>(at + qsizetype(i) * 8);
        return QVariant::fromValue(list);
    }
    case codec::Float64List: {
        const quint32 count = readSize();
        align(8);
        const char* at = take(qsizetype(count) * 8);
        QList<double> list(count);
        for (quint32 i = 0; i < count; ++i) {
            const quint64 bits = qFromLittleEndian<quint64>(at + qsizetype(i) * 8);
            std::memcpy(&list[i], &bits, sizeof(double));
        }
        return QVariant::fromValue(list);
    }
    case codec::List: {
        const quint32 count = readSize();
        // Every element takes at least its type byte: a count past the end is refused before any
        // allocation.
        if (qsizetype(count) > m_bytes.size() - m_pos)
            throw CodecError(QStringLiteral("list of %1 items past the end of the message").arg(count));
        QVariantList list;
        list.reserve(count);
        for (quint32 i = 0; i < count; ++i)
            list.append(readValue(depth + 1));
        return list;
    }
    case codec::Map: {
        const quint32 count = readSize();
        if (qsizetype(count) * 2 > m_bytes.size() - m_pos)
            throw CodecError(QStringLiteral("map of %1 entries past the end of the message").arg(count));
        QVariantMap map;
        for (quint32 i = 0; i < count; ++i) {
            QString name;
            if (atEnd())
                throw CodecError(QStringLiteral("message truncated at byte %1").arg(m_pos));
            const quint8 keyType = readByte();
            if (keyType == codec::String) {
                name = readKey(readSize());
            } else {
                const QVariant key = readValueOfType(keyType, depth + 1);
                switch (key.typeId()) {
                // Integer keys are kept under their digits; other keys cannot live in a map of texts.
                case QMetaType::Int:
                case QMetaType::LongLong:
                    name = QString::number(key.toLongLong());
                    break;
                default:
                    throw CodecError(QStringLiteral("map key of type %1 is not supported").arg(QString::fromLatin1(key.typeName())));
                }
            }
            // Keys written by a sorted map arrive in order: the end hint makes each insert constant time.
            map.insert(map.cend(), name, readValue(depth + 1));
        }
        return map;
    }
    default:
        throw CodecError(QStringLiteral("unknown type byte %1 at byte %2").arg(type).arg(m_pos - 1));
    }
}

// --- method codec ------------------------------------------------------------------------------------

QByteArray StandardMethodCodec::encodeMethodCall(const MethodCall& call)
{
    QByteArray out;
    out.reserve(1024);
    StandardMessageCodec::writeValue(out, call.method);
    StandardMessageCodec::writeValue(out, call.arguments);
    return out;
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray& bytes)
{
    CodecReader reader(bytes);
    const QVariant method = reader.readValue();
    if (method.typeId() != QMetaType::QString)
        throw CodecError(QStringLiteral("invalid method call: the name is not a text"));
    MethodCall call{method.toString(), reader.readValue()};
    if (!reader.atEnd())
        throw CodecError(QStringLiteral("invalid method call: bytes after the arguments"));
    return call;
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant& result)
{
    QByteArray out;
    out.append(char(0));
    StandardMessageCodec::writeValue(out, result);
    return out;
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString& code, const QString& message, const QVariant& details)
{
    QByteArray out;
    out.append(char(1));
    StandardMessageCodec::writeValue(out, code);
    StandardMessageCodec::writeValue(out, message.isNull() ? QVariant() : QVariant(message));
    StandardMessageCodec::writeValue(out, details);
    return out;
}

QVariant StandardMethodCodec::decodeEnvelope(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw CodecError(QStringLiteral("expected an envelope, got nothing"));
    CodecReader reader(bytes);
    const quint8 kind = reader.readByte();
    if (kind == 0) {
        QVariant result = reader.readValue();
        if (!reader.atEnd())
            throw CodecError(QStringLiteral("invalid envelope: bytes after the result"));
        return result;
    }
    if (kind == 1) {
        const QVariant code = reader.readValue();
        const QVariant message = reader.readValue();
        const QVariant details = reader.readValue();
        const bool messageOk = !message.isValid() || message.typeId() == QMetaType::QString;
        if (code.typeId() != QMetaType::QString || !messageOk)
            throw CodecError(QStringLiteral("invalid error envelope"));
        // Newer native sides append a stack trace (text or null) after the details.
        if (!reader.atEnd()) {
            const QVariant trace = reader.readValue();
            if ((trace.isValid() && trace.typeId() != QMetaType::QString) || !reader.atEnd())
                throw CodecError(QStringLiteral("invalid error envelope"));
        }
        throw PlatformError(code.toString(), message.isValid() ? message.toString() : QString(), details);
    }
    throw CodecError(QStringLiteral("invalid envelope byte %1").arg(kind));
}

// --- JSON conversion ---------------------------------------------------------------------------------

QVariant jsonToVariant(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double: {
        // QJsonValue keeps whole numbers as integers when they were written or parsed as such.
        const QVariant number = value.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return number.toLongLong();
        return value.toDouble();
    }
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QVariantList list;
        list.reserve(array.size());
        for (const QJsonValue& item : array)
            list.append(jsonToVariant(item));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QVariantMap map;
        for (auto it = object.begin(); it != object.end(); ++it)
            map.insert(it.key(), jsonToVariant(it.value()));
        return map;
    }
    }
    return QVariant();
}

namespace {
template <typename T>
QJsonArray numbersToJson(const QList<T>& list)
{
    QJsonArray array;
    for (const T& item : list)
        array.append(QJsonValue(item));
    return array;
}
} // namespace

QJsonValue variantToJson(const QVariant& value)
{
    const int type = value.typeId();
    if (!value.isValid() || type == QMetaType::Nullptr)
        return QJsonValue::Null;
    switch (type) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QJsonValue(qint64(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        QJsonArray array;
        for (char c : bytes)
            array.append(int(quint8(c)));
        return array;
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& item : value.toList())
            array.append(variantToJson(item));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        if (type == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                object.insert(it.key(), variantToJson(it.value()));
        } else {
            const QVariantHash hash = value.toHash();
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                object.insert(it.key(), variantToJson(it.value()));
        }
        return object;
    }
    case QMetaType::QJsonValue:
        return value.value<QJsonValue>();
    case QMetaType::QJsonObject:
        return value.value<QJsonObject>();
    case QMetaType::QJsonArray:
        return value.value<QJsonArray>();
    default:
        break;
    }
    if (type == qMetaTypeId<QList<qint32>>())
        return numbersToJson(value.value<QList<qint32>>());
    if (type == qMetaTypeId<QList<qint64>>())
        return numbersToJson(value.value<QList<qint64>>());
    if (type == qMetaTypeId<QList<double>>())
        return numbersToJson(value.value<QList<double>>());
    return QJsonValue::fromVariant(value);
}

QJsonValue MethodCall::jsonArguments() const { return variantToJson(arguments); }
