#include "core/network_scanner/terminal_lookup.h"

#include "core/i18n.h"
#include "core/platform.h"

#include <QRegularExpression>

#include <vector>

namespace {
const QRegularExpression& macPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9A-Fa-f]{2}[:-]){5}([0-9A-Fa-f]{2})$"));
    return pattern;
}

const QRegularExpression& ipv4Pattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
                       "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$"));
    return pattern;
}

// The neighbour table exists on every system we run on; only its program differs.
constexpr std::chrono::seconds kToolTimeout{5};
// A ping that gets no answer gives up after about ten seconds.
constexpr std::chrono::seconds kPingTimeout{15};

// Outside the coroutines: GCC 12 cannot keep an initializer list in a coroutine frame.
QStringList pingArguments(const QString& address) { return {QStringLiteral("-c"), QStringLiteral("1"), address}; }
} // namespace

bool validateMACAddress(const QString& text) { return macPattern().match(text).hasMatch(); }

bool validateIP4Address(const QString& text) { return ipv4Pattern().match(text).hasMatch(); }

std::optional<QString> ipFromNeighbourTable(const QString& table, const QString& mac)
{
    if (!validateMACAddress(mac))
        return std::nullopt;
    const QString wanted = mac.toUpper();
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList lines = table.split(u'\n');
    for (const QString& line : lines) {
        if (!line.toUpper().contains(wanted))
            continue;
        const QStringList fields = line.trimmed().split(blanks, Qt::SkipEmptyParts);
        if (!fields.isEmpty())
            return fields.first();
    }
    return std::nullopt;
}

std::optional<QString> lastIPv4In(const QString& text)
{
    static const QRegularExpression quad(
        QStringLiteral("(?<![0-9.])(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})(?![0-9])"));
    std::optional<QString> last;
    auto it = quad.globalMatch(text);
    while (it.hasNext()) {
        const QString candidate = it.next().captured(1);
        last = candidate;
    }
    if (last && !validateIP4Address(*last))
        return std::nullopt;
    return last;
}

QCoro::Task<std::optional<QString>> findIpFromMac(ProcessRunner& runner, QString mac)
{
    if (!validateMACAddress(mac))
        co_return std::nullopt;
#ifdef Q_OS_WIN
    const auto table = co_await runner.run(QStringLiteral("arp"), QStringList() << QStringLiteral("-a"), kToolTimeout);
#else
    const auto table =
        co_await runner.run(QStringLiteral("ip"), QStringList() << QStringLiteral("neigh"), kToolTimeout);
#endif
    if (!table)
        co_return std::nullopt;
    co_return ipFromNeighbourTable(*table, mac);
}

QCoro::Task<std::optional<QString>> getGatewayIP(ProcessRunner& runner)
{
    // The routing table is read on the terminals only.
    if (platform().isDesktop())
        co_return std::nullopt;
    const auto routes =
        co_await runner.run(QStringLiteral("ip"), QStringList() << QStringLiteral("route"), kToolTimeout);
    if (!routes)
        co_return std::nullopt;
    co_return lastIPv4In(*routes);
}

QCoro::Task<std::optional<QString>> pingSubnetForMac(ProcessRunner& runner, QString mac,
                                                     std::function<void(const QString&)> status)
{
    if (status)
        status(i18n(QStringLiteral("network.detecting")));
    // Nothing to find for a text that is not a MAC address: no sweep.
    if (!validateMACAddress(mac))
        co_return std::nullopt;
    const std::optional<QString> gateway = co_await getGatewayIP(runner);
    if (!gateway)
        co_return std::nullopt;
    const QString prefix = gateway->section(u'.', 0, 2);
    std::vector<QCoro::Task<std::optional<QString>>> pings;
    pings.reserve(254);
    for (int n = 1; n <= 254; ++n)
        pings.push_back(
            runner.run(QStringLiteral("ping"), pingArguments(prefix + u'.' + QString::number(n)), kPingTimeout));
    for (auto& ping : pings)
        co_await std::move(ping);
    co_return co_await findIpFromMac(runner, mac);
}
