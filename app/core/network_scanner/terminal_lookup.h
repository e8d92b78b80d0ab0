#pragma once
// Where a card terminal configured by address sits on the local network: address patterns, the
// neighbour table and the ping sweep of the gateway's subnet. Programs get only addresses that passed
// the patterns.

#include "core/network_scanner/process_runner.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// Six pairs of hexadecimal digits separated by ":" or "-".
bool validateMACAddress(const QString& text);
// Four numbers from 0 to 255 separated by points (leading zeros allowed up to three digits).
bool validateIP4Address(const QString& text);

// The first field of the first line of a neighbour table that holds `mac` (case ignored); nothing for
// a text that is not a MAC address (an empty text would match every line).
std::optional<QString> ipFromNeighbourTable(const QString& table, const QString& mac);
// The last dotted quad of a text that is a valid IPv4 address.
std::optional<QString> lastIPv4In(const QString& text);

// The IPv4 address of `mac` in the system's neighbour table ("ip neigh", or "arp -a" on Windows).
QCoro::Task<std::optional<QString>> findIpFromMac(ProcessRunner& runner, QString mac);
// An address of the device's routing table ("ip route"); terminals only, nothing on a desktop.
QCoro::Task<std::optional<QString>> getGatewayIP(ProcessRunner& runner);
// Pings every host of the gateway's /24 at once so that the neighbour table learns them, then looks
// `mac` up there. `status` hears the translated status text.
QCoro::Task<std::optional<QString>> pingSubnetForMac(ProcessRunner& runner, QString mac,
                                                     std::function<void(const QString&)> status = {});
