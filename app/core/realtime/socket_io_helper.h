#pragma once
// The app's one real-time connection: opened at the end of the start-up loading, kept for the
// process, used by the features that emit through it.

#include "core/realtime/socketio_client.h"

#include <QUrl>

#include <functional>

class SocketIoHelper
{
public:
    static SocketIoHelper& instance();

    // Adds the event handlers to a new connection before it connects, so that no push is missed.
    using HandlerInstaller = std::function<void(SocketIoClient&)>;

    // Replaces the current connection by a new one to the organisation's real-time service, lets
    // `installHandlers` register its handlers, and connects it. Completes once the connection is set
    // up, not when it is connected.
    QCoro::Task<void> initSocketIo(HandlerInstaller installHandlers = {});

    // The current connection, or nothing before the first set-up.
    SocketIoClient* current() const { return m_client.get(); }

    // "wss://<reference>.<domain>" from the real-time domain deployment setting; a setting that is
    // already an address (the demo's loopback back-end) is used as it is.
    static QUrl realtimeAddress(const QString& setting, const QString& organisationReference);

private:
    std::unique_ptr<SocketIoClient> m_client;
};
