// The organisation's downloads of the start-up, in their order, and the list reloads of the settings.
#include "core/loader/device_metadata.h"
#include "core/loader/loader_helper.h"
#include "core/loader/loader_images.h"
#include "core/loader/settings_rules.h"
#include "core/loader/stored_accounts.h"

#include "core/event_bus.h"
#include "core/events.h"
#include "core/json_path.h"
#include "core/log.h"
#include "core/net/api_path.h"
#include "core/net/device_client.h"
#include "core/net/http_client.h"
#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

namespace {

void fireStep(const char* key) { eventBus().fire(SplashScreenStep{QString::fromLatin1(key)}); }

QString serialNumber() { return configBox().get(QStringLiteral("SN")).toString(); }

// Braced lists are built outside the coroutines: GCC 12 miscompiles an initializer list in a coroutine
// body ("array used as initializer").
QJsonObject oneQuery(const QString& key, const QString& value) { return QJsonObject{{key, value}}; }

QJsonObject serialQuery() { return oneQuery(QStringLiteral("serial_number"), serialNumber()); }

QString devicePath(const QString& sn) { return apiPath({QStringLiteral("devices"), sn}); }

QString storageLocationPath(const QString& sn)
{
    return apiPath({QStringLiteral("pos"), QStringLiteral("payment-storage"), QStringLiteral("location"), sn});
}

// Writes `value` under `key`, or removes the key when there is nothing to keep.
void putOrRemove(Box& box, const QString& key, const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        box.remove(key);
    else
        box.put(key, value);
}

// The answer's `key` as the path reader gives it: an absent key or an empty text is the empty text.
QJsonValue field(const QJsonValue& answer, const QString& key) { return getIn(answer, QStringList{key}); }

// The answer's `key` when it is a list, otherwise an empty list.
QJsonArray listOrEmpty(const QJsonValue& answer, const QString& key)
{
    return getIn(answer, QStringList{key}, QJsonArray()).toArray();
}

// Stored data keeps its type. A download whose `key` (in `holder`: the answer, or a record of it named
// by `where`) holds another type than its box keeps (a text, a map or a number where a list is kept,
// or the reverse) is not what it claims: nothing of it is written, so the box keeps what it held, and
// it fails like a download that got no answer (one log entry, one red banner, thrown). Absent and null
// are no value: each download's own rule gives them their meaning.
void requireType(const DeviceClient& client, const QString& path, const QJsonObject& query, const QJsonValue& holder,
                 const QString& key, QJsonValue::Type type, const QString& where = {})
{
    const QJsonValue value = holder.toObject().value(key);
    if (value.isUndefined() || value.isNull() || value.type() == type)
        return;
    const QString name = where.isEmpty() ? key : where + u'.' + key;
    throw client.reportUnusable(path, query,
                                QStringLiteral("\"%1\" holds %2 where %3 is expected")
                                    .arg(name, jsonTypeName(value), jsonTypeName(QJsonValue(type))));
}

void requireList(const DeviceClient& client, const QString& path, const QJsonObject& query, const QJsonValue& answer,
                 const QString& key)
{
    requireType(client, path, query, answer, key, QJsonValue::Array);
}

// The plain downloads: one step, one GET, the answer's list under `key` into the box's "list".
// Parameters by value: a coroutine keeps its arguments across suspensions.
QCoro::Task<QJsonArray> loadList(DeviceClient& client, const char* step, QString path, QString key, Box& box,
                                 QJsonObject query = {})
{
    fireStep(step);
    const QJsonValue answer = co_await client.getObject(path, query);
    requireList(client, path, query, answer, key);
    const QJsonArray list = listOrEmpty(answer, key);
    box.put(QStringLiteral("list"), list);
    co_return list;
}

// Lists stored as they came (the empty text when the answer lacks `key`) under the box's `boxKey`.
QCoro::Task<QJsonValue> loadField(DeviceClient& client, const char* step, QString path, QString key, Box& box,
                                  QString boxKey = QStringLiteral("list"), QJsonObject query = {})
{
    fireStep(step);
    const QJsonValue answer = co_await client.getObject(path, query);
    requireList(client, path, query, answer, key);
    const QJsonValue value = field(answer, key);
    box.put(boxKey, value);
    co_return value;
}

bool useGridIcons() { return configBox().get(QStringLiteral("posUseGridIcon")).toBool(false); }

// Adds the icons to a list when the settings ask for them; anything but a list is kept as it came.
// Parameters by value: a coroutine keeps its arguments across suspensions.
QCoro::Task<QJsonValue> withIcons(QJsonValue list, QString folderName)
{
    if (!useGridIcons() || !list.isArray())
        co_return list;
    const QString folder = QDir(externalStorageFolder()).filePath(folderName);
    co_return QJsonValue(co_await loaderimages::addIcons(list.toArray(), folder));
}

bool keepProduct(const QJsonValue& product)
{
    const QJsonArray prices = getIn(product, u"prices", QJsonArray()).toArray();
    if (!prices.isEmpty())
        return true;
    if (getInString(product, u"type") == u"package" && !getIn(product, u"items", QJsonArray()).toArray().isEmpty())
        return true;
    return getIn(product, u"use_dynamic_price", false).toBool(false);
}

// Writes an image of the image service to `path`. The customer display's images and the ticket logo
// are cosmetic: a failed one is reported and skipped rather than stopping the whole start-up.
// Whether the image's file was written.
QCoro::Task<bool> downloadImageFile(QString transformation, QString identifier, QString extension, QString path)
{
    const std::optional<QString> url = loaderimages::imageUrl(transformation, identifier, extension);
    if (!url) {
        pushLog(QStringLiteral("POS: image skipped"), QJsonObject{{QStringLiteral("image"), identifier}});
        co_return false;
    }
    const std::optional<QByteArray> bytes = co_await loaderimages::fetchImage(*url);
    if (!bytes)
        co_return false; // reported by the client
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*bytes) != bytes->size()) {
        pushLog(QStringLiteral("POS: image not written"), QJsonObject{{QStringLiteral("path"), path}});
        co_return false;
    }
    co_return true;
}

} // namespace

QCoro::Task<void> LoaderHelper::loadConfig(DeviceClient& client)
{
    co_await loadOrganizationInfos(client);
    co_await loadOrganizationCustomization(client);
    co_await loadResources(client);
    co_await loadStorageLocation(client);
    co_await loadStorageLocations(client);
    co_await loadDevices(client);
    co_await loadProducts(client);
    co_await loadPremises(client);
    co_await loadRooms(client);
    co_await loadAccounts(client);
    co_await loadMembers(client);
    co_await loadPaymentModes(client);
    co_await loadCustomerCategories(client);
    co_await loadProductCategories(client);
    co_await loadPriceCategories(client);
    co_await loadAttributes(client);
    co_await loadAttributeValues(client);
    co_await loadTags(client);
    co_await loadFloorPlans(client);
    co_await loadTemplates(client);
    co_await loadGridLayouts(client);
    co_await loadCoupons(client);
    co_await loadSecondScreenImages();
    co_await loadSecondScreenVideo(client);
    co_await loadTicketCustomizations();
    try {
        co_await saveMetadata(client);
    } catch (const std::exception&) {
        // The report is informative only; its failure was already reported by the client.
    }
}

QCoro::Task<void> LoaderHelper::loadOrganizationInfos(DeviceClient& client)
{
    fireStep("organization_infos");
    const QString path = QStringLiteral("/organization/infos");
    const QJsonValue answer = co_await client.getObject(path);
    requireType(client, path, {}, answer, QStringLiteral("organization"), QJsonValue::Object);
    requireType(client, path, {}, answer, QStringLiteral("paymentProviders"), QJsonValue::Array);
    requireType(client, path, {}, answer, QStringLiteral("config"), QJsonValue::Object);
    Box& config = configBox();
    QJsonValue organization = field(answer, QStringLiteral("organization"));
    if (organization.isObject()) {
        QJsonObject map = organization.toObject();
        map.remove(QStringLiteral("_i18n"));
        organization = map;
    }
    config.put(QStringLiteral("organization"), organization);
    config.put(QStringLiteral("paymentProviders"), field(answer, QStringLiteral("paymentProviders")));
    config.put(QStringLiteral("organizationConfig"), field(answer, QStringLiteral("config")));
}

QCoro::Task<void> LoaderHelper::loadOrganizationCustomization(DeviceClient& client)
{
    fireStep("organization_customizations");
    const QString path = QStringLiteral("/organization/customization");
    const QJsonObject query = oneQuery(QStringLiteral("fields"), organisationSettingKeys().join(u','));
    const QJsonObject answer = co_await client.getObject(path, query);
    if (const QString misfit = misfitSetting(answer); !misfit.isEmpty())
        throw client.reportUnusable(path, query, misfit);
    writeSettings(configBox(), answer);
}

QCoro::Task<void> LoaderHelper::loadResources(DeviceClient& client)
{
    fireStep("resources");
    const QString path = QStringLiteral("/resources/listing");
    const QJsonValue answer = co_await client.getObject(path);
    requireList(client, path, {}, answer, QStringLiteral("resources"));
    configBox().put(QStringLiteral("resources"), field(answer, QStringLiteral("resources")));
}

QCoro::Task<void> LoaderHelper::loadStorageLocation(DeviceClient& client)
{
    fireStep("storage_location");
    const QString path = storageLocationPath(serialNumber());
    const QJsonValue answer = co_await client.getObject(path);
    requireType(client, path, {}, answer, QStringLiteral("paymentStorageLocation"), QJsonValue::Object);
    configBox().put(QStringLiteral("paymentStorageLocation"), field(answer, QStringLiteral("paymentStorageLocation")));
}

QCoro::Task<void> LoaderHelper::loadStorageLocations(DeviceClient& client)
{
    fireStep("storage_locations");
    const QString path = QStringLiteral("/pos/payment-storage/locations");
    const QJsonValue answer = co_await client.getObject(path);
    requireList(client, path, {}, answer, QStringLiteral("paymentStorageLocations"));
    putOrRemove(configBox(), QStringLiteral("paymentStorageLocations"),
                getIn(answer, u"paymentStorageLocations", QJsonValue()));
}

QCoro::Task<QJsonArray> LoaderHelper::loadDevices(DeviceClient& client)
{
    fireStep("devices");
    const QString sn = serialNumber();
    const QString listingPath = QStringLiteral("/devices/listing");
    const QJsonValue listing = co_await client.getObject(listingPath);
    requireList(client, listingPath, {}, listing, QStringLiteral("devices"));
    const QJsonValue devices = getIn(listing, u"devices", QJsonValue());
    QJsonArray kept;
    for (const QJsonValue& device : devices.toArray()) {
        if (getInString(device, u"type") == u"pos" && getInString(device, u"reference") != sn)
            kept.append(device);
    }
    Box& box = devicesBox();
    putOrRemove(box, QStringLiteral("list"), devices.isArray() ? QJsonValue(kept) : QJsonValue());

    const QString path = devicePath(sn);
    const QJsonValue answer = co_await client.getObject(path);
    requireType(client, path, {}, answer, QStringLiteral("device"), QJsonValue::Object);
    const QJsonValue device = getIn(answer, u"device", QJsonValue());
    const QString deviceName = QStringLiteral("device");
    requireType(client, path, {}, device, QStringLiteral("premises"), QJsonValue::Array, deviceName);
    requireType(client, path, {}, device, QStringLiteral("members"), QJsonValue::Array, deviceName);
    const bool overrides = getIn(device, u"override_customization", false).toBool(false);
    if (overrides) {
        requireType(client, path, {}, device, QStringLiteral("customization"), QJsonValue::Object, deviceName);
        const QString misfit = misfitSetting(device.toObject().value(u"customization").toObject());
        if (!misfit.isEmpty())
            throw client.reportUnusable(path, {}, deviceName + QStringLiteral(".customization: ") + misfit);
    }
    // Written after the organisation's settings, so the device's own value wins for the same key.
    if (overrides)
        writeSettings(configBox(), getIn(device, u"customization", QJsonObject()).toObject());
    putOrRemove(box, QStringLiteral("current_device"), device);
    box.put(QStringLiteral("device_premises"), getIn(device, u"premises", QJsonArray()));
    box.put(QStringLiteral("device_members"), getIn(device, u"members", QJsonArray()));
    co_return kept;
}

QCoro::Task<QJsonValue> LoaderHelper::loadProducts(DeviceClient& client)
{
    fireStep("products");
    const QString path = QStringLiteral("/pos/products/listing");
    const QJsonObject query = serialQuery();
    const QJsonValue answer = co_await client.getObject(path, query);
    requireList(client, path, query, answer, QStringLiteral("products"));
    QJsonValue products = getIn(answer, u"products", QJsonValue());
    if (products.isArray()) {
        QJsonArray kept;
        for (const QJsonValue& product : products.toArray())
            if (keepProduct(product))
                kept.append(product);
        products = kept;
    }
    products = co_await withIcons(products, QStringLiteral("products"));
    putOrRemove(productsBox(), QStringLiteral("list"), products);
    co_return products;
}

QCoro::Task<QJsonValue> LoaderHelper::loadPremises(DeviceClient& client)
{
    return loadField(client, "premises", QStringLiteral("/premises/listing"), QStringLiteral("premises"),
                     premisesBox());
}

QCoro::Task<QJsonValue> LoaderHelper::loadRooms(DeviceClient& client)
{
    fireStep("rooms");
    const QString path = QStringLiteral("/pos/rooms/listing");
    const QJsonObject query = serialQuery();
    const QJsonValue answer = co_await client.getObject(path, query);
    requireList(client, path, query, answer, QStringLiteral("rooms"));
    const QJsonValue list = co_await withIcons(field(answer, QStringLiteral("rooms")), QStringLiteral("rooms"));
    roomsBox().put(QStringLiteral("list"), list);
    co_return list;
}

QCoro::Task<QJsonValue> LoaderHelper::loadAccounts(DeviceClient& client)
{
    // As loadField, but the records are cut to what the login screen reads before they reach the store:
    // the listing carries every staff member's badge tag (stored_accounts.h).
    fireStep("accounts");
    const QString path = QStringLiteral("/pos/accounts/listing");
    const QJsonValue answer = co_await client.getObject(path, QJsonObject());
    requireList(client, path, {}, answer, QStringLiteral("accounts"));
    const QJsonValue accounts = storedAccounts(field(answer, QStringLiteral("accounts")));
    configBox().put(QStringLiteral("accounts"), accounts);
    co_return accounts;
}

QCoro::Task<QJsonValue> LoaderHelper::loadMembers(DeviceClient& client)
{
    return loadField(client, "members", QStringLiteral("/organization/members"), QStringLiteral("members"), configBox(),
                     QStringLiteral("members"));
}

QCoro::Task<QJsonValue> LoaderHelper::loadPaymentModes(DeviceClient& client)
{
    return loadField(client, "payment_modes", QStringLiteral("/payment-modes/listing"), QStringLiteral("paymentModes"),
                     paymentModesBox());
}

QCoro::Task<QJsonValue> LoaderHelper::loadCustomerCategories(DeviceClient& client)
{
    return loadField(client, "customer_categories", QStringLiteral("/customer-categories"),
                     QStringLiteral("customerCategories"), customerCategoriesBox());
}

QCoro::Task<QJsonValue> LoaderHelper::loadProductCategories(DeviceClient& client)
{
    fireStep("product_categories");
    const QString path = QStringLiteral("/pos/product-categories/listing");
    const QJsonObject query = serialQuery();
    const QJsonValue answer = co_await client.getObject(path, query);
    requireList(client, path, query, answer, QStringLiteral("productCategories"));
    const QJsonValue list =
        co_await withIcons(field(answer, QStringLiteral("productCategories")), QStringLiteral("productCategories"));
    productCategoriesBox().put(QStringLiteral("list"), list);
    co_return list;
}

QCoro::Task<QJsonValue> LoaderHelper::loadPriceCategories(DeviceClient& client)
{
    QJsonObject query = serialQuery();
    query.insert(QStringLiteral("type"), QStringLiteral("voucher"));
    return loadField(client, "price_categories", QStringLiteral("/price-categories/listing"),
                     QStringLiteral("priceCategories"), priceCategoriesBox(), QStringLiteral("list"), query);
}

QCoro::Task<QJsonArray> LoaderHelper::loadAttributes(DeviceClient& client)
{
    fireStep("attributes");
    const QString path = QStringLiteral("/pos/attributes/listing");
    const QJsonValue answer = co_await client.getObject(path);
    requireList(client, path, {}, answer, QStringLiteral("attributes"));
    QJsonArray kept;
    for (const QJsonValue& attribute : listOrEmpty(answer, QStringLiteral("attributes"))) {
        const QString display = getInString(attribute, u"display");
        if (display == u"select" || display == u"radio" || display == u"text")
            kept.append(attribute);
    }
    attributesBox().put(QStringLiteral("list"), kept);
    co_return kept;
}

QCoro::Task<QJsonArray> LoaderHelper::loadAttributeValues(DeviceClient& client)
{
    return loadList(client, "attribute_values", QStringLiteral("/pos/attributes/values"),
                    QStringLiteral("attributeValues"), attributeValuesBox());
}

QCoro::Task<QJsonArray> LoaderHelper::loadTags(DeviceClient& client)
{
    return loadList(client, "tags", QStringLiteral("/tags/listing"), QStringLiteral("tags"), tagsBox());
}

QCoro::Task<QJsonArray> LoaderHelper::loadFloorPlans(DeviceClient& client)
{
    return loadList(client, "floor_plans", QStringLiteral("/floor-plans/listing"), QStringLiteral("floorPlans"),
                    floorPlansBox());
}

QCoro::Task<QJsonArray> LoaderHelper::loadTemplates(DeviceClient& client)
{
    return loadList(client, "templates", QStringLiteral("/templates/listing"), QStringLiteral("templates"),
                    templatesBox(), oneQuery(QStringLiteral("type"), QStringLiteral("booking")));
}

QCoro::Task<QJsonArray> LoaderHelper::loadGridLayouts(DeviceClient& client)
{
    return loadList(client, "grid_layouts", QStringLiteral("/pos/grid-layouts/listing"), QStringLiteral("gridLayouts"),
                    gridLayoutsBox(), serialQuery());
}

QCoro::Task<QJsonValue> LoaderHelper::loadCoupons(DeviceClient& client)
{
    return loadField(client, "coupons", QStringLiteral("/pos/coupons/listing"), QStringLiteral("coupons"),
                     couponsBox());
}

QCoro::Task<bool> LoaderHelper::loadSecondScreenImages()
{
    fireStep("second_screen_images");
    if (platform().isDesktop())
        co_return true;
    Box& config = configBox();
    const QJsonValue fixed = config.get(QStringLiteral("posFixedImage"));
    const QJsonValue carousel = config.get(QStringLiteral("posCarouselImage"));
    const QDir storage(externalStorageFolder());
    loaderimages::StagedFolder fixedFolder(storage.filePath(QStringLiteral("fixed_image")));
    loaderimages::StagedFolder carouselFolder(storage.filePath(QStringLiteral("carousel_image")));
    const QString transformation = QStringLiteral("w_1280,h_720,c_fill");
    bool written = true;
    if (fixed.isString() && !fixed.toString().isEmpty()) {
        written = co_await downloadImageFile(transformation, fixed.toString(), QStringLiteral(".webp"),
                                             QDir(fixedFolder.path()).filePath(QStringLiteral("fixed_image.webp")));
    }
    for (const QJsonValue& identifier : carousel.toArray()) {
        const QString id = identifier.toString();
        if (!written || id.isEmpty())
            continue;
        const QString name =
            QStringLiteral("carousel_image_") + loaderimages::safeFileStem(id) + QStringLiteral(".webp");
        written = co_await downloadImageFile(transformation, id, QStringLiteral(".webp"),
                                             QDir(carouselFolder.path()).filePath(name));
    }
    // The customer display keeps its old pictures unless every new one arrived.
    co_return written&& fixedFolder.commit() && carouselFolder.commit();
}

QCoro::Task<void> LoaderHelper::loadSecondScreenVideo(DeviceClient& client)
{
    fireStep("second_screen_video");
    if (platform().isDesktop())
        co_return;
    const QString path = QStringLiteral("/organization/customization");
    const QJsonObject query = oneQuery(QStringLiteral("fields"), QStringLiteral("posVideoUrl"));
    const QJsonValue answer = co_await client.getObject(path, query);
    // An address: a list or a map there is the wrong type.
    const QJsonValue video = answer.toObject().value(u"posVideoUrl");
    if (video.isArray() || video.isObject())
        requireType(client, path, query, answer, QStringLiteral("posVideoUrl"), QJsonValue::String);
    putOrRemove(configBox(), QStringLiteral("pos_video_url"), getIn(answer, u"posVideoUrl", QJsonValue()));
}

QCoro::Task<bool> LoaderHelper::loadTicketCustomizations()
{
    fireStep("ticket_customizations");
    if (platform().isDesktop())
        co_return true;
    const QJsonValue image = configBox().get(QStringLiteral("posTicketImage"));
    if (!image.isString() || image.toString().isEmpty())
        co_return true;
    co_return co_await downloadTicketLogo(image.toString());
}

QCoro::Task<bool> downloadTicketLogo(QString identifier)
{
    // The printer keeps its old logo unless the new one arrived whole.
    loaderimages::StagedFolder folder(QDir(externalStorageFolder()).filePath(QStringLiteral("organization_icon")));
    const bool written =
        co_await downloadImageFile(QStringLiteral("w_426,h_240,c_pad,b_rgb:ffffff"), identifier, QStringLiteral(".jpg"),
                                   QDir(folder.path()).filePath(QStringLiteral("icon.jpg")));
    co_return written&& folder.commit();
}
