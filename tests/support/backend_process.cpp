#include "support/backend_process.h"
#include "support/test_env.h"

#include "core/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

namespace {

QString backendDir() { return QDir(testenv::sourceDir()).filePath(QStringLiteral("backend")); }

QString nodeProgram() { return QStandardPaths::findExecutable(QStringLiteral("node")); }

constexpr int kStartTimeoutMs = 20000;
constexpr int kRequestTimeoutMs = 10000;

} // namespace

std::optional<QString> BackendProcess::missing()
{
    if (nodeProgram().isEmpty())
        return QStringLiteral("node is not installed");
    const QDir dir(backendDir());
    if (!QFileInfo::exists(dir.filePath(QStringLiteral("server.js"))))
        return QStringLiteral("backend/server.js is missing");
    if (!QFileInfo(dir.filePath(QStringLiteral("node_modules"))).isDir())
        return QStringLiteral("backend/node_modules is missing (run npm ci in backend/)");
    return std::nullopt;
}

BackendProcess::BackendProcess(QStringList extraArguments) : m_extraArguments(std::move(extraArguments)) {}

BackendProcess::~BackendProcess() { stop(); }

bool BackendProcess::start(int port)
{
    if (isRunning())
        return true;
    m_stdout.clear();
    m_process.setProgram(nodeProgram());
    m_process.setWorkingDirectory(backendDir());
    // The back-end's clock starts at the app's reading, at every start: the two agree after a restart,
    // under a test clock moved forward and under a faked system time alike.
    m_process.setArguments(QStringList{QDir(backendDir()).filePath(QStringLiteral("server.js")),
                                       QStringLiteral("--port"), QString::number(port), QStringLiteral("--test-routes"),
                                       QStringLiteral("--now"), appclock::now().toUTC().toString(Qt::ISODateWithMs)}
                           + m_extraArguments);
    m_process.start();
    if (!m_process.waitForStarted(kStartTimeoutMs))
        return false;

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStartTimeoutMs) {
        const qsizetype end = m_stdout.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = m_stdout.left(end).trimmed();
            if (line.startsWith("LISTENING ")) {
                bool ok = false;
                const int listening = line.mid(10).toInt(&ok);
                if (ok && listening > 0) {
                    m_port = listening;
                    return true;
                }
            }
            m_stdout.remove(0, end + 1);
            continue;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
        m_process.waitForReadyRead(200);
        m_stdout += m_process.readAllStandardOutput();
        m_stderr += m_process.readAllStandardError();
    }
    m_stderr += m_process.readAllStandardError();
    stop();
    return false;
}

void BackendProcess::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
    m_stderr += m_process.readAllStandardError();
}

bool BackendProcess::restart()
{
    const int port = m_port;
    stop();
    // The port was just released; a few tries cover a slow close on a loaded machine.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (start(port))
            return true;
        QThread::msleep(200);
    }
    return false;
}

QString BackendProcess::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString BackendProcess::errorOutput()
{
    if (isRunning())
        m_stderr += m_process.readAllStandardError();
    return QString::fromUtf8(m_stderr);
}

QJsonValue BackendProcess::postJson(const QString& path, const QJsonValue& body, int* status)
{
    return request("POST", path, &body, status);
}

QJsonValue BackendProcess::getJson(const QString& path, int* status) { return request("GET", path, nullptr, status); }

QJsonValue BackendProcess::deleteJson(const QString& path, int* status)
{
    return request("DELETE", path, nullptr, status);
}

QJsonValue BackendProcess::request(const QByteArray& verb, const QString& path, const QJsonValue* body, int* status)
{
    // Owned by the application, so that it goes (and its network thread stops) before the program's
    // exit: a manager left alive past it kept its thread running while the statics went, and the test
    // program now and then crashed after its tests had passed. Made again for a later application.
    static QPointer<QNetworkAccessManager> manager;
    if (!manager)
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(QUrl(baseUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QByteArray payload;
    if (body) {
        payload = body->isObject()  ? QJsonDocument(body->toObject()).toJson(QJsonDocument::Compact)
                  : body->isArray() ? QJsonDocument(body->toArray()).toJson(QJsonDocument::Compact)
                                    : QByteArray("null");
    }
    QNetworkReply* reply = body            ? manager->sendCustomRequest(request, verb, payload)
                           : verb == "GET" ? manager->get(request)
                                           : manager->sendCustomRequest(request, verb);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(kRequestTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    if (!reply->isFinished())
        reply->abort();

    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    reply->deleteLater();
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue();
}
