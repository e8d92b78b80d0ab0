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
const T& held(const QVariant& value)
{
    return *static_cast<const T*>(value.constData());
}

// Lone surrogates become '?', as QString::toUtf8 writes them.
bool startsPair(QStringView text, qsizetype i)
{
    return QChar::isHighSurrogate(text[i].unicode()) && i + 1 < text.size()
           && QChar::isLowSurrogate(text[i + 1].unicode());
}

qsizetype utf8Length(QStringView text)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80 || QChar::isSurrogate(c)) {
            if (startsPair(text, i)) {
                length += 4;
                ++i;
            } else {
                length += 1;
            }
        } else {
            length += c < 0x800 ? 2 : 3;
        }
    }
    return length;
}

void writeUtf8(char* out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xc0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xe0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3f));
            *out++ = char(0x80 | (c & 0x3f));
        } else if (startsPair(text, i)) {
            const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
            *out++ = char(0xf0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3f));
            *out++ = char(0x80 | ((u >> 6) & 0x3f));
            *out++ = char(0x80 | (u & 0x3f));
        } else {
            *out++ = '?';
        }
    }
}

void checkSize(qsizetype size)
{
    if (size > qsizetype(std::numeric_limits<quint32>::max()))
        throw CodecError(QStringLiteral("value too large to encode"));
}

// Writes one message into a buffer that grows by doubling and is cut to length at the end: appending
// to a QByteArray checks sharing and rewrites its terminating zero on every call, which cost more than
// the encoding itself.
class Writer
{
public:
    explicit Writer(qsizetype capacity) : m_buffer(capacity, Qt::Uninitialized), m_data(m_buffer.data()) {}

    QByteArray finish() &&
    {
        m_buffer.truncate(m_size);
        return std::move(m_buffer);
    }

    void byte(quint8 value) { *claim(1) = char(value); }

    void value(const QVariant& value);

private:
    char* claim(qsizetype count)
    {
        if (count > m_buffer.size() - m_size)
            grow(count);
        char* at = m_data + m_size;
        m_size += count;
        return at;
    }

    void grow(qsizetype count)
    {
        m_buffer.resize(std::max(m_buffer.size() * 2, m_size + count));
        m_data = m_buffer.data();
    }

    template <typename T>
    void number(T value)
    {
        qToLittleEndian(value, claim(sizeof(T)));
    }

    void float64(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        number(bits);
    }

    // Padding is counted from the message's first byte, as the native reader expects.
    void align(int alignment)
    {
        const qsizetype mod = m_size % alignment;
        if (mod != 0)
            std::memset(claim(alignment - mod), 0, alignment - mod);
    }

    void size(qsizetype size)
    {
        checkSize(size);
        if (size < 254) {
            byte(quint8(size));
        } else if (size <= 0xffff) {
            byte(254);
            number(quint16(size));
        } else {
            byte(255);
            number(quint32(size));
        }
    }

    void boolean(bool value) { byte(value ? codec::True : codec::False); }

    void real(double value)
    {
        byte(codec::Float64);
        align(8);
        float64(value);
    }

    void integer(qint64 value)
    {
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
            byte(codec::Int32);
            number(qint32(value));
        } else {
            byte(codec::Int64);
            number(value);
        }
    }

    void text(QStringView text)
    {
        // Texts are mostly ASCII keys and names: copied in one pass that also checks they are ASCII.
        const qsizetype start = m_size;
        byte(codec::String);
        size(text.size());
        char* out = claim(text.size());
        char16_t seen = 0;
        for (const QChar ch : text) {
            seen |= ch.unicode();
            *out++ = char(ch.unicode());
        }
        if (seen < 0x80)
            return;
        m_size = start;
        const qsizetype length = utf8Length(text);
        byte(codec::String);
        size(length);
        writeUtf8(claim(length), text);
    }

    void byteList(const QByteArray& bytes)
    {
        byte(codec::Uint8List);
        size(bytes.size());
        std::memcpy(claim(bytes.size()), bytes.constData(), bytes.size());
    }

    template <typename T>
    void typedList(quint8 type, const QList<T>& list)
    {
        byte(type);
        size(list.size());
        align(sizeof(T));
        for (const T& item : list) {
            if constexpr (std::is_same_v<T, double>)
                float64(item);
            else
                number(item);
        }
    }

    template <typename List, typename Write>
    void list(const List& list, Write write)
    {
        byte(codec::List);
        size(list.size());
        for (const auto& item : list)
            (this->*write)(item);
    }

    void json(const QJsonValue& json);

    QByteArray m_buffer;
    char* m_data;
    qsizetype m_size = 0;
};

void Writer::value(const QVariant& value)
{
    const int type = value.typeId();
    if (!value.isValid() || type == QMetaType::Nullptr) {
        byte(codec::Null);
        return;
    }
    if (type == qMetaTypeId<CodecMap>()) {
        const CodecMap& map = held<CodecMap>(value);
        byte(codec::Map);
        size(map.entries.size());
        for (const auto& [key, item] : map.entries) {
            this->value(key);
            this->value(item);
        }
        return;
    }
    switch (type) {
    case QMetaType::Bool:
        boolean(held<bool>(value));
        return;
    case QMetaType::Int:
        integer(held<int>(value));
        return;
    case QMetaType::LongLong:
        integer(held<qlonglong>(value));
        return;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UInt:
    case QMetaType::Long:
        integer(value.toLongLong());
        return;
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            throw CodecError(QStringLiteral("unsigned integer beyond int64"));
        integer(qint64(u));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        real(value.toDouble());
        return;
    case QMetaType::QString:
        text(held<QString>(value));
        return;
    case QMetaType::QChar: {
        const QChar ch = held<QChar>(value);
        text(QStringView(&ch, 1));
        return;
    }
    case QMetaType::QByteArray:
        byteList(held<QByteArray>(value));
        return;
    case QMetaType::QVariantList:
        list(held<QVariantList>(value), &Writer::value);
        return;
    case QMetaType::QStringList:
        list(held<QStringList>(value), &Writer::text);
        return;
    case QMetaType::QVariantMap: {
        const QVariantMap& map = held<QVariantMap>(value);
        byte(codec::Map);
        size(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            text(it.key());
            this->value(it.value());
        }
        return;
    }
    case QMetaType::QVariantHash: {
        // A hash has no order of its own; sorting the keys keeps the bytes reproducible.
        const QVariantHash& hash = held<QVariantHash>(value);
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        byte(codec::Map);
        size(keys.size());
        for (const QString& key : keys) {
            text(key);
            this->value(hash.value(key));
        }
        return;
    }
    case QMetaType::QJsonValue:
        json(held<QJsonValue>(value));
        return;
    case QMetaType::QJsonObject:
        json(held<QJsonObject>(value));
        return;
    case QMetaType::QJsonArray:
        json(held<QJsonArray>(value));
        return;
    case QMetaType::QJsonDocument: {
        const auto& doc = held<QJsonDocument>(value);
        json(doc.isArray() ? QJsonValue(doc.array()) : doc.isObject() ? QJsonValue(doc.object()) : QJsonValue());
        return;
    }
    default:
        break;
    }
    if (type == qMetaTypeId<QList<qint32>>())
        typedList(codec::Int32List, held<QList<qint32>>(value));
    else if (type == qMetaTypeId<QList<qint64>>())
        typedList(codec::Int64List, held<QList<qint64>>(value));
    else if (type == qMetaTypeId<QList<double>>())
        typedList(codec::Float64List, held<QList<double>>(value));
    else
        throw CodecError(
            QStringLiteral("no encoding for a value of type %1").arg(QString::fromLatin1(value.typeName())));
}

// Records are written as they stand, as jsonToVariant would make them: whole numbers as integers.
void Writer::json(const QJsonValue& json)
{
    switch (json.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        byte(codec::Null);
        return;
    case QJsonValue::Bool:
        boolean(json.toBool());
        return;
    case QJsonValue::Double: {
        // QJsonValue keeps whole numbers as integers when they were written or parsed as such.
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            integer(held<qlonglong>(number));
        else
            real(json.toDouble());
        return;
    }
    case QJsonValue::String:
        text(json.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = json.toArray();
        byte(codec::List);
        size(array.size());
        for (const QJsonValue& item : array)
            this->json(item);
        return;
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        byte(codec::Map);
        size(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            text(it.key());
            this->json(it.value());
        }
        return;
    }
    }
}

} // namespace

QByteArray StandardMessageCodec::encode(const QVariant& value)
{
    Writer writer(256);
    writer.value(value);
    return std::move(writer).finish();
}

CodecValue StandardMessageCodec::read(const QByteArray& bytes)
{
    codec::Reader reader(bytes);
    CodecValue value = reader.readValue();
    if (!reader.atEnd())
        throw CodecError(
            QStringLiteral("message corrupted: %1 bytes after the value").arg(bytes.size() - reader.position()));
    return value;
}

// --- method codec ------------------------------------------------------------------------------------

QByteArray StandardMethodCodec::encodeMethodCall(const QString& method, const QVariant& arguments)
{
    Writer writer(1024);
    writer.value(method);
    writer.value(arguments);
    return std::move(writer).finish();
}

MethodCall StandardMethodCodec::decodeMethodCall(const QByteArray& bytes)
{
    codec::Reader reader(bytes);
    const CodecValue method = reader.readValue();
    if (method.type() != codec::String)
        throw CodecError(QStringLiteral("invalid method call: the name is not a text"));
    MethodCall call{method.toString(), reader.readValue()};
    if (!reader.atEnd())
        throw CodecError(QStringLiteral("invalid method call: bytes after the arguments"));
    return call;
}

QByteArray StandardMethodCodec::encodeSuccessEnvelope(const QVariant& result)
{
    Writer writer(256);
    writer.byte(0);
    writer.value(result);
    return std::move(writer).finish();
}

QByteArray StandardMethodCodec::encodeErrorEnvelope(const QString& code, const QString& message,
                                                    const QVariant& details)
{
    Writer writer(256);
    writer.byte(1);
    writer.value(code);
    writer.value(message.isNull() ? QVariant() : QVariant(message));
    writer.value(details);
    return std::move(writer).finish();
}

QVariant StandardMethodCodec::decodeEnvelope(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        throw CodecError(QStringLiteral("expected an envelope, got nothing"));
    codec::Reader reader(bytes);
    const quint8 kind = reader.readByte();
    if (kind == 0) {
        const CodecValue result = reader.readValue();
        if (!reader.atEnd())
            throw CodecError(QStringLiteral("invalid envelope: bytes after the result"));
        return result.toVariant();
    }
    if (kind == 1) {
        const CodecValue code = reader.readValue();
        const CodecValue message = reader.readValue();
        const CodecValue details = reader.readValue();
        const bool messageOk = message.isNull() || message.type() == codec::String;
        if (code.type() != codec::String || !messageOk)
            throw CodecError(QStringLiteral("invalid error envelope"));
        // Newer native sides append a stack trace (text or null) after the details.
        if (!reader.atEnd()) {
            const CodecValue trace = reader.readValue();
            if ((!trace.isNull() && trace.type() != codec::String) || !reader.atEnd())
                throw CodecError(QStringLiteral("invalid error envelope"));
        }
        throw PlatformError(code.toString(), message.toString(), details.toVariant());
    }
    throw CodecError(QStringLiteral("invalid envelope byte %1").arg(kind));
}

// --- JSON conversion ---------------------------------------------------------------------------------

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
