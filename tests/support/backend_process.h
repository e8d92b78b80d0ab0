#pragma once
// The demo back-end as a child process: started on a free loopback port (or a given one), with its
// test-only routes. Tests do not start one themselves: the program's one process comes with
// BackendFixture (support/backend_fixture.h), which skips where Node.js or the back-end's installed
// modules are missing.

#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <optional>

class BackendProcess
{
public:
    // Seeded desktop device and its API key (backend/seed/devices.json).
    static constexpr const char* kVirtualSerial = "VIRTUALDEVICE";
    static constexpr const char* kVirtualApiKey = "demo-api-key-virtualdevice-0001";

    // Why the back-end cannot run here, or nothing when it can.
    static std::optional<QString> missing();

    explicit BackendProcess(QStringList extraArguments = {});
    ~BackendProcess();
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    // Starts on `port` (0: a free one) and waits for its "LISTENING <port>" line.
    bool start(int port = 0);
    // SIGTERM, then a kill if it has not stopped within a few seconds.
    void stop();
    // Stops and starts again on the same port (fresh seed, connections dropped).
    bool restart();
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // Synchronous JSON requests to `path` on the server (e.g. "/__test/emit", "/api/v2/ping").
    // `status` receives the HTTP status (0 when no answer came); the answer's JSON body is returned.
    QJsonValue postJson(const QString& path, const QJsonValue& body, int* status = nullptr);
    QJsonValue getJson(const QString& path, int* status = nullptr);
    QJsonValue deleteJson(const QString& path, int* status = nullptr);

    // What the back-end wrote on stderr so far (for failure messages).
    QString errorOutput();

private:
    QJsonValue request(const QByteArray& verb, const QString& path, const QJsonValue* body, int* status);

    QStringList m_extraArguments;
    QProcess m_process;
    QByteArray m_stdout;
    QByteArray m_stderr;
    int m_port = 0;
};
