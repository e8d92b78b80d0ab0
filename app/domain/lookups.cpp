#include "domain/lookups.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"

#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>

namespace {

const QString kList = QStringLiteral("list");
const QString kId = QStringLiteral("_id");
const QString kReference = QStringLiteral("reference");
const QString kName = QStringLiteral("name");

QJsonArray listOf(const Box& box) { return box.get(kList).toArray(); }

// The last record of `list` whose field (any of `fields`) equals `key`; null when none does. The walk
// never stops early: a later duplicate wins.
QJsonValue lastMatch(const QJsonArray& list, const QJsonValue& key, std::initializer_list<QString> fields)
{
    QJsonValue found = QJsonValue::Null;
    for (const QJsonValue& record : list) {
        if (!record.isObject())
            continue;
        const QJsonObject map = record.toObject();
        for (const QString& field : fields) {
            const auto it = map.constFind(field);
            if (it != map.constEnd() && *it == key) {
                found = record;
                break;
            }
        }
    }
    return found;
}

QJsonValue byId(const QJsonArray& list, const QJsonValue& id) { return lastMatch(list, id, {kId}); }
QJsonValue byReferenceOrId(const QJsonArray& list, const QJsonValue& key)
{
    return lastMatch(list, key, {kReference, kId});
}

QString nameOf(const QJsonValue& record) { return jsonToText(getIn(record, u"name")); }

QJsonArray storageLocations() { return configBox().get(QStringLiteral("paymentStorageLocations")).toArray(); }

} // namespace

QJsonValue getProduct(const QJsonValue& id) { return byId(listOf(productsBox()), id); }
QJsonValue getProductCategory(const QJsonValue& key) { return byReferenceOrId(listOf(productCategoriesBox()), key); }
QJsonValue getPriceCategory(const QJsonValue& key) { return byReferenceOrId(listOf(priceCategoriesBox()), key); }
QJsonValue getCustomerCategory(const QJsonValue& key) { return byReferenceOrId(listOf(customerCategoriesBox()), key); }
QJsonValue getCoupon(const QJsonValue& id) { return byId(listOf(couponsBox()), id); }
QJsonValue getTag(const QJsonValue& key) { return byReferenceOrId(listOf(tagsBox()), key); }

QJsonValue getRoom(const QJsonValue& room)
{
    const QJsonValue key = room.isObject() ? room.toObject().value(kId) : room;
    return byId(listOf(roomsBox()), key);
}

QJsonValue getGridLayout(const QJsonValue& id, const std::optional<QJsonValue>& list)
{
    return byId(list ? list->toArray() : listOf(gridLayoutsBox()), id);
}

QJsonValue getStorageLocation(const QJsonValue& id) { return byId(storageLocations(), id); }

QString getProductName(const QJsonValue& id) { return nameOf(getProduct(id)); }
QString getCustomerCategoryName(const QJsonValue& id) { return nameOf(byId(listOf(customerCategoriesBox()), id)); }
QString getStorageLocationName(const QJsonValue& id) { return nameOf(getStorageLocation(id)); }
QString getAttributeName(const QJsonValue& id) { return nameOf(byId(listOf(attributesBox()), id)); }

std::optional<QString> getRoomName(const QJsonValue& id)
{
    const QJsonValue room = byId(listOf(roomsBox()), id);
    if (room.isNull())
        return std::nullopt;
    return nameOf(room);
}

QString getAttributeValue(const QJsonValue& attributeId, const QJsonValue& value)
{
    const QJsonValue attribute = byId(listOf(attributesBox()), attributeId);
    if (!attribute.isNull()) {
        const QJsonValue record = byId(listOf(attributeValuesBox()), value);
        if (!record.isNull())
            return nameOf(record);
    }
    // A value typed by hand is its own name.
    return value.isString() ? value.toString() : QString();
}

QCoro::Task<void> reloadProductsStock()
{
    const QJsonObject query{{QStringLiteral("serial_number"), jsonToText(configBox().get(QStringLiteral("SN")))}};
    const std::optional<QJsonValue> answer = co_await baseApi().get(QStringLiteral("/pos/products/stock"), query);
    const QJsonArray entries = answer ? getIn(*answer, u"products", QJsonArray()).toArray() : QJsonArray();
    if (entries.isEmpty())
        co_return;

    QJsonArray products = listOf(productsBox());
    bool changed = false;
    for (const QJsonValue& entry : entries) {
        const QJsonValue id = getIn(entry, u"_id", QJsonValue());
        for (qsizetype i = 0; i < products.size(); ++i) {
            QJsonObject product = products.at(i).toObject();
            if (!products.at(i).isObject() || product.value(kId) != id)
                continue;
            product.insert(QStringLiteral("stock"), entry.toObject().value(QStringLiteral("stock")));
            products.replace(i, product);
            changed = true;
            break; // the first cached product of that id
        }
    }
    // The catalogue is downloaded again at every start, so the refreshed stock lasts until then.
    if (changed)
        productsBox().put(kList, products);
}
