#include "domain/settings_screen/device_actions.h"

#include "core/app_exit.h"
#include "core/config/config_file.h"
#include "core/json_path.h"
#include "core/loader/loader_helper.h"
#include "core/log_upload.h"
#include "core/net/api_helper.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/server_answer.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace settings_screen {
namespace {

// Braced lists and literals stay out of the coroutines below: GCC 12 cannot keep them in a frame.
QJsonObject ticketFieldsQuery() { return {{u"fields"_s, u"posTicketImage,posTicketStartText,posTicketEndText"_s}}; }

// Stores the three ticket keys in order, a missing one as ""; gives the logo's identifier.
QString storeTicketTexts(const QJsonValue& answer)
{
    Box& config = configBox();
    for (const QString& key : {u"posTicketStartText"_s, u"posTicketEndText"_s, u"posTicketImage"_s})
        config.put(key, getIn(answer, key, QJsonValue(QString())));
    return config.get(u"posTicketImage"_s).toString();
}

QString loggedInUserId() { return getIn(accountBox().get(u"user"_s), u"_id").toString(); }

QString nfcTagPath() { return apiPath({u"pos"_s, u"accounts"_s, loggedInUserId(), u"nfc-tag"_s}); }

template <typename T>
QCoro::Task<void> awaitDropping(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// The loader's download for `reload`, not yet awaited (GCC 12 mishandles a co_await inside a switch).
QCoro::Task<void> startReload(Reload reload, LoaderHelper& loader, DeviceClient& client)
{
    switch (reload) {
    case Reload::Premises:
        return awaitDropping(loader.loadPremises(client));
    case Reload::Rooms:
        return awaitDropping(loader.loadRooms(client));
    case Reload::ProductCategories:
        return awaitDropping(loader.loadProductCategories(client));
    case Reload::Products:
        return awaitDropping(loader.loadProducts(client));
    case Reload::Attributes:
        return awaitDropping(loader.loadAttributes(client));
    case Reload::AttributeValues:
        return awaitDropping(loader.loadAttributeValues(client));
    case Reload::Coupons:
        return awaitDropping(loader.loadCoupons(client));
    case Reload::PaymentModes:
        return awaitDropping(loader.loadPaymentModes(client));
    case Reload::CustomerCategories:
        return awaitDropping(loader.loadCustomerCategories(client));
    case Reload::Resources:
        return loader.loadResources(client);
    case Reload::GridLayouts:
        return awaitDropping(loader.loadGridLayouts(client));
    case Reload::Customization:
        break;
    }
    return loader.loadOrganizationCustomization(client);
}

} // namespace

QList<ReloadTile> reloadTiles(Layout layout)
{
    QList<ReloadTile> tiles{
        {Reload::Premises, u"settings.reload_premises"_s},
        {Reload::Rooms, u"settings.reload_rooms"_s},
        {Reload::ProductCategories, u"settings.reload_product_categories"_s},
        {Reload::Products, u"settings.reload_products"_s},
        {Reload::Attributes, u"settings.reload_attributes"_s},
        {Reload::AttributeValues, u"settings.reload_attribute_values"_s},
        {Reload::Coupons, u"settings.reload_coupons"_s},
        {Reload::PaymentModes, u"settings.reload_payment_modes"_s},
        {Reload::CustomerCategories, u"settings.reload_customer_categories"_s},
        {Reload::Resources, u"settings.reload_resources"_s},
    };
    if (layout == Layout::Large)
        tiles.append({Reload::GridLayouts, u"settings.reload_grid_layouts"_s});
    tiles.append({Reload::Customization, u"settings.reload_customization"_s});
    return tiles;
}

QCoro::Task<bool> reloadList(Reload reload)
{
    LoaderHelper loader;
    DeviceClient client = getDioDevice();
    try {
        co_await startReload(reload, loader, client);
    } catch (const std::exception&) {
        // Reported by the device client (log entry and red banner).
        co_return false;
    }
    co_return true;
}

QCoro::Task<ResetOutcome> resetDevice()
{
    try {
        co_await processLog();
    } catch (const std::exception&) {
        // The log goes if it can; the reset goes on either way.
    }
    if (!removeConfigFile())
        co_return ResetOutcome::ConfigFileKept;
    HiveHelper().clearBoxes(true);
    quitApplication(0);
    co_return ResetOutcome::Quitting;
}

QCoro::Task<bool> refreshTicketCustomization(Layout layout)
{
    DeviceClient client = getDioDevice();
    try {
        if (layout == Layout::Phone) {
            const QString path = QStringLiteral("/organization/customization");
            const QJsonObject query = ticketFieldsQuery();
            const QJsonValue answer = co_await client.getObject(path, query);
            const QString image = storeTicketTexts(answer);
            if (image.isEmpty())
                co_return true;
            const bool written = co_await downloadTicketLogo(image);
            co_return written;
        }
        LoaderHelper loader;
        co_await loader.loadOrganizationCustomization(client);
        const bool written = co_await loader.loadTicketCustomizations();
        co_return written;
    } catch (const std::exception&) {
        co_return false; // reported by the device client
    }
}

QCoro::Task<bool> registerUserNfcTag(QString tag)
{
    // Without a logged-in user there is no account to give the badge to.
    if (loggedInUserId().isEmpty())
        co_return false;
    const QString path = nfcTagPath();
    QJsonObject body;
    body.insert(QStringLiteral("nfc_tag"), tag);
    const std::optional<QJsonValue> reply = co_await baseApi().post(path, body);
    co_return ServerAnswer(reply).accepted();
}

} // namespace settings_screen
