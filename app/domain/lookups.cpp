#include "domain/lookups.h"

#include "core/json_path.h"
#include "core/net/api_helper.h"
#include "core/store/hive_helper.h"
#include "domain/settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <initializer_list>
#include <optional>
#include <string_view>
#include <unordered_map>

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

struct ViewHash
{
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

std::u16string_view stdView(QStringView text) { return std::u16string_view(text.utf16(), size_t(text.size())); }

// An id as an index key, its type kept apart ("7" and 7 are different ids), written into `key`;
// false for maps and lists, which are looked up by a walk.
bool indexKey(const QJsonValue& id, std::u16string& key)
{
    key.clear();
    switch (id.type()) {
    case QJsonValue::String: {
        const QString text = id.toString();
        key.push_back(u's');
        key.append(stdView(text));
        return true;
    }
    case QJsonValue::Double:
        key.push_back(u'd');
        key.append(stdView(QString::number(id.toDouble(), 'g', 17)));
        return true;
    case QJsonValue::Bool:
        key.append(id.toBool() ? u"b1" : u"b0");
        return true;
    case QJsonValue::Null:
        key.push_back(u'n');
        return true;
    default:
        return false;
    }
}

// The "_id" index of one box's "list": text id -> the last record with that id. Made at the first
// look-up and dropped when the box changes (or goes away with its store), so it always answers as a
// walk over the list would. Ids that are maps or lists are looked up by a walk.
struct IdIndex
{
    QPointer<Box> box;
    QMetaObject::Connection connection;
    bool valid = false;
    QJsonArray list;
    std::unordered_map<std::u16string, qsizetype, ViewHash, std::equal_to<>> positions;

    IdIndex() = default;
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;
    ~IdIndex() { QObject::disconnect(connection); }

    void rebuild(Box& from)
    {
        if (box != &from) {
            QObject::disconnect(connection);
            box = &from;
            connection = QObject::connect(&from, &Box::changed, &from, [this] { drop(); });
        }
        list = listOf(from);
        positions.clear();
        positions.reserve(size_t(list.size()));
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (!list.at(i).isObject())
                continue;
            const QJsonObject record = list.at(i).toObject();
            const auto id = record.constFind(kId);
            if (id == record.constEnd())
                continue;
            std::u16string key;
            if (indexKey(*id, key))
                positions.insert_or_assign(std::move(key), i);
        }
        valid = true;
    }

    void drop()
    {
        valid = false;
        list = QJsonArray();
        positions.clear();
    }

    QJsonValue find(Box& from, const QJsonValue& id)
    {
        if (!valid || box != &from)
            rebuild(from);
        if (id.isUndefined())
            return QJsonValue::Null; // a missing key names no record
        thread_local std::u16string key;
        if (!indexKey(id, key))
            return byId(list, id);
        const auto it = positions.find(key);
        return it == positions.end() ? QJsonValue(QJsonValue::Null) : list.at(it->second);
    }
};

// One index per box, made on first use; look-ups run on the UI thread only.
QJsonValue indexedById(Box& box, const QJsonValue& id)
{
    // By box: a box made again at the same address is told apart by the index's guarded pointer.
    static std::unordered_map<const Box*, IdIndex> indexes;
    IdIndex& index = indexes[&box];
    return index.find(box, id);
}
QJsonValue byReferenceOrId(const QJsonArray& list, const QJsonValue& key)
{
    return lastMatch(list, key, {kReference, kId});
}

QString nameOf(const QJsonValue& record) { return jsonToText(getIn(record, u"name")); }

QJsonArray storageLocations() { return settings::paymentStorageLocations(); }

} // namespace

QJsonValue getProduct(const QJsonValue& id) { return indexedById(productsBox(), id); }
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
QString getCustomerCategoryName(const QJsonValue& id) { return nameOf(indexedById(customerCategoriesBox(), id)); }
QString getStorageLocationName(const QJsonValue& id) { return nameOf(getStorageLocation(id)); }
QString getAttributeName(const QJsonValue& id) { return nameOf(indexedById(attributesBox(), id)); }

std::optional<QString> getRoomName(const QJsonValue& id)
{
    const QJsonValue room = byId(listOf(roomsBox()), id);
    if (room.isNull())
        return std::nullopt;
    return nameOf(room);
}

QString getAttributeValue(const QJsonValue& attributeId, const QJsonValue& value)
{
    const QJsonValue attribute = indexedById(attributesBox(), attributeId);
    if (!attribute.isNull()) {
        const QJsonValue record = indexedById(attributeValuesBox(), value);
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
