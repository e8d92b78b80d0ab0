// The standard codec against byte vectors written out by hand: what the native side of the terminals
// reads and writes, byte for byte.
#include "core/channels/standard_codec.h"
#include "core/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

std::string show(const QByteArray& bytes) { return bytes.toHex(' ').toStdString(); }

struct Vector
{
    const char* name;
    QVariant value;
    QByteArray bytes;
};

QVariantMap mapAB()
{
    QVariantMap map;
    map.insert(QStringLiteral("a"), 1);
    map.insert(QStringLiteral("b"), QVariant());
    return map;
}

// Values that encode to these bytes and decode back to the same value and type.
std::vector<Vector> roundTripVectors()
{
    return {
        {"null", QVariant(), hex("00")},
        {"true", true, hex("01")},
        {"false", false, hex("02")},
        {"int32 one", 1, hex("03 01000000")},
        {"int32 minus one", -1, hex("03 ffffffff")},
        {"int32 max", std::numeric_limits<qint32>::max(), hex("03 ffffff7f")},
        {"int32 min", std::numeric_limits<qint32>::min(), hex("03 00000080")},
        {"int64 above int32", qlonglong(2147483648LL), hex("04 0000008000000000")},
        {"int64 below int32", qlonglong(-2147483649LL), hex("04 ffffff7fffffffff")},
        {"float64 aligned to 8", 1.0, hex("06 00000000000000 000000000000f03f")},
        {"float64 negative", -2.0, hex("06 00000000000000 00000000000000c0")},
        {"empty string", QString(""), hex("07 00")},
        {"string", QStringLiteral("hello"), hex("07 05 68656c6c6f")},
        {"utf8 string", QStringLiteral("\u00e9\u20ac"), hex("07 05 c3a9 e282ac")},
        {"uint8 list", QByteArray("\x01\x02\xff", 3), hex("08 03 0102ff")},
        {"int32 list aligned to 4", QVariant::fromValue(QList<qint32>{1, -1}), hex("09 02 0000 01000000 ffffffff")},
        {"int64 list aligned to 8", QVariant::fromValue(QList<qint64>{1}), hex("0a 01 000000000000 0100000000000000")},
        {"float64 list aligned to 8", QVariant::fromValue(QList<double>{1.0, 2.0}),
         hex("0b 02 000000000000 000000000000f03f 0000000000000040")},
        {"list", QVariantList{1, QStringLiteral("a")}, hex("0c 02 03 01000000 07 01 61")},
        {"double inside a list aligns on the message", QVariantList{QStringLiteral("x"), 1.0},
         hex("0c 02 07 01 78 06 0000 000000000000f03f")},
        {"map", mapAB(), hex("0d 02 07 01 61 03 01000000 07 01 62 00")},
        {"empty map", QVariantMap(), hex("0d 00")},
    };
}

} // namespace

TEST(StandardMessageCodec, EncodesAndDecodesFixedVectors)
{
    for (const Vector& v : roundTripVectors()) {
        SCOPED_TRACE(v.name);
        EXPECT_EQ(show(StandardMessageCodec::encode(v.value)), show(v.bytes));
        const QVariant decoded = StandardMessageCodec::decode(v.bytes);
        EXPECT_EQ(decoded.typeId(), v.value.typeId());
        EXPECT_EQ(decoded, v.value);
    }
}

TEST(StandardMessageCodec, WritesSizesInOneThreeOrFiveBytes)
{
    const struct
    {
        qsizetype length;
        QByteArray prefix;
    } cases[] = {
        {253, hex("07 fd")},
        {254, hex("07 fe fe00")},
        {65535, hex("07 fe ffff")},
        {65536, hex("07 ff 00000100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, QLatin1Char('a'));
        const QByteArray bytes = StandardMessageCodec::encode(text);
        EXPECT_EQ(show(bytes.left(c.prefix.size())), show(c.prefix));
        EXPECT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(StandardMessageCodec::decode(bytes).toString(), text);
    }
}

TEST(StandardMessageCodec, NonAsciiTextsAreWrittenAsQtWritesUtf8)
{
    const QString e = QStringLiteral("\u00e9");
    const struct
    {
        const char* name;
        QString text;
        QByteArray prefix; // type and size; empty: a one-byte size
    } cases[] = {
        {"two-byte characters", QStringLiteral("Caf\u00e9 cr\u00e8me"), {}},
        {"three-byte characters", QStringLiteral("\u20ac 12"), {}},
        {"a surrogate pair", QStringLiteral("ok \U0001F600"), {}},
        {"a lone high surrogate", QString(QChar(0xd800)) + QStringLiteral("a"), {}},
        {"a lone low surrogate at the end", QStringLiteral("a") + QChar(0xdc00), {}},
        {"200 characters, 400 bytes", e.repeated(200), hex("07 fe 9001")},
        {"40,000 characters, 80,000 bytes", e.repeated(40000), hex("07 ff 80380100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray utf8 = c.text.toUtf8();
        const QByteArray prefix = c.prefix.isEmpty() ? QByteArray(1, char(7)) + char(utf8.size()) : c.prefix;
        const QByteArray bytes = StandardMessageCodec::encode(c.text);
        EXPECT_EQ(show(bytes.left(prefix.size())), show(prefix));
        EXPECT_TRUE(bytes.mid(prefix.size()) == utf8) << show(bytes.left(24));
        EXPECT_EQ(StandardMessageCodec::decode(bytes).toString(), QString::fromUtf8(utf8));
    }
}

TEST(StandardMessageCodec, EncodesOtherQtTypesByTheirKind)
{
    QVariantHash hash;
    hash.insert(QStringLiteral("b"), 2);
    hash.insert(QStringLiteral("a"), 1);
    const struct
    {
        const char* name;
        QVariant value;
        QByteArray bytes;
    } cases[] = {
        {"small int64 travels as int32", qlonglong(5), hex("03 05000000")},
        {"unsigned", 7u, hex("03 07000000")},
        {"float", 1.0f, hex("06 00000000000000 000000000000f03f")},
        {"nullptr", QVariant::fromValue(nullptr), hex("00")},
        {"string list", QStringList{QStringLiteral("a")}, hex("0c 01 07 01 61")},
        {"hash in key order", hash, hex("0d 02 07 01 61 03 01000000 07 01 62 03 02000000")},
        {"json object", QVariant::fromValue(QJsonObject{{QStringLiteral("a"), 1}}), hex("0d 01 07 01 61 03 01000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(StandardMessageCodec::encode(c.value)), show(c.bytes));
    }
}

TEST(StandardMessageCodec, RefusesValuesWithoutEncoding)
{
    EXPECT_THROW(StandardMessageCodec::encode(appclock::now()), CodecError);
    EXPECT_THROW(StandardMessageCodec::encode(std::numeric_limits<qulonglong>::max()), CodecError);
    EXPECT_THROW(StandardMessageCodec::encode(QVariantList{appclock::now()}), CodecError);
}

TEST(StandardMessageCodec, MalformedBytesGiveDecodeErrors)
{
    QByteArray deep;
    for (int i = 0; i < 100000; ++i)
        deep.append(hex("0c 01"));
    deep.append(char(0));

    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated int32", hex("03 0100")},
        {"truncated int64", hex("04 01000000")},
        {"float64 padding cut", hex("06 0000")},
        {"float64 value cut", hex("06 00000000000000 0000")},
        {"type byte 5", hex("05 00")},
        {"type byte 14", hex("0e 00")},
        {"type byte 255", hex("ff")},
        {"string past the end", hex("07 05 61")},
        {"two-byte size cut", hex("07 fe 01")},
        {"four-byte size of 4 GiB", hex("07 ff ffffffff 61")},
        {"byte list past the end", hex("08 04 0102")},
        {"int32 list cut", hex("09 02 0000 01000000")},
        {"int64 list of 4 G items", hex("0a ff ffffffff 0000")},
        {"list of 4 G items", hex("0c ff ffffffff 00")},
        {"list item missing", hex("0c 02 00")},
        {"map value missing", hex("0d 01 07 01 61")},
        {"map count past the end", hex("0d 05 07 01 61 00")},
        {"map key not a text", hex("0d 01 01 00")},
        {"not UTF-8", hex("07 02 c328")},
        {"bytes after the value", hex("00 00")},
        {"nesting too deep", deep},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(StandardMessageCodec::decode(c.bytes), CodecError);
    }
}

TEST(CodecValue, FindsItemsAndEntriesWithoutBuildingTheDocument)
{
    CodecValue args;
    {
        const QVariantList lines{
            QVariantMap{{QStringLiteral("qty"), 2}},
            QVariantMap{{QStringLiteral("name"), QStringLiteral("Caf\u00e9")}, {QStringLiteral("qty"), 5000000000LL}}};
        args = StandardMessageCodec::read(StandardMessageCodec::encode(QVariantMap{{QStringLiteral("lines"), lines},
                                                                                   {QStringLiteral("total"), 12.5},
                                                                                   {QStringLiteral("paid"), true}}));
    } // the value holds on to the message it was read from

    const CodecValue lines = args.value(u"lines");
    EXPECT_EQ(lines.type(), codec::List);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).value(u"qty").toInteger(), 2);
    EXPECT_EQ(lines.at(1).value(u"qty").toInteger(), 5000000000LL);
    EXPECT_EQ(lines.at(1).value(u"name").toString(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(args.value(u"total").toDouble(), 12.5);
    EXPECT_TRUE(args.value(u"paid").toBool());
    EXPECT_TRUE(args.value(u"total").toString().isNull());

    const CodecValue absent[] = {args.value(u"none"), lines.at(2),         lines.at(-1),
                                 args.at(0),          lines.value(u"qty"), CodecValue().value(u"x")};
    for (const CodecValue& value : absent)
        EXPECT_TRUE(value.isNull());
}

TEST(CodecValue, RepeatedKeysKeepTheLastValueAndIntegerKeysTheirDigits)
{
    // {"a": 1, 7: "x", "a": 2}, as a native side may write it.
    const CodecValue map =
        StandardMessageCodec::read(hex("0d 03 07 01 61 03 01000000 03 07000000 07 01 78 07 01 61 03 02000000"));
    EXPECT_EQ(map.size(), 3);
    EXPECT_EQ(map.value(u"a").toInteger(), 2);
    EXPECT_EQ(map.value(u"7").toString(), QStringLiteral("x"));
    EXPECT_EQ(map.toVariant(),
              QVariant(QVariantMap{{QStringLiteral("7"), QStringLiteral("x")}, {QStringLiteral("a"), 2}}));
    EXPECT_EQ(map.toJson(),
              QJsonValue(QJsonObject{{QStringLiteral("7"), QStringLiteral("x")}, {QStringLiteral("a"), 2}}));
}

TEST(CodecValue, ByteAndTypedListsBecomeJsonListsOfNumbers)
{
    const QVariantList values{QByteArray("\x01\xff", 2), QVariant::fromValue(QList<qint64>{1, 5000000000LL}),
                              QVariant::fromValue(QList<double>{0.5}), QVariant()};
    EXPECT_EQ(
        StandardMessageCodec::read(StandardMessageCodec::encode(values)).toJson(),
        QJsonValue(QJsonArray{QJsonArray{1, 255}, QJsonArray{1, 5000000000LL}, QJsonArray{0.5}, QJsonValue::Null}));
}

TEST(StandardMethodCodec, EncodesCallsAndEnvelopesAsFixedVectors)
{
    const struct
    {
        const char* name;
        QByteArray encoded;
        QByteArray bytes;
    } cases[] = {
        {"call with a map",
         StandardMethodCodec::encodeMethodCall(QStringLiteral("foo"), QVariantMap{{QStringLiteral("a"), true}}),
         hex("07 03 666f6f 0d 01 07 01 61 01")},
        {"call without arguments", StandardMethodCodec::encodeMethodCall(QStringLiteral("x"), QVariant()),
         hex("07 01 78 00")},
        {"double argument aligns on the call", StandardMethodCodec::encodeMethodCall(QStringLiteral("ab"), 1.0),
         hex("07 02 6162 06 000000 000000000000f03f")},
        {"success", StandardMethodCodec::encodeSuccessEnvelope(QStringLiteral("ok")), hex("00 07 02 6f6b")},
        {"success without value", StandardMethodCodec::encodeSuccessEnvelope(QVariant()), hex("00 00")},
        {"double result aligns on the envelope", StandardMethodCodec::encodeSuccessEnvelope(1.0),
         hex("00 06 000000000000 000000000000f03f")},
        {"error", StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E1"), QStringLiteral("bad")),
         hex("01 07 02 4531 07 03 626164 00")},
        {"error without message, with details",
         StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("E1"), QString(),
                                                  QVariantMap{{QStringLiteral("k"), 1}}),
         hex("01 07 02 4531 00 0d 01 07 01 6b 03 01000000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(c.encoded), show(c.bytes));
    }
}

TEST(StandardMethodCodec, DecodesCallsAndSuccessEnvelopes)
{
    const MethodCall call = StandardMethodCodec::decodeMethodCall(hex("07 03 666f6f 0d 01 07 01 61 01"));
    EXPECT_EQ(call.method, QStringLiteral("foo"));
    EXPECT_EQ(call.arguments.toVariant(), QVariant(QVariantMap{{QStringLiteral("a"), true}}));
    EXPECT_EQ(call.jsonArguments(), QJsonValue(QJsonObject{{QStringLiteral("a"), true}}));

    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(hex("00 07 02 6f6b")), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(hex("00 06 000000000000 000000000000f03f")), QVariant(1.0));
    EXPECT_FALSE(StandardMethodCodec::decodeEnvelope(hex("00 00")).isValid());
}

TEST(StandardMethodCodec, ErrorEnvelopesThrowPlatformError)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString code;
        QString message;
        QVariant details;
    } cases[] = {
        {"message", hex("01 07 02 4531 07 03 626164 00"), QStringLiteral("E1"), QStringLiteral("bad"), QVariant()},
        {"null message and details", hex("01 07 02 4531 00 0d 01 07 01 6b 03 01000000"), QStringLiteral("E1"),
         QString(), QVariantMap{{QStringLiteral("k"), 1}}},
        {"with a stack trace", hex("01 07 02 4531 07 03 626164 00 07 01 74"), QStringLiteral("E1"),
         QStringLiteral("bad"), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            StandardMethodCodec::decodeEnvelope(c.bytes);
            ADD_FAILURE() << "no PlatformError";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(e.message, c.message);
            EXPECT_EQ(e.message.isNull(), c.message.isNull());
            EXPECT_EQ(e.details, c.details);
        }
    }
}

TEST(StandardMethodCodec, MalformedCallsAndEnvelopesGiveDecodeErrors)
{
    const struct
    {
        const char* name;
        QByteArray bytes;
    } envelopes[] = {
        {"empty", QByteArray()},
        {"unknown kind", hex("02 00")},
        {"success without value", hex("00")},
        {"success with trailing bytes", hex("00 00 00")},
        {"error code not a text", hex("01 03 01000000 00 00")},
        {"error message not a text", hex("01 07 01 45 01 00")},
        {"error cut after the code", hex("01 07 01 45")},
        {"stack trace not a text", hex("01 07 01 45 00 00 01")},
    };
    for (const auto& c : envelopes) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(StandardMethodCodec::decodeEnvelope(c.bytes), CodecError);
    }

    const struct
    {
        const char* name;
        QByteArray bytes;
    } calls[] = {
        {"empty", QByteArray()},
        {"name not a text", hex("03 01000000 00")},
        {"arguments missing", hex("07 01 78")},
        {"trailing bytes", hex("07 01 78 00 00")},
        {"name past the end", hex("07 09 78 00")},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(StandardMethodCodec::decodeMethodCall(c.bytes), CodecError);
    }
}

TEST(CodecJson, WholeNumbersTravelAsIntegersAndComeBackUnchanged)
{
    const QJsonObject record = QJsonDocument::fromJson(R"({"amount": 1250, "rate": 0.2, "big": 5000000000,
        "name": "Caf\u00e9", "paid": false, "note": null, "lines": [{"qty": 2}]})")
                                   .object();
    const struct
    {
        const char* key;
        QByteArray bytes;
    } cases[] = {
        {"amount", hex("03 e2040000")},
        {"big", hex("04 00f2052a01000000")},
        {"rate", hex("06 00000000000000 9a9999999999c93f")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(show(StandardMessageCodec::encode(QVariant::fromValue(record.value(QLatin1String(c.key))))),
                  show(c.bytes));
    }

    const QByteArray bytes = StandardMessageCodec::encode(record);
    EXPECT_EQ(StandardMessageCodec::read(bytes).toJson(), QJsonValue(record));
    EXPECT_EQ(variantToJson(StandardMessageCodec::decode(bytes)), QJsonValue(record));
}

TEST(CodecJson, ByteArraysAndTypedListsBecomeListsOfNumbers)
{
    EXPECT_EQ(variantToJson(QByteArray("\x01\xff", 2)), QJsonValue(QJsonArray{1, 255}));
    EXPECT_EQ(variantToJson(QVariant::fromValue(QList<qint64>{1, 5000000000LL})),
              QJsonValue(QJsonArray{1, 5000000000LL}));
    EXPECT_EQ(variantToJson(QVariant::fromValue(QList<double>{0.5})), QJsonValue(QJsonArray{0.5}));
    EXPECT_EQ(variantToJson(QVariant()), QJsonValue(QJsonValue::Null));
}

TEST(StandardMessageCodec, AMapKeyedByAnyValueKeepsANullKey)
{
    // The X ticket's payments without a provider: a null key, then an empty text key, in that order.
    CodecMap byProvider;
    byProvider.entries.append({QVariant(), QVariantList{}});
    byProvider.entries.append({QString(), QVariantList{1}});
    const QByteArray bytes = StandardMessageCodec::encode(QVariant::fromValue(byProvider));
    EXPECT_EQ(bytes, QByteArray::fromHex("0d02"
                                         "00"
                                         "0c00"
                                         "0700"
                                         "0c01"
                                         "0301000000"));
    // Read back, the null key is named "null" (JSON and QVariantMap keys are texts).
    const QJsonObject read = StandardMessageCodec::read(bytes).toJson().toObject();
    EXPECT_EQ(read.keys(), (QStringList{QString(), QStringLiteral("null")}));
    EXPECT_EQ(read.value(QStringLiteral("")).toArray(), (QJsonArray{1}));
}
