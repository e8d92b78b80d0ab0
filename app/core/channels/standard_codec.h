#pragma once
// The standard message codec of platform channels, byte for byte, and the method codec built on it.
// The native side of the terminals speaks exactly this format, so nothing here may drift: little-endian
// numbers, sizes as 1 byte below 254, 254 + uint16 or 255 + uint32, and padding of the typed number
// lists and doubles counted from the first byte of the whole message.
//
// Values written are QVariants: invalid / nullptr -> null, bool, integers (int32 when they fit, else
// int64), double, QString, QByteArray (uint8 list), QList<qint32>, QList<qint64>, QList<double> (typed
// lists), QVariantList / QStringList (list), QVariantMap / QVariantHash (map), and the JSON types (whole
// numbers as integers). Values read are CodecValues (codec_value.h), made into Qt values on demand.

#include "core/channels/codec_value.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// A map whose keys are any values, a null key among them, written in the order given: what the native
// side reads as a map with other than text keys (a QVariantMap has text keys only).
struct CodecMap
{
    QList<std::pair<QVariant, QVariant>> entries;
};
Q_DECLARE_METATYPE(CodecMap)

class StandardMessageCodec
{
public:
    // Throws CodecError when a value (or a nested one) has no encoding.
    static QByteArray encode(const QVariant& value);
    // Throws CodecError on malformed bytes (see codec::Reader) or bytes left over after the value.
    static CodecValue read(const QByteArray& bytes);
    // The same, made into Qt values (see CodecValue::toVariant).
    static QVariant decode(const QByteArray& bytes) { return read(bytes).toVariant(); }
};

// A call read from a message.
struct MethodCall
{
    QString method;
    CodecValue arguments;

    // The arguments as JSON (maps become objects, byte arrays lists of numbers).
    QJsonValue jsonArguments() const { return arguments.toJson(); }
};

class StandardMethodCodec
{
public:
    // The method name then the arguments.
    static QByteArray encodeMethodCall(const QString& method, const QVariant& arguments);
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

// Codec values as JSON: byte arrays and typed lists become lists of numbers, integers stay integers.
// (JSON goes the other way inside a QVariant: the codec writes it as it stands, whole numbers as
// integers so that they travel as int32 / int64.)
QJsonValue variantToJson(const QVariant& value);
