#pragma once
// A Socket.IO client (protocol 5 over Engine.IO 4) on the WebSocket transport only: the server pushes
// events to one namespace, the client emits events (with or without acknowledgement), and a dropped
// connection is re-opened with an exponential back-off until `disconnectFromServer`.
//
// What travels, all as WebSocket text frames:
//   server "0{...}"            Engine.IO open (ping interval and time-out)
//   server "2" / client "3"    heartbeat
//   client "40/pos,{auth}"     namespace connect; server "40/pos,{sid}" or "44/pos,{message}"
//   "42/pos,[event,data]"      event; "42/pos,<id>[...]" asks for the acknowledgement "43/pos,<id>[...]"
//   server "41/pos,"           the server closed the namespace (no reconnection, as in the reference client)

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QWebSocket;

struct SocketIoOptions
{
    // Server address: http(s):// or ws(s)://, host and port; its path and query are ignored.
    QUrl url;
    QString path = QStringLiteral("/realtime");
    QString nsp = QStringLiteral("/pos");
    // Extra query parameters (the device's "serial_number"); every value is encoded as one value.
    QJsonObject query;
    // Sent with the namespace connect; holds the device's API key, so it is never logged.
    QJsonObject auth;

    bool reconnection = true;
    std::chrono::milliseconds reconnectionDelay{500};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    // Longest wait for the namespace to be connected before the attempt counts as failed.
    std::chrono::milliseconds connectTimeout{20000};
};

class SocketIoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SocketIoClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectedChanged)
public:
    // The event's first argument (null when it came without any).
    using EventHandler = std::function<void(const QJsonValue& data)>;

    explicit SocketIoClient(SocketIoOptions options, QObject* parent = nullptr);
    ~SocketIoClient() override;

    // The WebSocket address of the Engine.IO endpoint, query included.
    QUrl endpoint() const;
    const SocketIoOptions& options() const { return m_options; }

    // Opens the connection; reconnects by itself after a drop or a failed attempt.
    void connectToServer();
    // Closes the namespace and the transport, and stops reconnecting.
    void disconnectFromServer();
    bool isConnected() const { return m_state == State::Connected; }

    // Several handlers may listen to one event; they run in the order they were added.
    void on(const QString& event, EventHandler handler);
    void off(const QString& event);

    // Sends an event. While disconnected the packet waits and goes out once connected.
    void emitEvent(const QString& event, const QJsonValue& data = QJsonValue::Undefined);
    // Sends an event and returns the first argument of the server's acknowledgement (null when it
    // acknowledged without one). Throws SocketIoError when no acknowledgement came within `timeout`
    // or the client was destroyed first.
    QCoro::Task<QJsonValue> emitWithAck(QString event, QJsonValue data, std::chrono::milliseconds timeout);

    // Delay before reconnection attempt `attempt` (0-based): reconnectionDelay doubled per attempt,
    // spread by the randomization factor, capped at reconnectionDelayMax.
    std::chrono::milliseconds backoffDelay(int attempt) const;

Q_SIGNALS:
    void connected();
    void disconnected(const QString& reason);
    // The server refused the namespace (its middleware's error, e.g. a wrong API key). No retry follows.
    void connectError(const QJsonValue& data);
    void connectedChanged(bool connected);
    // Every event heard, with all its arguments.
    void eventReceived(const QString& event, const QJsonArray& args);

public:
    // One acknowledgement awaited by `emitWithAck` (shared with its coroutine).
    struct PendingAck;

private:
    enum class State { Idle, Opening, Connected, WaitingToReconnect };

    void openTransport();
    void dropTransport();
    void transportLost(const QString& reason);
    void scheduleReconnect();
    void setState(State state);

    void onTextMessage(const QString& message);
    void onEngineOpen(const QString& payload);
    void onSocketPacket(const QString& packet);
    void onNamespaceConnected();
    void onEvent(int ackId, const QJsonArray& payload);
    void onAck(int ackId, const QJsonArray& payload);
    void resetHeartbeat();

    void sendEnginePacket(const QString& packet);
    void sendSocketPacket(int type, const QString& body, bool bufferWhenOffline);
    QString nspPrefix() const;

    SocketIoOptions m_options;
    QPointer<QWebSocket> m_socket;
    State m_state = State::Idle;
    bool m_engineOpen = false;
    int m_attempts = 0;
    std::chrono::milliseconds m_pingInterval{25000};
    std::chrono::milliseconds m_pingTimeout{20000};

    QTimer m_reconnectTimer;
    QTimer m_connectTimer;
    QTimer m_heartbeatTimer;

    QHash<QString, std::vector<EventHandler>> m_handlers;
    QStringList m_sendBuffer;
    int m_nextAckId = 0;
    QHash<int, std::shared_ptr<PendingAck>> m_acks;
};
