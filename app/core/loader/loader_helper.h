#pragma once
// Everything the device loads at start-up: its identity, the configuration file, its own record and
// the organisation's data, written into the local store. Each download is also a step of its own that
// the settings screens call to reload one list.

#include "core/store/hive_helper.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <exception>

class DeviceClient;

// Thrown after the quit hook was called because the configuration file cannot be used: the loading
// stops there without reporting an error (the process is ending).
class StartupQuit : public std::exception
{
public:
    explicit StartupQuit(int exitCode) : exitCode(exitCode) {}
    const char* what() const noexcept override { return "the application is quitting"; }
    int exitCode;
};

// The identity of the device: "VIRTUALDEVICE" / "WINDOWS" on a desktop (unless a serial was forced at
// provisioning), otherwise what the terminal's system channel reports.
QCoro::Task<QString> getSystemInfoSN();
QCoro::Task<QString> getSystemInfoModel();

// The folder of the icon, customer-display and ticket-logo files: the documents folder, plus "pos" on
// a desktop.
QString externalStorageFolder();

class LoaderHelper
{
public:
    // Before the first frame: closes what this helper opened (nothing, at start-up) and opens every box.
    void initHive();
    // Whether the configuration file exists (creating its folder when missing).
    bool existConfigFile();

    // The start of the splash loading: identity, clearing of the boxes, configuration file, device
    // record, then every download. Throws what a request throws, or StartupQuit.
    QCoro::Task<void> init();
    QCoro::Task<void> loadSystemInfo();
    // Reads the configuration file into the config box, or quits the application.
    QCoro::Task<void> initConfig();

    QCoro::Task<void> loadGlobalConfig();
    QCoro::Task<void> loadConfig(DeviceClient& client);

    QCoro::Task<void> loadOrganizationInfos(DeviceClient& client);
    QCoro::Task<void> loadOrganizationCustomization(DeviceClient& client);
    QCoro::Task<void> loadResources(DeviceClient& client);
    QCoro::Task<void> loadStorageLocation(DeviceClient& client);
    QCoro::Task<void> loadStorageLocations(DeviceClient& client);
    QCoro::Task<QJsonArray> loadDevices(DeviceClient& client);
    QCoro::Task<QJsonValue> loadProducts(DeviceClient& client);
    QCoro::Task<QJsonValue> loadPremises(DeviceClient& client);
    QCoro::Task<QJsonValue> loadRooms(DeviceClient& client);
    QCoro::Task<QJsonValue> loadAccounts(DeviceClient& client);
    QCoro::Task<QJsonValue> loadMembers(DeviceClient& client);
    QCoro::Task<QJsonValue> loadPaymentModes(DeviceClient& client);
    QCoro::Task<QJsonValue> loadCustomerCategories(DeviceClient& client);
    QCoro::Task<QJsonValue> loadProductCategories(DeviceClient& client);
    QCoro::Task<QJsonValue> loadPriceCategories(DeviceClient& client);
    QCoro::Task<QJsonArray> loadAttributes(DeviceClient& client);
    QCoro::Task<QJsonArray> loadAttributeValues(DeviceClient& client);
    QCoro::Task<QJsonArray> loadTags(DeviceClient& client);
    QCoro::Task<QJsonArray> loadFloorPlans(DeviceClient& client);
    QCoro::Task<QJsonArray> loadTemplates(DeviceClient& client);
    QCoro::Task<QJsonArray> loadGridLayouts(DeviceClient& client);
    QCoro::Task<QJsonValue> loadCoupons(DeviceClient& client);
    // Whether every picture was written (a fresh folder replaces the old one only then).
    QCoro::Task<bool> loadSecondScreenImages();
    QCoro::Task<void> loadSecondScreenVideo(DeviceClient& client);
    // Whether the ticket logo was written (or none was needed); the old file stays otherwise.
    QCoro::Task<bool> loadTicketCustomizations();

    HiveHelper& hive() { return m_hive; }

private:
    HiveHelper m_hive;
};

// The ticket logo "organization_icon/icon.jpg" (426 × 240 on white) of the image `identifier`, written
// into a fresh folder that replaces the old one only when it arrived whole.
QCoro::Task<bool> downloadTicketLogo(QString identifier);
