// The Socket.IO client against the demo back-end's real socket.io server, and against a scripted
// WebSocket server for what the real one does too slowly to test (heartbeat time-outs).
#include "core/realtime/socketio_client.h"
#include "support/backend_fixture.h"
#include "support/test_env.h"

#include <QCoroTask>
#include <QHostAddress>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QWebSocket>
#include <QWebSocketServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using testenv::run;

SocketIoOptions deviceOptions(const QString& baseUrl,
                              const QString& apiKey = QString::fromLatin1(BackendProcess::kVirtualApiKey))
{
    SocketIoOptions options;
    options.url = QUrl(baseUrl);
    options.query = QJsonObject{{QStringLiteral("serial_number"), QString::fromLatin1(BackendProcess::kVirtualSerial)}};
    options.auth = QJsonObject{{QStringLiteral("apiKey"), apiKey}};
    return options;
}

class SocketIoBackendTest : public BackendFixture
{
protected:
    QJsonArray connectedSerials()
    {
        QJsonArray serials;
        const QJsonArray sockets =
            backend()
                .getJson(QStringLiteral("/__test/state"))[QStringLiteral("realtime")][QStringLiteral("sockets")]
                .toArray();
        for (const QJsonValue& socket : sockets)
            serials.append(socket[QStringLiteral("serial")]);
        return serials;
    }
};

} // namespace

TEST(SocketIoEndpoint, SerialNumberStaysOneQueryValue)
{
    SocketIoOptions options;
    options.url = QUrl(QStringLiteral("https://acme.realtime.example"));
    options.query = QJsonObject{{QStringLiteral("serial_number"), QStringLiteral("SN 1&EIO=3+x#y")},
                                {QStringLiteral("transport"), QStringLiteral("polling")}};
    const QUrl url = SocketIoClient(options).endpoint();

    EXPECT_EQ(url.scheme(), QStringLiteral("wss"));
    EXPECT_EQ(url.path(), QStringLiteral("/realtime/"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItems(QUrl::FullyDecoded).size(), 3);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("serial_number"), QUrl::FullyDecoded),
              QStringLiteral("SN 1&EIO=3+x#y"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("EIO")), QStringLiteral("4"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("transport")), QStringLiteral("websocket"));
    EXPECT_FALSE(url.hasFragment());
}

TEST(SocketIoBackoff, GrowsFromHalfASecondWithJitterUpToFiveSeconds)
{
    SocketIoClient client(SocketIoOptions{});
    for (int attempt = 0; attempt < 12; ++attempt) {
        SCOPED_TRACE(attempt);
        const double base = std::min(500.0 * (1 << attempt), 1e9);
        const auto delay = client.backoffDelay(attempt).count();
        EXPECT_GE(delay, std::min<qint64>(qint64(base * 0.5), 5000));
        EXPECT_LE(delay, std::min<qint64>(qint64(base * 1.5), 5000));
    }
}

TEST_F(SocketIoBackendTest, ConnectsWithItsSerialAndHearsPushedEvents)
{
    SocketIoClient client(deviceOptions(backend().baseUrl()));
    QJsonValue heard;
    client.on(QStringLiteral("VIRTUALDEVICE:print-lines"), [&](const QJsonValue& data) { heard = data; });
    QSignalSpy connectedChanged(&client, &SocketIoClient::connectedChanged);
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return client.isConnected(); }, 5000)) << backend().errorOutput().toStdString();
    EXPECT_EQ(connectedChanged.size(), 1);
    EXPECT_EQ(connectedSerials(), QJsonArray{QStringLiteral("VIRTUALDEVICE")});

    const QJsonObject data{{QStringLiteral("orderId"), 42},
                           {QStringLiteral("groupUuids"), QJsonArray{QStringLiteral("g1")}}};
    EXPECT_EQ(emitEvent(QStringLiteral("VIRTUALDEVICE:print-lines"), data, QStringLiteral("VIRTUALDEVICE")), 1);
    ASSERT_TRUE(testenv::waitFor([&] { return !heard.isUndefined(); }, 3000));
    EXPECT_EQ(heard, QJsonValue(data));
}

TEST_F(SocketIoBackendTest, EmitWithAckGetsTheServersAnswer)
{
    SocketIoClient client(deviceOptions(backend().baseUrl()));
    QJsonValue redirected;
    client.on(QStringLiteral("VIRTUALDEVICE:order:redirect"), [&](const QJsonValue& data) { redirected = data; });
    // Emitted before the connection is up: the packet waits for it.
    client.connectToServer();
    const QJsonObject request{{QStringLiteral("orderId"), QStringLiteral("ord_1")},
                              {QStringLiteral("serial_number"), QStringLiteral("VIRTUALDEVICE")}};
    const QJsonValue ack = run(client.emitWithAck(QStringLiteral("order:redirect"), request, 5s));
    EXPECT_EQ(ack, QJsonValue(QJsonObject{{QStringLiteral("success"), true}}));
    ASSERT_TRUE(testenv::waitFor([&] { return !redirected.isUndefined(); }, 3000));
    EXPECT_EQ(redirected, QJsonValue(request));

    const QJsonValue refused = run(client.emitWithAck(QStringLiteral("order:redirect"), QJsonObject{}, 5s));
    EXPECT_EQ(refused[QStringLiteral("success")], QJsonValue(false));

    // An event the server does not acknowledge runs into the time-out.
    EXPECT_THROW(run(client.emitWithAck(QStringLiteral("nobody:listens"), QJsonObject{}, 300ms)), SocketIoError);
}

TEST_F(SocketIoBackendTest, ReconnectsWithinFiveSecondsAfterARestart)
{
    SocketIoClient client(deviceOptions(backend().baseUrl()));
    QSignalSpy dropped(&client, &SocketIoClient::disconnected);
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return client.isConnected(); }, 5000));

    ASSERT_TRUE(backend().restart()) << backend().errorOutput().toStdString();
    // The back-off is capped at 5 s; the margin covers the handshake on a loaded machine.
    ASSERT_TRUE(testenv::waitFor([&] { return dropped.size() == 1 && client.isConnected(); }, 5000 + 1000))
        << "dropped " << dropped.size() << " connected " << client.isConnected();
    EXPECT_EQ(connectedSerials(), QJsonArray{QStringLiteral("VIRTUALDEVICE")});

    // The new connection works end to end.
    const QJsonObject request{{QStringLiteral("orderId"), 7},
                              {QStringLiteral("serial_number"), QStringLiteral("VIRTUALDEVICE")}};
    EXPECT_EQ(run(client.emitWithAck(QStringLiteral("order:redirect"), request, 5s))[QStringLiteral("success")],
              QJsonValue(true));
}

TEST_F(SocketIoBackendTest, WrongApiKeyIsRefusedWithoutRetrying)
{
    SocketIoClient client(deviceOptions(backend().baseUrl(), QStringLiteral("not-the-key")));
    QSignalSpy refused(&client, &SocketIoClient::connectError);
    QSignalSpy connected(&client, &SocketIoClient::connected);
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return refused.size() == 1; }, 5000));
    const QJsonValue error = refused.at(0).at(0).value<QJsonValue>();
    EXPECT_EQ(error[QStringLiteral("message")].toString(), QStringLiteral("unauthorized"));

    // Retrying with the same key cannot help: nothing more happens.
    QTest::qWait(1500);
    EXPECT_EQ(refused.size(), 1);
    EXPECT_EQ(connected.size(), 0);
    EXPECT_FALSE(client.isConnected());
    EXPECT_TRUE(connectedSerials().isEmpty());
}

// --- scripted server -----------------------------------------------------------------------------------------

namespace {

// Speaks just enough of the protocol by hand to watch the client's side of it.
class ScriptedServer : public QObject
{
public:
    ScriptedServer() : server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode)
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QWebSocketServer::newConnection, this, [this] {
            QWebSocket* socket = server.nextPendingConnection();
            socket->setParent(this);
            ++connections;
            requests.append(socket->requestUrl());
            QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
                received.append(text);
                if (text.startsWith(QStringLiteral("40/pos,")))
                    socket->sendTextMessage(QStringLiteral("40/pos,{\"sid\":\"s1\"}"));
            });
            last = socket;
            socket->sendTextMessage(QStringLiteral(
                R"(0{"sid":"e1","upgrades":[],"pingInterval":200,"pingTimeout":200,"maxPayload":1000000})"));
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()); }

    QWebSocketServer server;
    QPointer<QWebSocket> last;
    QStringList received;
    QList<QUrl> requests;
    int connections = 0;
};

} // namespace

TEST(SocketIoProtocol, AnswersPingsAndReconnectsWhenThePingsStop)
{
    ScriptedServer server;
    SocketIoClient client(deviceOptions(server.url()));
    QStringList heard;
    client.on(QStringLiteral("booking:updated"),
              [&](const QJsonValue& data) { heard.append(data[QStringLiteral("id")].toString()); });
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return client.isConnected(); }));
    EXPECT_EQ(server.received.value(0), QStringLiteral(R"(40/pos,{"apiKey":"demo-api-key-virtualdevice-0001"})"));
    EXPECT_EQ(QUrlQuery(server.requests.value(0)).queryItemValue(QStringLiteral("serial_number")),
              QStringLiteral("VIRTUALDEVICE"));
    QSignalSpy dropped(&client, &SocketIoClient::disconnected);

    server.last->sendTextMessage(QStringLiteral("2"));
    // An event asking for an acknowledgement, a packet of another namespace and garbage.
    server.last->sendTextMessage(QStringLiteral(R"(42/pos,9["booking:updated",{"id":"b1"}])"));
    server.last->sendTextMessage(QStringLiteral(R"(42/other,["booking:updated",{"id":"x"}])"));
    server.last->sendTextMessage(QStringLiteral("42/pos,[not json"));
    ASSERT_TRUE(testenv::waitFor([&] { return server.received.contains(QStringLiteral("3")) && !heard.isEmpty(); }));
    EXPECT_EQ(heard, QStringList{QStringLiteral("b1")});
    EXPECT_TRUE(testenv::waitFor([&] { return server.received.contains(QStringLiteral("43/pos,9[]")); }));

    // No ping for longer than interval + time-out: the link counts as dead and a new one is opened.
    ASSERT_TRUE(testenv::waitFor([&] { return dropped.size() == 1; }, 3000));
    EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral("ping timeout"));
    EXPECT_TRUE(testenv::waitFor([&] { return server.connections >= 2 && client.isConnected(); }, 3000));
}

TEST(SocketIoProtocol, AServerSideNamespaceCloseIsFinal)
{
    ScriptedServer server;
    SocketIoClient client(deviceOptions(server.url()));
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return client.isConnected(); }));
    QSignalSpy dropped(&client, &SocketIoClient::disconnected);
    server.last->sendTextMessage(QStringLiteral("41/pos,"));
    ASSERT_TRUE(testenv::waitFor([&] { return dropped.size() == 1; }));
    EXPECT_EQ(dropped.at(0).at(0).toString(), QStringLiteral("io server disconnect"));
    QTest::qWait(1200);
    EXPECT_EQ(server.connections, 1);
    EXPECT_FALSE(client.isConnected());
}

TEST(SocketIoProtocol, PendingAcknowledgementsFailWhenTheClientGoes)
{
    auto client = std::make_unique<SocketIoClient>(deviceOptions(QStringLiteral("http://127.0.0.1:9")));
    auto task = client->emitWithAck(QStringLiteral("order:redirect"), QJsonObject{}, 10s);
    client.reset();
    EXPECT_THROW(run(std::move(task)), SocketIoError);
}

TEST(SocketIoProtocol, BufferedEmitsGoOutOnConnectUnlessGivenUp)
{
    ScriptedServer server;
    SocketIoClient client(deviceOptions(server.url()));
    client.emitEvent(QStringLiteral("order:redirect"), QJsonObject{{QStringLiteral("orderId"), 1}});
    EXPECT_THROW(
        run(client.emitWithAck(QStringLiteral("order:redirect"), QJsonObject{{QStringLiteral("orderId"), 2}}, 100ms)),
        SocketIoError);
    client.connectToServer();
    ASSERT_TRUE(testenv::waitFor([&] { return server.received.size() >= 2; }));
    testenv::processEvents();
    EXPECT_EQ(server.received, (QStringList{QStringLiteral(R"(40/pos,{"apiKey":"demo-api-key-virtualdevice-0001"})"),
                                            QStringLiteral(R"(42/pos,["order:redirect",{"orderId":1}])")}));
}
