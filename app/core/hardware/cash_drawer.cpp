#include "core/hardware/cash_drawer.h"

#include "core/hardware/printer_status.h"
#include "core/hardware/terminal_channels.h"
#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/store/hive_helper.h"
#include "core/task.h"

#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCashDrawer, "pos.hardware.drawer")

namespace {

QCoro::Task<void> postWithoutWaiting(QString path) { co_await baseApi().post(path, QJsonObject()); }

QCoro::Task<void> openThroughChannel()
{
    try {
        co_await cash_drawer_channel::open();
    } catch (const std::exception& e) {
        // A desktop has no drawer of its own; the opening is still recorded below.
        qCDebug(lcCashDrawer) << "cash drawer channel:" << e.what();
    }
}

QString storageLocationId() { return getInString(configBox().get(QStringLiteral("paymentStorageLocation")), u"_id"); }

// The device record's choice; a drawer on the pool printer unless the record says otherwise.
bool drawerOnPoolPrinter()
{
    return getIn(devicesBox().get(QStringLiteral("current_device")), u"pos_use_printer_cashdrawer", true).toBool(true);
}

// Paths are built outside the coroutine: GCC 12 cannot keep an initializer list in a coroutine frame.
QString poolDrawerPath()
{
    return apiPath({QStringLiteral("pool-printers"), printerReference(), QStringLiteral("cash-drawer")});
}

QString locationDrawerPath(const QString& locationId)
{
    return apiPath({QStringLiteral("pos"), QStringLiteral("payment-storage"), QStringLiteral("locations"), locationId,
                    QStringLiteral("cash-drawer")});
}

} // namespace

QCoro::Task<void> openCashDrawer()
{
    try {
        const QString locationId = storageLocationId();
        const bool drawerOnPrinter = drawerOnPoolPrinter();

        if (isApiPrinter() && drawerOnPrinter)
            fireAndForget(postWithoutWaiting(poolDrawerPath()), "pool printer cash drawer");
        else
            fireAndForget(openThroughChannel(), "cash drawer channel");

        co_await baseApi().post(locationDrawerPath(locationId), QJsonObject());
    } catch (const std::exception& e) {
        qCWarning(lcCashDrawer) << "opening the cash drawer failed:" << e.what();
    }
}
