#pragma once
// The report of the device's metadata sent once per start (network round-trip times, size of the
// local store, versions), and the reachability probe that the splash also uses.

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

class DeviceClient;

// Mean time in milliseconds of `count` GETs of `url` (the answers are not read), as digits; "0" when
// below one millisecond; "error" when a request fails (already reported by the client).
QCoro::Task<QString> testPing(QString url, int count = 5);

// The address the splash's reachability test asks: the deployment's ping address, or the server's
// own "/api/v2/ping" when the deployment sets none (the configuration file is read for it on the
// first start after provisioning). Empty when neither is known: there is nothing to test then.
QCoro::Task<QString> reachabilityAddress();

// The current connectivity kind: "wifi", "mobile", "ethernet", "bluetooth", "none" or "other".
QString connectivityName();

// The "storage" part of the report: every box's stored size in kilobytes, in box order.
QJsonObject storageReport();

// Builds the report and posts it to "/devices/<SN>/metadata"; throws what the request throws.
QCoro::Task<void> saveMetadata(DeviceClient& client);
