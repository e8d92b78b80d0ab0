#include "core/loader/loader_helper.h"

#include "core/channels/method_channel.h"
#include "core/config/config_file.h"
#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/loader/startup_hooks.h"
#include "core/log.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/platform.h"

#include <QDir>
#include <QVariantMap>

namespace {

void fireStep(const char* key) { eventBus().fire(SplashScreenStep{QString::fromLatin1(key)}); }

// Braced lists are built outside the coroutines: GCC 12 miscompiles an initializer list in a coroutine
// body ("array used as initializer").
QVariantMap infoKey(const QString& key) { return QVariantMap{{QStringLiteral("key"), key}}; }

QString devicePath(const QString& sn) { return apiPath({QStringLiteral("devices"), sn}); }

QVariantMap printerInitArguments(const QJsonValue& answer, const QString& connection)
{
    return QVariantMap{
        {QStringLiteral("name"), getInString(answer, u"device.printer.name")},
        {QStringLiteral("connection"), connection},
        {QStringLiteral("address"),
         getInString(answer, u"device.printer.printer_config.address", QStringLiteral("localhost"))},
    };
}

} // namespace

QCoro::Task<QString> getSystemInfoSN()
{
    Box& config = configBox();
    if (config.get(QStringLiteral("sn_forced")).toBool())
        co_return config.get(QStringLiteral("SN")).toString();
    if (platform().isDesktop())
        co_return QStringLiteral("VIRTUALDEVICE");
    const QVariant answer =
        co_await methodChannelSystem().invokeMethod(QStringLiteral("getInfos"), infoKey(QStringLiteral("SN")));
    co_return answer.toString();
}

QCoro::Task<QString> getSystemInfoModel()
{
    if (platform().isDesktop())
        co_return QStringLiteral("WINDOWS");
    const QVariant answer =
        co_await methodChannelSystem().invokeMethod(QStringLiteral("getInfos"), infoKey(QStringLiteral("MODEL")));
    co_return answer.toString();
}

QString externalStorageFolder() { return HiveHelper::storeFolder(); }

void LoaderHelper::initHive()
{
    fireStep("clean_boxes");
    m_hive.closeBoxes();
    fireStep("open_boxes");
    m_hive.init();
}

bool LoaderHelper::existConfigFile() { return ::existConfigFile(); }

QCoro::Task<void> LoaderHelper::loadSystemInfo()
{
    fireStep("device_infos");
    const QString sn = co_await getSystemInfoSN();
    const QString model = co_await getSystemInfoModel();
    Box& config = configBox();
    config.put(QStringLiteral("SN"), sn);
    config.put(QStringLiteral("MODEL"), model);
}

QCoro::Task<void> LoaderHelper::initConfig()
{
    fireStep("config_file");
    co_await loadSystemInfo();
    const ConfigFileStatus status = readConfigFile();
    if (status != ConfigFileStatus::Ok) {
        // Nothing can be loaded without the server's address and the device's key; the process
        // ends quietly (the reader has logged why), as on a device whose file was removed.
        quitApplication(0);
        throw StartupQuit(0);
    }
}

QCoro::Task<void> LoaderHelper::init()
{
    if (!platform().isDesktop())
        co_await loadSystemInfo();
    m_hive.clearBoxes(false);
    Box& config = configBox();
    config.put(QStringLiteral("version"), QStringLiteral(APP_VERSION));
    co_await initConfig();

    const QString sn = config.get(QStringLiteral("SN")).toString();
    DeviceClient client = getDioDevice();
    const QJsonValue answer = co_await client.getObject(devicePath(sn));
    const QString printerConnection =
        getIn(answer, u"device.printer.printer_config.connection", QStringLiteral("default")).toString();
    config.put(QStringLiteral("printerInitType"), printerConnection);
    config.put(QStringLiteral("printerReference"), getIn(answer, u"device.printer.reference", QString()));
    config.put(QStringLiteral("terminalInitType"),
               getIn(answer, u"device.terminal.terminal_config.connection", QStringLiteral("usb")));
    const QJsonValue terminalAddress = getIn(answer, u"device.terminal.terminal_config.address", QJsonValue());
    if (terminalAddress.isNull())
        config.remove(QStringLiteral("terminalAddress"));
    else
        config.put(QStringLiteral("terminalAddress"), terminalAddress);

    // PAX terminals set their own printer up; elsewhere a printer reached by another kind of
    // connection than the built-in one or the server's pool is told where it is.
    if (!platform().isDesktop() && platform().profile().brand != u"PAX" && printerConnection != u"default"
        && printerConnection != u"api") {
        co_await methodChannelPrinter().invokeMethod(QStringLiteral("init"),
                                                     printerInitArguments(answer, printerConnection));
    }

    co_await loadGlobalConfig();
}

QCoro::Task<void> LoaderHelper::loadGlobalConfig()
{
    DeviceClient client = getDioDevice();
    co_await loadConfig(client);
}
