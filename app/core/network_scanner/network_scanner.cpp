#include "core/network_scanner/network_scanner.h"

#include "core/network_scanner/first_of.h"
#include "core/network_scanner/terminal_lookup.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Reverse look-up with a time-out; nothing when the address has no name of its own.
QCoro::Task<std::optional<QString>> reverseLookup(QString address, std::chrono::milliseconds timeout)
{
    auto context = std::make_unique<QObject>();
    auto name = std::make_shared<QString>();
    FirstOf<bool> waiter;
    auto finish = waiter.finisher();
    const int id = QHostInfo::lookupHost(address, context.get(), [finish, name](const QHostInfo& info) {
        if (info.error() == QHostInfo::NoError)
            *name = info.hostName();
        finish(true);
    });
    QTimer::singleShot(timeout, context.get(), [finish] { finish(false); });
    const bool answered = co_await waiter;
    if (!answered)
        QHostInfo::abortHostLookup(id);
    if (!answered || name->isEmpty() || *name == address)
        co_return std::nullopt;
    co_return *name;
}

} // namespace

QList<LocalInterface> systemInterfaces()
{
    QList<LocalInterface> out;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        LocalInterface entry;
        entry.name = iface.name();
        entry.loopback = iface.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry& address : iface.addressEntries()) {
            if (address.ip().protocol() == QAbstractSocket::IPv4Protocol)
                entry.ipv4Addresses.append(address.ip().toString());
        }
        out.append(entry);
    }
    return out;
}

std::optional<QString> pickLocalIPv4(const QList<LocalInterface>& interfaces)
{
    for (const LocalInterface& iface : interfaces) {
        if (iface.loopback)
            continue;
        for (const QString& address : iface.ipv4Addresses) {
            if (!validateIP4Address(address) || QHostAddress(address).isLoopback() || address.startsWith(u"169.254"))
                continue;
            return address;
        }
    }
    return std::nullopt;
}

std::optional<QString> hostNameFromHostOutput(const QString& output)
{
    static const QRegularExpression pointer(QStringLiteral("pointer (.+)\\."));
    const auto match = pointer.match(output);
    if (!match.hasMatch() || match.captured(1).trimmed().isEmpty())
        return std::nullopt;
    return match.captured(1).trimmed();
}

std::optional<QString> hostNameFromNslookupOutput(const QString& output)
{
    static const QRegularExpression name(QStringLiteral("Name:\\s+(.+)"));
    const auto match = name.match(output);
    if (!match.hasMatch() || match.captured(1).trimmed().isEmpty())
        return std::nullopt;
    return match.captured(1).trimmed();
}

QCoro::Task<QList<ScannedHost>> SubnetScanner::scanLocalNetwork()
{
    const std::optional<QString> local =
        pickLocalIPv4(m_options.interfaces ? m_options.interfaces() : QList<LocalInterface>());
    if (!local)
        throw NetworkScanError();
    co_return co_await scanSubnet(local->section(u'.', 0, 2));
}

QCoro::Task<QList<ScannedHost>> SubnetScanner::scanSubnet(QString prefix)
{
    // Every probe starts now; awaiting them in order takes as long as the slowest one.
    std::vector<QCoro::Task<std::optional<ScannedHost>>> probes;
    probes.reserve(254);
    for (int n = 1; n <= 254; ++n)
        probes.push_back(probe(prefix + u'.' + QString::number(n)));
    QList<ScannedHost> hosts;
    for (auto& task : probes) {
        if (auto host = co_await std::move(task))
            hosts.append(*host);
    }
    co_return hosts;
}

QCoro::Task<std::optional<ScannedHost>> SubnetScanner::probe(QString address)
{
    auto* socket = new QTcpSocket();
    FirstOf<bool> waiter;
    auto finish = waiter.finisher();
    QObject::connect(socket, &QTcpSocket::connected, socket, [finish] { finish(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [finish] { finish(false); });
    QTimer::singleShot(m_options.connectTimeout, socket, [finish] { finish(false); });
    socket->connectToHost(QHostAddress(address), m_options.port);
    const bool connected = co_await waiter;
    socket->abort();
    socket->deleteLater();
    if (!connected)
        co_return std::nullopt;
    // Awaited in a statement of its own: GCC 12 frees a braced temporary that holds a co_await too early.
    const QString name = co_await hostName(address);
    ScannedHost host;
    host.address = address;
    host.hostName = name;
    co_return host;
}

QCoro::Task<QString> SubnetScanner::hostName(QString address)
{
    if (auto name = co_await reverseLookup(address, m_options.lookupTimeout))
        co_return *name;
    // Only addresses we built ourselves reach a program, and they must still look like one.
    // (Argument lists are built with <<: GCC 12 cannot keep an initializer list in a coroutine frame.)
    if (validateIP4Address(address)) {
#ifdef Q_OS_WIN
        const auto output =
            co_await runner().run(QStringLiteral("nslookup"), QStringList() << address, std::chrono::seconds(5));
        if (output)
            if (auto name = hostNameFromNslookupOutput(*output))
                co_return *name;
#else
        const auto output =
            co_await runner().run(QStringLiteral("host"), QStringList() << address, std::chrono::seconds(5));
        if (output)
            if (auto name = hostNameFromHostOutput(*output))
                co_return *name;
#endif
    }
    co_return QStringLiteral("Unknown");
}
