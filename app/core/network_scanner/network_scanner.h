#pragma once
// Finding the hosts of the local /24 subnet that accept connections on the card terminal's port, with
// their host names. The screen only knows the interface, so tests hand it results instead of sweeping
// a network.

#include "core/network_scanner/process_runner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>

struct ScannedHost
{
    QString address;
    QString hostName; // "Unknown" when nothing names it
    bool operator==(const ScannedHost&) const = default;
};

// The device has no usable IPv4 address to scan from.
class NetworkScanError : public std::runtime_error
{
public:
    NetworkScanError() : std::runtime_error("Impossible de récupérer l'IP locale") {}
};

class NetworkScanner
{
public:
    virtual ~NetworkScanner() = default;
    // The answering hosts in the scan's order (host 1 to 254). Throws NetworkScanError.
    virtual QCoro::Task<QList<ScannedHost>> scanLocalNetwork() = 0;
};

// One network interface as the system lists it.
struct LocalInterface
{
    QString name;
    bool loopback = false; // the interface's own loopback flag
    QStringList ipv4Addresses;
};

// The interfaces of this machine, in the system's order.
QList<LocalInterface> systemInterfaces();

// The first IPv4 address, neither loopback nor link-local ("169.254."), of the interfaces that are not
// loopback. The loopback test reads the flag, not the name: a Wi-Fi card may be called "wlo1".
std::optional<QString> pickLocalIPv4(const QList<LocalInterface>& interfaces);

// A host name from the output of "host <address>" ("... domain name pointer name.") or of
// "nslookup <address>" ("Name:    name"); nothing when the output names nobody.
std::optional<QString> hostNameFromHostOutput(const QString& output);
std::optional<QString> hostNameFromNslookupOutput(const QString& output);

// The real scanner: 254 connection attempts at once on the subnet of the local address.
class SubnetScanner final : public NetworkScanner
{
public:
    struct Options
    {
        quint16 port = 8888;
        std::chrono::milliseconds connectTimeout{500};
        std::chrono::milliseconds lookupTimeout{1000};
        std::function<QList<LocalInterface>()> interfaces = systemInterfaces;
        ProcessRunner* runner = nullptr; // the system's when null
    };

    SubnetScanner() = default;
    explicit SubnetScanner(Options options) : m_options(std::move(options)) {}

    QCoro::Task<QList<ScannedHost>> scanLocalNetwork() override;
    // Hosts 1 to 254 of `prefix` ("192.168.1"), all at once.
    QCoro::Task<QList<ScannedHost>> scanSubnet(QString prefix);

    // The name of one address: reverse look-up first, then the system's look-up tool.
    QCoro::Task<QString> hostName(QString address);

private:
    QCoro::Task<std::optional<ScannedHost>> probe(QString address);
    ProcessRunner& runner() const { return m_options.runner ? *m_options.runner : systemProcessRunner(); }

    Options m_options;
};
