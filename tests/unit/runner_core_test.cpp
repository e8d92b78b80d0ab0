// The Windows runner's portable rules, and its scan channel against the app's own codec and handler.
#include "core/channels/binary_messenger.h"
#include "core/channels/standard_codec.h"
#include "core/inbound/barcode_scan_handler.h"
#include "method_codec.h"
#include "runner_core.h"
#include "support/test_env.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using namespace runner;
namespace rc = runner::codec;

QByteArray bytesOf(const rc::Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

TEST(RunnerWindow, ScalesOriginAndSizeByTheMonitorDpiTruncated)
{
    const struct
    {
        unsigned dpi;
        WindowRect expected;
    } cases[] = {
        {96, {10, 10, 1280, 720}},
        {120, {12, 12, 1600, 900}},
        {144, {15, 15, 1920, 1080}},
        {110, {11, 11, 1466, 825}}, // 10 × 1.1458… and 1280 × 1.1458… = 1466.6…, truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(scaleToDpi({10, 10}, {1280, 720}, c.dpi), c.expected) << c.dpi;
}

TEST(RunnerArguments, DropTheProgramAndBecomeUtf8OrEmpty)
{
    const std::u16string lone(1, char16_t(0xD83D));
    const struct
    {
        std::optional<std::vector<std::u16string>> line;
        std::vector<std::string> expected;
    } cases[] = {
        {std::vector<std::u16string>{u"C:\\pos\\io_brackwell_pos.exe", u"--caf\u00e9", u"\u00fcber", u"\U0001F600"},
         {"--caf\xc3\xa9",
          "\xc3\xbc"
          "ber",
          "\xf0\x9f\x98\x80"}},
        {std::vector<std::u16string>{u"io_brackwell_pos.exe", lone, u"ok"}, {"", "ok"}},
        {std::vector<std::u16string>{u"io_brackwell_pos.exe"}, {}},
        {std::vector<std::u16string>{}, {}},
        {std::nullopt, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engineArguments(c.line), c.expected);
}

TEST(RunnerTheme, DarkOnlyForZeroAndUntouchedWhenUnreadable)
{
    EXPECT_EQ(darkFrameFor(0u), true);
    EXPECT_EQ(darkFrameFor(1u), false);
    EXPECT_EQ(darkFrameFor(std::nullopt), std::nullopt);
}

TEST(RunnerWindowClass, RegisteredOnceAndGoneWithTheLastWindowObject)
{
    WindowClassBook book;
    book.windowObjectMade();
    EXPECT_TRUE(book.registerBeforeOpening());
    EXPECT_FALSE(book.registerBeforeOpening());
    // The user closed the window: its object lives on, and so does the class.
    EXPECT_FALSE(book.unregisterAfterTearDown());
    book.windowObjectGone();
    EXPECT_TRUE(book.unregisterAfterTearDown());
    EXPECT_FALSE(book.unregisterAfterTearDown());
    book.windowObjectMade();
    EXPECT_TRUE(book.registerBeforeOpening());
}

TEST(BarcodeKeyBuffer, CollectsCodeCharactersAndSendsOnEnter)
{
    constexpr unsigned kLetter = 0x41;
    const auto type = [](BarcodeKeyBuffer& buffer, std::u16string_view keys) {
        std::vector<std::string> sent;
        for (char16_t key : keys) {
            const unsigned vk = key == u'\r' ? kVirtualKeyReturn : kLetter;
            if (auto scan = buffer.keyDown(std::u16string_view(&key, 1), vk).scan)
                sent.push_back(*scan);
        }
        return sent;
    };
    const struct
    {
        std::u16string keys;
        std::vector<std::string> sent;
        std::string left;
    } cases[] = {
        {u"ABC-123:x_y\r", {"ABC-123:x_y"}, ""}, {u"\r", {}, ""},   {u"42\r\r", {"42"}, ""}, {u"a.b\r", {"ab"}, ""},
        {u"caf\u00e9 / 1\r", {"caf1"}, ""},      {u"12", {}, "12"},
    };
    for (const auto& c : cases) {
        BarcodeKeyBuffer buffer;
        EXPECT_EQ(type(buffer, c.keys), c.sent);
        EXPECT_EQ(buffer.text(), c.left);
    }

    // Dead keys give nothing and two-unit keys are ignored; what was typed stays for the next Enter.
    BarcodeKeyBuffer buffer;
    type(buffer, u"AB");
    EXPECT_FALSE(buffer.keyDown(u"", kLetter).collected);
    EXPECT_FALSE(buffer.keyDown(u"\U0001F600", kLetter).collected);
    EXPECT_FALSE(buffer.keyDown(u"^e", kLetter).collected);
    EXPECT_EQ(type(buffer, u"C\r"), std::vector<std::string>{"ABC"});
}

TEST(KeyboardHookSwitch, KeepsAtMostOneHook)
{
    int installs = 0;
    int removes = 0;
    bool refuse = false;
    int handle = 0;
    KeyboardHookSwitch hook([&]() -> void* { return refuse ? nullptr : (++installs, &handle); },
                            [&](void* h) {
                                EXPECT_EQ(h, &handle);
                                ++removes;
                            });
    EXPECT_EQ(hook.start(), KeyboardHookSwitch::Started::Installed);
    EXPECT_EQ(hook.start(), KeyboardHookSwitch::Started::AlreadyInstalled);
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(hook.stop());
    EXPECT_FALSE(hook.stop());
    EXPECT_EQ(removes, 1);
    refuse = true;
    EXPECT_EQ(hook.start(), KeyboardHookSwitch::Started::Refused);
    EXPECT_FALSE(hook.installed());
    refuse = false;
    EXPECT_EQ(hook.start(), KeyboardHookSwitch::Started::Installed);
}

TEST(RunnerScanChannel, FixedBytesBothWays)
{
    // "scan_result" with "AB-1": the name, then the text.
    const rc::Bytes scan = rc::encodeMethodCall(rc::kScanResult, rc::Value::of("AB-1"));
    const rc::Bytes expected{7, 11, 's', 'c', 'a', 'n', '_', 'r', 'e', 's', 'u', 'l', 't', 7, 4, 'A', 'B', '-', '1'};
    EXPECT_EQ(scan, expected);
    EXPECT_EQ(rc::successEnvelope(), (rc::Bytes{0, 0}));
    EXPECT_TRUE(rc::notImplemented().empty());

    // The app's bytes for the two methods it may send, read by the runner.
    for (const char* method : {"startListening", "stopListening"}) {
        const QByteArray call = StandardMethodCodec::encodeMethodCall(QString::fromLatin1(method), QVariant());
        const auto read =
            rc::decodeMethodCall(reinterpret_cast<const std::uint8_t*>(call.constData()), std::size_t(call.size()));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->method, method);
        EXPECT_EQ(read->arguments.kind, rc::Value::Kind::Null);
    }
    // A long text takes the two-byte size; a map keeps its order.
    const std::string longText(300, 'x');
    const rc::Value map = rc::Value::ofMap(
        {{"name", rc::Value::of("[DEFAULT]")}, {"options", rc::Value::ofMap({})}, {"long", rc::Value::of(longText)}});
    const QByteArray mapBytes = bytesOf(rc::encodeValue(map));
    const QVariantMap decoded = StandardMessageCodec::decode(mapBytes).toMap();
    EXPECT_EQ(decoded.value(QStringLiteral("name")).toString(), QStringLiteral("[DEFAULT]"));
    EXPECT_EQ(decoded.value(QStringLiteral("long")).toString().size(), 300);
    const rc::Bytes round = rc::encodeMethodCall("m", map);
    EXPECT_EQ(rc::decodeMethodCall(round.data(), round.size())->arguments, map);

    // Truncated or trailing bytes are no call.
    for (std::size_t cut = 0; cut < scan.size(); ++cut)
        EXPECT_FALSE(rc::decodeMethodCall(scan.data(), cut)) << cut;
    rc::Bytes trailing = scan;
    trailing.push_back(0);
    EXPECT_FALSE(rc::decodeMethodCall(trailing.data(), trailing.size()));
}

TEST(RunnerScanChannel, TheAppHandsTheRunnersScanToTheDispatcher)
{
    TempStore store;
    QStringList scans;
    setScanDispatcher([&](const QString& code) { scans << code; });
    MethodChannelCallBarcodeScan::initMethodChannel({});

    const QByteArray call = bytesOf(rc::encodeMethodCall(rc::kScanResult, rc::Value::of("ABC-123")));
    const QByteArray reply =
        testenv::run(binaryMessenger().sendToApp(QString::fromLatin1(rc::kScanChannel.data()), call)).value();
    EXPECT_EQ(scans, QStringList{QStringLiteral("ABC-123")});
    EXPECT_EQ(StandardMethodCodec::decodeEnvelope(reply), QVariant());

    binaryMessenger().setMessageHandler(QString::fromLatin1(rc::kScanChannel.data()), {});
    setScanDispatcher({});
}

} // namespace
