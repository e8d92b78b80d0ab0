// Method channels over the messenger with a fake native side, and the customer display helper.
#include "core/channels/display_manager.h"
#include "core/channels/method_channel.h"
#include "core/channels/standard_codec.h"
#include "core/clock.h"
#include "core/hardware/printer_channel.h"
#include "core/store/hive_helper.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <exception>

namespace {

using testenv::run;

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The native side of one outbound channel: records the calls and answers with `answer`.
struct FakeHost
{
    explicit FakeHost(const QString& name) : channel(name, MethodChannel::Side::Host)
    {
        channel.setMethodCallHandler([this](const MethodCall& call) -> QCoro::Task<QVariant> {
            calls.push_back(call);
            co_return answer(call);
        });
    }
    ~FakeHost() { channel.setMethodCallHandler({}); }

    MethodChannel channel;
    std::vector<MethodCall> calls;
    std::function<QVariant(const MethodCall&)> answer = [](const MethodCall&) { return QVariant(); };
};

class MethodChannelTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        binaryMessenger().clearHostMessageHandlers();
        for (const QString& name :
             {channels::kFlutterNepting, channels::kFlutterHardware, channels::kFlutterBarcodeScan})
            binaryMessenger().setMessageHandler(name, {});
    }
};

} // namespace

TEST_F(MethodChannelTest, CallReachesTheHostOnALaterTurnAndReturnsItsResult)
{
    FakeHost printer(channels::kPrinter);
    printer.answer = [](const MethodCall& call) { return QVariant(call.method + QStringLiteral(": Success")); };

    auto task = methodChannelPrinter().invokeMethod(
        QStringLiteral("print"), QVariantMap{{QStringLiteral("deviceModel"), QStringLiteral("A920")}});
    EXPECT_TRUE(printer.calls.empty()) << "delivered synchronously";

    EXPECT_EQ(run(std::move(task)).toString(), QStringLiteral("print: Success"));
    ASSERT_EQ(printer.calls.size(), 1u);
    EXPECT_EQ(printer.calls[0].method, QStringLiteral("print"));
    EXPECT_EQ(printer.calls[0].jsonArguments(),
              QJsonValue(QJsonObject{{QStringLiteral("deviceModel"), QStringLiteral("A920")}}));
}

TEST_F(MethodChannelTest, JsonCallsKeepIntegersAndNesting)
{
    FakeHost nepting(channels::kNepting);
    nepting.answer = [](const MethodCall& call) { return call.arguments.toVariant(); };
    const QJsonObject args{{QStringLiteral("amount"), QStringLiteral("1250")},
                           {QStringLiteral("isProd"), true},
                           {QStringLiteral("terminalIp"), QJsonValue::Null},
                           {QStringLiteral("order"), QJsonObject{{QStringLiteral("lines"), QJsonArray{1, 2.5}}}}};
    EXPECT_EQ(run(methodChannelNepting().invokeJson(QStringLiteral("transaction"), args)), QJsonValue(args));
    // A whole number crossed as int32, not as a double.
    EXPECT_EQ(nepting.calls.at(0).arguments.value(u"order").value(u"lines").at(0).type(), codec::Int32);
}

TEST_F(MethodChannelTest, NoNativeSideThrowsMissingPlugin)
{
    for (const MethodChannel* channel :
         {&methodChannelPrinter(), &methodChannelNepting(), &methodChannelDisplayManager(), &methodChannelCashDrawer(),
          &methodChannelScanner(), &methodChannelSystem()}) {
        SCOPED_TRACE(channel->name().toStdString());
        try {
            run(channel->invokeMethod(QStringLiteral("open")));
            ADD_FAILURE() << "no MissingPlugin";
        } catch (const MissingPlugin& e) {
            EXPECT_EQ(e.channel, channel->name());
            EXPECT_EQ(e.method, QStringLiteral("open"));
        }
    }
}

TEST_F(MethodChannelTest, AnEmptyReplyMeansTheMethodIsNotImplemented)
{
    // A native side that is there but does not know the method answers zero bytes: the caller must see
    // the same MissingPlugin as with no native side at all, which is what every caller swallows.
    int heard = 0;
    binaryMessenger().setHostMessageHandler(channels::kPrinter, [&](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> {
        ++heard;
        co_return QByteArray();
    });
    try {
        run(methodChannelPrinter().invokeMethod(QStringLiteral("openCashDrawer")));
        ADD_FAILURE() << "no MissingPlugin";
    } catch (const MissingPlugin& e) {
        EXPECT_EQ(e.channel, channels::kPrinter);
        EXPECT_EQ(e.method, QStringLiteral("openCashDrawer"));
    } catch (const PlatformError& e) {
        ADD_FAILURE() << "read as a failed call: " << e.what();
    }
    EXPECT_EQ(heard, 1);
    // One byte is not empty: it stays a broken envelope.
    binaryMessenger().setHostMessageHandler(
        channels::kPrinter, [](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> { co_return hex("00"); });
    EXPECT_THROW(run(methodChannelPrinter().invokeMethod(QStringLiteral("openCashDrawer"))), PlatformError);
}

TEST_F(MethodChannelTest, HostFailuresReachTheCallerAsPlatformError)
{
    const struct
    {
        const char* name;
        std::function<QCoro::Task<BinaryMessenger::Reply>(QByteArray)> host;
        QString code;
        QString message;
        QVariant details;
    } cases[] = {
        {"error envelope",
         [](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> {
             co_return StandardMethodCodec::encodeErrorEnvelope(QStringLiteral("PRINTER_BUSY"),
                                                                QStringLiteral("paper out"),
                                                                QVariantMap{{QStringLiteral("retry"), true}});
         },
         QStringLiteral("PRINTER_BUSY"), QStringLiteral("paper out"), QVariantMap{{QStringLiteral("retry"), true}}},
        {"unknown envelope byte", [](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> { co_return hex("05"); },
         QStringLiteral("malformed_reply"), QString(), QVariant()},
        {"truncated result", [](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> { co_return hex("00 07 05 61"); },
         QStringLiteral("malformed_reply"), QString(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        binaryMessenger().setHostMessageHandler(channels::kSystem, c.host);
        try {
            run(methodChannelSystem().invokeMethod(QStringLiteral("getInfos"),
                                                   QVariantMap{{QStringLiteral("key"), QStringLiteral("SN")}}));
            ADD_FAILURE() << "no PlatformError";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.code, c.code);
            if (!c.message.isNull()) {
                EXPECT_EQ(e.message, c.message);
            }
            EXPECT_EQ(e.details, c.details);
        }
    }
}

TEST_F(MethodChannelTest, HostHandlerThrowingPlatformErrorRepliesWithAnErrorEnvelope)
{
    MethodChannel host(channels::kScanner, MethodChannel::Side::Host);
    host.setMethodCallHandler([](const MethodCall&) -> QCoro::Task<QVariant> {
        throw PlatformError(QStringLiteral("CANCELLED"), QString(), 3);
        co_return QVariant();
    });
    try {
        run(methodChannelScanner().invokeMethod(QStringLiteral("launchScanner"),
                                                QVariantMap{{QStringLiteral("type"), QStringLiteral("REAR")}}));
        ADD_FAILURE() << "no PlatformError";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.code, QStringLiteral("CANCELLED"));
        EXPECT_TRUE(e.message.isNull());
        EXPECT_EQ(e.details, QVariant(3));
    }
}

TEST_F(MethodChannelTest, InboundCallsReachTheAppHandler)
{
    std::vector<MethodCall> heard;
    methodChannelFlutterNepting().setMethodCallHandler([&](const MethodCall& call) -> QCoro::Task<QVariant> {
        heard.push_back(call);
        co_return QVariant();
    });
    const MethodChannel native(channels::kFlutterNepting, MethodChannel::Side::Host);
    EXPECT_FALSE(run(native.invokeMethod(QStringLiteral("retrieve_nepting_token"), QStringLiteral("tok-1"))).isValid());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, QStringLiteral("retrieve_nepting_token"));
    EXPECT_EQ(heard[0].arguments.toString(), QStringLiteral("tok-1"));
}

TEST_F(MethodChannelTest, InboundFailuresBecomeErrorRepliesOrNoReply)
{
    const struct
    {
        const char* name;
        QByteArray message;
        std::function<QCoro::Task<QVariant>(const MethodCall&)> handler;
        std::optional<QString> errorCode; // nothing: no reply at all
    } cases[] = {
        {"malformed bytes", hex("07 09 78"), nullptr, QStringLiteral("malformed_call")},
        {"name not a text", hex("03 01000000 00"), nullptr, QStringLiteral("malformed_call")},
        {"handler raises PlatformError",
         StandardMethodCodec::encodeMethodCall(QStringLiteral("screen_off"), QVariant()),
         [](const MethodCall&) -> QCoro::Task<QVariant> {
             throw PlatformError(QStringLiteral("BUSY"));
             co_return QVariant();
         },
         QStringLiteral("BUSY")},
        {"handler breaks", StandardMethodCodec::encodeMethodCall(QStringLiteral("screen_off"), QVariant()),
         [](const MethodCall&) -> QCoro::Task<QVariant> {
             throw std::runtime_error("boom");
             co_return QVariant();
         },
         QStringLiteral("error")},
        {"result without encoding", StandardMethodCodec::encodeMethodCall(QStringLiteral("screen_off"), QVariant()),
         [](const MethodCall&) -> QCoro::Task<QVariant> { co_return QVariant(appclock::now()); },
         QStringLiteral("unencodable_result")},
        {"handler does not implement the method",
         StandardMethodCodec::encodeMethodCall(QStringLiteral("other"), QVariant()),
         [](const MethodCall& call) -> QCoro::Task<QVariant> {
             throw MissingPlugin(channels::kFlutterHardware, call.method);
             co_return QVariant();
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int called = 0;
        methodChannelFlutterHardware().setMethodCallHandler([&](const MethodCall& call) -> QCoro::Task<QVariant> {
            ++called;
            if (c.handler)
                co_return co_await c.handler(call);
            co_return QVariant();
        });
        const BinaryMessenger::Reply reply = run(binaryMessenger().sendToApp(channels::kFlutterHardware, c.message));
        if (!c.errorCode) {
            EXPECT_FALSE(reply.has_value());
            continue;
        }
        ASSERT_TRUE(reply.has_value());
        try {
            StandardMethodCodec::decodeEnvelope(*reply);
            ADD_FAILURE() << "not an error envelope";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.code, *c.errorCode);
        }
        if (!c.handler) {
            EXPECT_EQ(called, 0);
        }
    }
}

TEST_F(MethodChannelTest, MessagesAreCopiesAndGoToTheHandlerOfTheMomentOfDelivery)
{
    QByteArray received;
    int second = 0;
    binaryMessenger().setHostMessageHandler(QStringLiteral("test/raw"),
                                            [&](QByteArray message) -> QCoro::Task<BinaryMessenger::Reply> {
                                                received = message;
                                                co_return QByteArray("ok");
                                            });
    QByteArray buffer("abc");
    auto task = binaryMessenger().send(QStringLiteral("test/raw"), buffer);
    buffer[0] = 'X';
    EXPECT_EQ(run(std::move(task)), std::optional<QByteArray>("ok"));
    EXPECT_EQ(received, QByteArray("abc"));

    auto replaced = binaryMessenger().send(QStringLiteral("test/raw"), QByteArray("x"));
    binaryMessenger().setHostMessageHandler(QStringLiteral("test/raw"),
                                            [&](QByteArray) -> QCoro::Task<BinaryMessenger::Reply> {
                                                ++second;
                                                co_return QByteArray("second");
                                            });
    EXPECT_EQ(run(std::move(replaced)), std::optional<QByteArray>("second"));
    EXPECT_EQ(second, 1);

    auto removed = binaryMessenger().send(QStringLiteral("test/raw"), QByteArray("x"));
    binaryMessenger().setHostMessageHandler(QStringLiteral("test/raw"), {});
    EXPECT_EQ(run(std::move(removed)), std::nullopt);
}

// --- customer display -------------------------------------------------------------------------------------

class DisplayManagerTest : public MethodChannelTest
{
protected:
    void SetUp() override { DisplayManagerHelper::instance().resetForTests(); }
    TempStore store;
};

TEST_F(DisplayManagerTest, ResetSendsTheConfiguredScreen)
{
    const struct
    {
        const char* name;
        QJsonValue choice;
        QString method;
        QVariantMap arguments;
    } cases[] = {
        {"unset", QJsonValue::Undefined, QStringLiteral("first_screen"), {}},
        {"empty", QString(), QStringLiteral("first_screen"), {}},
        {"first screen", QStringLiteral("first_screen"), QStringLiteral("first_screen"), {}},
        {"video",
         QStringLiteral("video_screen"),
         QStringLiteral("video_screen"),
         {{QStringLiteral("url"), QStringLiteral("https://cdn.example/loop.mp4")}}},
        {"black", QStringLiteral("black_screen"), QStringLiteral("black_screen"), {}},
        {"carousel", QStringLiteral("carousel_screen"), QStringLiteral("carousel_screen"), {}},
    };
    configBox().put(QStringLiteral("pos_video_url"), QStringLiteral("https://cdn.example/loop.mp4"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.choice.isUndefined())
            configBox().remove(QStringLiteral("second_display_choice"));
        else
            configBox().put(QStringLiteral("second_display_choice"), c.choice);
        FakeHost display(channels::kDisplayManager);
        run(DisplayManagerHelper::instance().initSecondScreen());
        ASSERT_TRUE(testenv::waitFor([&] { return !display.calls.empty(); }));
        EXPECT_EQ(display.calls[0].method, c.method);
        EXPECT_EQ(display.calls[0].arguments.toVariant(), QVariant(c.arguments));
        EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), c.method);
    }
}

TEST_F(DisplayManagerTest, OnlyRememberedCallsChangeTheLastMethod)
{
    FakeHost display(channels::kDisplayManager);
    EXPECT_TRUE(DisplayManagerHelper::instance().lastMethod().isEmpty());

    const QJsonObject order{{QStringLiteral("_id"), QStringLiteral("o1")}};
    DisplayManagerHelper::instance().showOrderResume(order);
    EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), QStringLiteral("order_resume"));
    ASSERT_TRUE(testenv::waitFor([&] { return display.calls.size() == 1; }));
    EXPECT_EQ(display.calls[0].jsonArguments(),
              QJsonValue(QJsonObject{{QStringLiteral("order"), order}, {QStringLiteral("lines"), QJsonArray()}}));

    run(DisplayManagerHelper::showPdf(QByteArray("%PDF-1.4")));
    run(DisplayManagerHelper::showQrCode(QByteArray("\x89PNG")));
    ASSERT_EQ(display.calls.size(), 3u);
    EXPECT_EQ(display.calls[1].method, QStringLiteral("pdf_screen"));
    EXPECT_EQ(display.calls[1].arguments.value(u"bytes").toVariant(), QVariant(QByteArray("%PDF-1.4")));
    EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), QStringLiteral("order_resume"));
}

TEST_F(DisplayManagerTest, WithoutADisplayTheResetFailsNobodyButDirectCallsRaise)
{
    EXPECT_NO_THROW(run(DisplayManagerHelper::instance().initSecondScreen()));
    testenv::processEvents();
    EXPECT_EQ(DisplayManagerHelper::instance().lastMethod(), QStringLiteral("first_screen"));
    EXPECT_THROW(
        run(DisplayManagerHelper::showLoyaltyCard(QJsonObject{{QStringLiteral("uuid"), QStringLiteral("c1")}})),
        MissingPlugin);
}

TEST_F(MethodChannelTest, TheXTicketGroupsPaymentsWithoutAProviderUnderANullKey)
{
    QByteArray sent;
    binaryMessenger().setHostMessageHandler(channels::kPrinter,
                                            [&](QByteArray message) -> QCoro::Task<BinaryMessenger::Reply> {
                                                sent = message;
                                                co_return hex("0000");
                                            });
    PrintXTicketArgs args;
    args.groupByProviders =
        QList<std::pair<std::optional<QString>, QJsonValue>>{{std::nullopt, QJsonArray{}},
                                                             {QString(), QJsonArray{}},
                                                             {QStringLiteral("nepting"), QJsonArray{}}};
    run(printer_channel::printXTicket(args));
    // "groupByProviders", then a map of 3: a null key, an empty text key, "nepting".
    const QByteArray key = StandardMessageCodec::encode(QStringLiteral("groupByProviders"));
    const qsizetype at = sent.indexOf(key);
    ASSERT_GE(at, 0);
    EXPECT_EQ(sent.mid(at + key.size(), 5), hex("0d03000c00"));
    EXPECT_EQ(sent.mid(at + key.size() + 5, 4), hex("07000c00"));
}
