#include "core/realtime/socketio_client.h"

#include "core/net/api_path.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebSocket>

#include <cmath>
#include <coroutine>
#include <optional>

Q_LOGGING_CATEGORY(lcRealtime, "pos.realtime")

namespace {

// Socket.IO packet types.
enum : int { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Any JSON value (a payload may be an object, a list or a bare text); nothing when it is not JSON.
std::optional<QJsonValue> parseJson(QStringView text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text.toUtf8() + "]", &error);
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

void resumeLater(std::coroutine_handle<> waiter)
{
    // Resumed from the event loop rather than inside the socket's signal: the waiting code may well
    // destroy the client.
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}

} // namespace

struct SocketIoClient::PendingAck
{
    std::optional<QJsonValue> value;
    QString error;
    bool done = false;
    std::coroutine_handle<> waiter;
    QPointer<QTimer> timer;

    void settle()
    {
        done = true;
        if (timer)
            timer->deleteLater();
        if (waiter)
            resumeLater(std::exchange(waiter, {}));
    }
};

namespace {
struct AckAwaiter
{
    std::shared_ptr<SocketIoClient::PendingAck> pending;
    bool await_ready() const noexcept { return pending->done; }
    void await_suspend(std::coroutine_handle<> waiter) { pending->waiter = waiter; }
    QJsonValue await_resume() const
    {
        if (!pending->value)
            throw SocketIoError(pending->error.toStdString());
        return *pending->value;
    }
};
} // namespace

SocketIoClient::SocketIoClient(SocketIoOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options))
{
    m_reconnectTimer.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    m_heartbeatTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &SocketIoClient::openTransport);
    connect(&m_connectTimer, &QTimer::timeout, this, [this] { transportLost(QStringLiteral("timeout")); });
    connect(&m_heartbeatTimer, &QTimer::timeout, this, [this] { transportLost(QStringLiteral("ping timeout")); });
}

SocketIoClient::~SocketIoClient()
{
    // Nobody may wait forever on an acknowledgement that can no longer come.
    const auto acks = std::exchange(m_acks, {});
    for (const auto& pending : acks) {
        pending->error = QStringLiteral("the real-time client was closed");
        pending->settle();
    }
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

QUrl SocketIoClient::endpoint() const
{
    QUrl url = m_options.url;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http")
        url.setScheme(QStringLiteral("ws"));
    else if (scheme == u"https")
        url.setScheme(QStringLiteral("wss"));
    QString path = m_options.path;
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    if (!path.endsWith(u'/'))
        path.append(u'/');
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());

    QJsonObject query = m_options.query;
    // The protocol's own parameters win over any extra one of the same name.
    query.insert(QStringLiteral("EIO"), QStringLiteral("4"));
    query.insert(QStringLiteral("transport"), QStringLiteral("websocket"));
    setUrlQuery(url, query);
    return url;
}

std::chrono::milliseconds SocketIoClient::backoffDelay(int attempt) const
{
    const double base = double(m_options.reconnectionDelay.count()) * std::pow(2.0, std::min(attempt, 30));
    double ms = base;
    if (m_options.randomizationFactor > 0) {
        const double rand = QRandomGenerator::global()->generateDouble();
        const double deviation = std::floor(rand * m_options.randomizationFactor * base);
        ms = (int(std::floor(rand * 10)) & 1) == 0 ? base - deviation : base + deviation;
    }
    ms = std::min(ms, double(m_options.reconnectionDelayMax.count()));
    return std::chrono::milliseconds(qint64(std::max(0.0, ms)));
}

void SocketIoClient::connectToServer()
{
    if (m_state == State::Opening || m_state == State::Connected)
        return;
    m_reconnectTimer.stop();
    m_attempts = 0;
    openTransport();
}

void SocketIoClient::disconnectFromServer()
{
    const bool wasConnected = m_state == State::Connected;
    m_reconnectTimer.stop();
    m_sendBuffer.clear();
    if (wasConnected && m_socket)
        m_socket->sendTextMessage(QStringLiteral("4") + QString::number(Disconnect) + nspPrefix());
    dropTransport();
    setState(State::Idle);
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io client disconnect"));
}

void SocketIoClient::on(const QString& event, EventHandler handler)
{
    if (handler)
        m_handlers[event].push_back(std::move(handler));
}

void SocketIoClient::off(const QString& event) { m_handlers.remove(event); }

void SocketIoClient::emitEvent(const QString& event, const QJsonValue& data)
{
    QJsonArray payload{event};
    if (!data.isUndefined())
        payload.append(data);
    sendSocketPacket(Event, compact(payload), true);
}

QCoro::Task<QJsonValue> SocketIoClient::emitWithAck(QString event, QJsonValue data, std::chrono::milliseconds timeout)
{
    const int id = m_nextAckId++;
    auto pending = std::make_shared<PendingAck>();
    pending->timer = new QTimer(this);
    pending->timer->setSingleShot(true);
    const QString packetBody =
        QString::number(id) + compact(data.isUndefined() ? QJsonArray{event} : QJsonArray{event, data});
    connect(pending->timer, &QTimer::timeout, this, [this, id, event, packetBody] {
        // Given up on: an event still waiting for the connection must not go out later.
        m_sendBuffer.removeAll(QStringLiteral("4") + QString::number(Event) + nspPrefix() + packetBody);
        if (const auto p = m_acks.take(id)) {
            p->error = QStringLiteral("no acknowledgement of %1").arg(event);
            p->settle();
        }
    });
    pending->timer->start(timeout);
    m_acks.insert(id, pending);

    sendSocketPacket(Event, packetBody, true);
    // Nothing of the client is touched after this point: it may be gone when the answer comes.
    // A named awaiter: GCC 12 destroys a braced temporary inside co_await twice.
    AckAwaiter awaiter{std::move(pending)};
    QJsonValue answer = co_await awaiter;
    co_return answer;
}

// --- transport -----------------------------------------------------------------------------------------

void SocketIoClient::openTransport()
{
    dropTransport();
    setState(State::Opening);

    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& message) {
        if (socket == m_socket)
            onTextMessage(message);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] {
        if (socket == m_socket)
            transportLost(QStringLiteral("transport close"));
    });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError) {
                if (socket == m_socket)
                    transportLost(QStringLiteral("transport error: ") + socket->errorString());
            });
    m_connectTimer.start(m_options.connectTimeout);
    socket->open(QNetworkRequest(endpoint()));
}

void SocketIoClient::dropTransport()
{
    m_connectTimer.stop();
    m_heartbeatTimer.stop();
    m_engineOpen = false;
    if (QWebSocket* socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->close();
        else
            socket->abort();
        socket->deleteLater();
    }
}

void SocketIoClient::transportLost(const QString& reason)
{
    if (m_state == State::Idle || m_state == State::WaitingToReconnect)
        return;
    const bool wasConnected = m_state == State::Connected;
    qCInfo(lcRealtime) << "connection lost:" << reason;
    dropTransport();
    QPointer<SocketIoClient> self(this);
    if (m_options.reconnection)
        scheduleReconnect();
    else
        setState(State::Idle);
    if (self && wasConnected)
        Q_EMIT disconnected(reason);
}

void SocketIoClient::scheduleReconnect()
{
    const auto delay = backoffDelay(m_attempts++);
    setState(State::WaitingToReconnect);
    m_reconnectTimer.start(delay);
}

void SocketIoClient::setState(State state)
{
    const bool was = m_state == State::Connected;
    m_state = state;
    const bool is = m_state == State::Connected;
    if (was != is)
        Q_EMIT connectedChanged(is);
}

void SocketIoClient::resetHeartbeat()
{
    // The server pings every interval; silence for longer than interval + time-out means a dead link.
    if (m_engineOpen)
        m_heartbeatTimer.start(m_pingInterval + m_pingTimeout);
}

void SocketIoClient::sendEnginePacket(const QString& packet)
{
    if (m_socket)
        m_socket->sendTextMessage(packet);
}

QString SocketIoClient::nspPrefix() const { return m_options.nsp == u"/" ? QString() : m_options.nsp + u','; }

void SocketIoClient::sendSocketPacket(int type, const QString& body, bool bufferWhenOffline)
{
    const QString packet = QStringLiteral("4") + QString::number(type) + nspPrefix() + body;
    if (m_state == State::Connected && m_socket)
        m_socket->sendTextMessage(packet);
    else if (bufferWhenOffline)
        m_sendBuffer.append(packet);
}

// --- incoming ------------------------------------------------------------------------------------------

void SocketIoClient::onTextMessage(const QString& message)
{
    if (message.isEmpty())
        return;
    resetHeartbeat();
    const QStringView rest = QStringView(message).mid(1);
    switch (message.at(0).unicode()) {
    case '0':
        onEngineOpen(rest.toString());
        break;
    case '1':
        transportLost(QStringLiteral("transport close"));
        break;
    case '2':
        sendEnginePacket(QStringLiteral("3"));
        break;
    case '4':
        onSocketPacket(rest.toString());
        break;
    default: // pong, upgrade, noop: nothing to do on this transport
        break;
    }
}

void SocketIoClient::onEngineOpen(const QString& payload)
{
    const std::optional<QJsonValue> open = parseJson(payload);
    if (!open || !open->isObject()) {
        transportLost(QStringLiteral("parse error"));
        return;
    }
    const QJsonObject handshake = open->toObject();
    m_pingInterval = std::chrono::milliseconds(handshake.value(QStringLiteral("pingInterval")).toInteger(25000));
    m_pingTimeout = std::chrono::milliseconds(handshake.value(QStringLiteral("pingTimeout")).toInteger(20000));
    m_engineOpen = true;
    resetHeartbeat();
    QString connectPacket = QStringLiteral("4") + QString::number(Connect) + nspPrefix();
    if (!m_options.auth.isEmpty())
        connectPacket += compact(m_options.auth);
    sendEnginePacket(connectPacket);
}

void SocketIoClient::onSocketPacket(const QString& packet)
{
    if (packet.isEmpty() || !packet.at(0).isDigit())
        return;
    const int type = packet.at(0).digitValue();
    if (type == BinaryEvent || type == BinaryAck) {
        // The app's events are JSON only; a binary one cannot be rebuilt without its attachments.
        qCWarning(lcRealtime) << "binary packet ignored";
        return;
    }
    qsizetype i = 1;
    QString nsp = QStringLiteral("/");
    if (i < packet.size() && packet.at(i) == u'/') {
        const qsizetype comma = packet.indexOf(u',', i);
        nsp = comma < 0 ? packet.mid(i) : packet.mid(i, comma - i);
        i = comma < 0 ? packet.size() : comma + 1;
    }
    if (nsp != m_options.nsp)
        return;
    int ackId = -1;
    const qsizetype idStart = i;
    while (i < packet.size() && packet.at(i).isDigit())
        ++i;
    if (i > idStart) {
        bool ok = false;
        ackId = QStringView(packet).mid(idStart, i - idStart).toInt(&ok);
        if (!ok || ackId < 0)
            return;
    }
    const QStringView body = QStringView(packet).mid(i);
    std::optional<QJsonValue> payload;
    if (!body.isEmpty()) {
        payload = parseJson(body);
        if (!payload) {
            qCWarning(lcRealtime) << "packet with a payload that is not JSON ignored";
            return;
        }
    }

    switch (type) {
    case Connect:
        onNamespaceConnected();
        break;
    case Disconnect: {
        // The server closed the namespace on purpose: like the reference client, do not come back.
        const bool wasConnected = m_state == State::Connected;
        dropTransport();
        setState(State::Idle);
        if (wasConnected)
            Q_EMIT disconnected(QStringLiteral("io server disconnect"));
        break;
    }
    case Event:
        if (payload && payload->isArray() && !payload->toArray().isEmpty() && payload->toArray().at(0).isString())
            onEvent(ackId, payload->toArray());
        break;
    case Ack:
        if (ackId >= 0)
            onAck(ackId, payload && payload->isArray() ? payload->toArray() : QJsonArray());
        break;
    case ConnectError: {
        // A refusal by the namespace (wrong API key): retrying with the same credentials cannot help.
        qCWarning(lcRealtime) << "namespace refused the connection";
        dropTransport();
        setState(State::Idle);
        Q_EMIT connectError(payload.value_or(QJsonValue()));
        break;
    }
    default:
        break;
    }
}

void SocketIoClient::onNamespaceConnected()
{
    if (m_state != State::Opening)
        return;
    m_connectTimer.stop();
    m_attempts = 0;
    setState(State::Connected);
    const QStringList buffered = std::exchange(m_sendBuffer, {});
    for (const QString& packet : buffered)
        sendEnginePacket(packet);
    qCInfo(lcRealtime) << "connected to" << m_options.nsp;
    Q_EMIT connected();
}

void SocketIoClient::onEvent(int ackId, const QJsonArray& payload)
{
    const QString event = payload.at(0).toString();
    QJsonArray args;
    for (qsizetype i = 1; i < payload.size(); ++i)
        args.append(payload.at(i));
    // The server asked for an acknowledgement: answer at once, before handlers that may close us.
    if (ackId >= 0)
        sendSocketPacket(Ack, QString::number(ackId) + QStringLiteral("[]"), false);

    QPointer<SocketIoClient> self(this);
    const auto handlers = m_handlers.value(event);
    const QJsonValue data = args.isEmpty() ? QJsonValue(QJsonValue::Null) : args.at(0);
    for (const EventHandler& handler : handlers) {
        try {
            handler(data);
        } catch (const std::exception& e) {
            qCWarning(lcRealtime) << "handler of" << event << "failed:" << e.what();
        }
        if (!self)
            return;
    }
    Q_EMIT eventReceived(event, args);
}

void SocketIoClient::onAck(int ackId, const QJsonArray& payload)
{
    const auto pending = m_acks.take(ackId);
    if (!pending)
        return;
    pending->value = payload.isEmpty() ? QJsonValue(QJsonValue::Null) : payload.at(0);
    pending->settle();
}
