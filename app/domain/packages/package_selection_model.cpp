#include "domain/packages/package_selection_model.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/product/product_choices.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace packages {

namespace {

QJsonValue idOf(const QJsonValue& reference)
{
    return reference.isObject() ? reference.toObject().value(u"_id") : reference;
}

QJsonObject findById(const QJsonArray& list, const QJsonValue& id)
{
    if (id.isNull() || id.isUndefined())
        return {};
    for (const QJsonValue& record : list)
        if (record.toObject().value(u"_id") == id)
            return record.toObject();
    return {};
}

QJsonObject packagePriceOf(const QJsonObject& package, const QJsonValue& productId)
{
    for (const QJsonValue& price : package.value(u"prices").toArray())
        if (price.toObject().value(u"product") == productId)
            return price.toObject();
    return {};
}

} // namespace

int weightOf(const QJsonValue& record)
{
    // A whole weight only: a fraction sorts as 0, as an unreadable weight does.
    const std::optional<double> weight = numberOf(record.toObject().value(u"weight"));
    return weight && *weight == std::trunc(*weight) && std::abs(*weight) < 1e9 ? int(*weight) : 0;
}

QJsonArray sortedByWeight(const QJsonArray& list)
{
    std::vector<QJsonValue> values(list.begin(), list.end());
    std::stable_sort(values.begin(), values.end(),
                     [](const QJsonValue& a, const QJsonValue& b) { return weightOf(a) < weightOf(b); });
    QJsonArray out;
    for (const QJsonValue& value : values)
        out.append(value);
    return out;
}

Catalogue catalogueFromBoxes() { return {productsBox().get(u"list"_s).toArray(), roomsBox().get(u"list"_s).toArray()}; }

QJsonArray preparePackageItems(const QJsonObject& package, bool phone, const Catalogue& catalogue)
{
    const bool hasPrices = !package.value(u"prices").toArray().isEmpty();
    QJsonArray items = sortedByWeight(package.value(u"items").toArray());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        const QJsonValue itemId = item.value(u"_id");
        QJsonArray entries = sortedByWeight(item.value(u"products").toArray());
        for (qsizetype e = 0; e < entries.size(); ++e) {
            QJsonObject entry = entries.at(e).toObject();
            if (entry.contains(u"product") && !entry.value(u"product").isNull()) {
                QJsonObject product = findById(catalogue.products, idOf(entry.value(u"product")));
                if (!product.isEmpty()) {
                    product.insert(u"isTypeProduct", true);
                    product.insert(u"first_price_formatted", QString());
                    product.insert(u"item_id", itemId);
                    product.insert(u"attributes_used", QJsonArray());
                    if (!phone)
                        product.insert(u"pos_picked_up_later",
                                       getInBool(product, u"pos_pick_up_later_package_default_value"));
                    if (hasPrices) {
                        const QJsonObject price = packagePriceOf(package, product.value(u"_id"));
                        if (!price.isEmpty()) {
                            product.insert(u"first_price", price);
                            product.insert(u"first_price_formatted",
                                           formatCurrency(getInNumber(price, u"amount_charged", 0) / 100.0));
                        }
                    }
                    entry.insert(u"product", product);
                }
            } else if (entry.contains(u"room")) {
                QJsonObject room = findById(catalogue.rooms, idOf(entry.value(u"room")));
                if (!room.isEmpty()) {
                    room.insert(u"isTypeRoom", true);
                    room.insert(u"roomSlotSelected", QJsonValue());
                    room.insert(u"roomSlotCustomerCategories", QJsonArray());
                    room.insert(u"roomSlotRoomAttributes", QJsonArray());
                    room.insert(u"first_price_formatted", QString());
                    room.insert(u"item_id", itemId);
                    room.insert(u"attributes_used", QJsonArray());
                    entry.insert(u"room", room);
                }
            }
            entries.replace(e, entry);
        }
        item.insert(u"products", entries);
        item.insert(u"lineData", QJsonValue());
        items.replace(i, item);
    }
    return items;
}

QJsonArray playersByCategory(const QJsonArray& flatPlayers)
{
    QList<QJsonValue> order;
    QList<int> counts;
    for (const QJsonValue& category : flatPlayers) {
        const qsizetype at = order.indexOf(category);
        if (at < 0) {
            order.append(category);
            counts.append(1);
        } else {
            ++counts[at];
        }
    }
    QJsonArray out;
    for (qsizetype i = 0; i < order.size(); ++i)
        out.append(QJsonObject{{u"customer_category"_s, order.at(i)}, {u"players"_s, counts.at(i)}});
    return out;
}

QJsonObject roomAttributesMap(const QJsonArray& elements)
{
    QJsonObject out;
    for (const QJsonValue& element : elements)
        out.insert(getInString(element, u"attribute"), getIn(element, u"value", QJsonValue()));
    return out;
}

} // namespace packages

namespace {

// Parts "Name : v1, v2" per attribute in order of first appearance; attributes without a name are left out.
QStringList attributeParts(const QJsonArray& elements)
{
    QList<QJsonValue> attributes;
    QList<QStringList> values;
    for (const QJsonValue& element : elements) {
        const QJsonValue attribute = getIn(element, u"attribute");
        qsizetype at = attributes.indexOf(attribute);
        if (at < 0) {
            attributes.append(attribute);
            values.append(QStringList());
            at = attributes.size() - 1;
        }
        values[at].append(getAttributeValue(attribute, getIn(element, u"value")));
    }
    QStringList parts;
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const QString name = getAttributeName(attributes.at(i));
        if (!name.isEmpty())
            parts.append(name + u" : "_s + values.at(i).join(u", "_s));
    }
    return parts;
}

QString slotText(const QDateTime& when)
{
    if (!when.isValid())
        return {};
    return formatSkeleton(when, u"MMMMEEEEd") + u' ' + when.toTimeZone(parisZone()).toString(u"HH:mm"_s);
}

} // namespace

PackageSelectionModel::PackageSelectionModel(QJsonObject package, QJsonArray items, bool phone, QObject* parent)
    : QObject(parent), m_package(std::move(package)), m_items(std::move(items)), m_phone(phone)
{
    for (const QJsonValue& item : std::as_const(m_items)) {
        const QJsonObject lineData = item.toObject().value(u"lineData").toObject();
        m_choices.append(lineData);
        if (getInBool(lineData, u"isTypeProduct"))
            m_memory.insert(memoryKey(m_choices.size() - 1, lineData), lineData.value(u"attributes_used").toArray());
    }
}

QJsonArray PackageSelectionModel::entriesOf(qsizetype itemIndex) const
{
    return item(itemIndex).value(u"products").toArray();
}

QJsonObject PackageSelectionModel::entryRecord(qsizetype itemIndex, qsizetype entryIndex) const
{
    const QJsonObject entry = entriesOf(itemIndex).at(entryIndex).toObject();
    const QJsonValue product = entry.value(u"product");
    if (!product.isUndefined() && !product.isNull())
        return product.isObject() ? product.toObject() : QJsonObject{{u"_id"_s, product}};
    const QJsonValue room = entry.value(u"room");
    return room.isObject() ? room.toObject() : QJsonObject{{u"_id"_s, room}};
}

QString PackageSelectionModel::entryTitle(const QJsonObject& record)
{
    const QString display = getInString(record, u"pos_display_name");
    return display.isEmpty() ? getInString(record, u"name") : display;
}

QJsonObject PackageSelectionModel::choice(qsizetype itemIndex) const
{
    return itemIndex >= 0 && itemIndex < m_choices.size() ? m_choices.at(itemIndex) : QJsonObject();
}

bool PackageSelectionModel::isItemProductSelected(qsizetype itemIndex, qsizetype entryIndex) const
{
    const QJsonObject present = choice(itemIndex);
    return !present.isEmpty() && present.value(u"_id") == entryRecord(itemIndex, entryIndex).value(u"_id");
}

bool PackageSelectionModel::tileTapActive(qsizetype itemIndex, qsizetype entryIndex) const
{
    return m_phone || !(isItemProductSelected(itemIndex, entryIndex) && m_current == itemIndex);
}

QString PackageSelectionModel::memoryKey(qsizetype itemIndex, const QJsonObject& record) const
{
    return QString::number(itemIndex) + u'/' + jsonToText(record.value(u"_id"));
}

void PackageSelectionModel::setDefaultAttributes(QJsonObject& choice) const
{
    const bool product = getInBool(choice, u"isTypeProduct");
    const QString listKey = product ? u"attributes_used"_s : u"roomSlotRoomAttributes"_s;
    if (!choice.value(listKey).toArray().isEmpty())
        return;
    const QJsonValue id = choice.value(u"_id");
    QJsonArray defaults;
    for (const QJsonValue& value : attributeValuesBox().get(u"list"_s).toArray()) {
        if (getIn(value, product ? u"product" : u"room") != id || !getInBool(value, u"is_default"))
            continue;
        defaults.append(QJsonObject{{u"attribute"_s, getIn(value, u"attribute")}, {u"value"_s, getIn(value, u"_id")}});
    }
    choice.insert(listKey, defaults);
}

void PackageSelectionModel::pick(qsizetype itemIndex, qsizetype entryIndex)
{
    if (itemIndex < 0 || itemIndex >= m_items.size() || entryIndex < 0 || entryIndex >= entriesOf(itemIndex).size())
        return;
    const QJsonObject entry = entriesOf(itemIndex).at(entryIndex).toObject();
    QJsonObject copy = entryRecord(itemIndex, entryIndex);
    const QJsonObject present = choice(itemIndex);
    const bool same = !present.isEmpty() && present.value(u"_id") == copy.value(u"_id");
    if (same && !m_phone) {
        m_current = itemIndex;
        finish();
        return;
    }
    // The identity of the replaced sub-line goes on with the new choice, so editing keeps the line.
    for (const auto key : {u"group_uuid", u"package_uuid", u"bookingId", u"line_id"}) {
        const QJsonValue carried = present.value(key);
        if (!carried.isUndefined() && !carried.isNull())
            copy.insert(key, carried);
    }
    copy.insert(u"default_quantity_method", getInString(entry, u"default_quantity_method", u"fixed"_s));
    copy.insert(u"quantity", int(getInNumber(entry, u"default_quantity_value", 1)));
    if (getInBool(copy, u"isTypeProduct")) {
        const auto remembered = m_memory.constFind(memoryKey(itemIndex, copy));
        if (remembered != m_memory.cend())
            copy.insert(u"attributes_used", *remembered);
        else
            setDefaultAttributes(copy);
        m_memory.insert(memoryKey(itemIndex, copy), copy.value(u"attributes_used").toArray());
    } else {
        // A room starts afresh: no slot, no players, its default room attributes.
        copy.insert(u"roomSlotSelected", QJsonValue());
        copy.insert(u"roomSlotCustomerCategories", QJsonArray());
        copy.insert(u"roomSlotRoomAttributes", QJsonArray());
        setDefaultAttributes(copy);
    }
    m_choices[itemIndex] = copy;
    m_current = itemIndex;
    finish();
}

void PackageSelectionModel::editItem(qsizetype itemIndex)
{
    if (!hasChoice(itemIndex))
        return;
    m_current = itemIndex;
    finish();
}

QJsonObject& PackageSelectionModel::currentRef() { return m_choices[m_current]; }

void PackageSelectionModel::finish()
{
    m_touched = true;
    Q_EMIT changed();
}

void PackageSelectionModel::setQuantity(int quantity)
{
    if (m_current < 0 || quantity < 1 || !getInBool(currentChoice(), u"isTypeProduct"))
        return;
    currentRef().insert(u"quantity", quantity);
    finish();
}

void PackageSelectionModel::tapProductAttribute(const QJsonObject& attribute, const QJsonObject& value,
                                                bool wasSelected)
{
    if (m_current < 0 || !getInBool(currentChoice(), u"isTypeProduct"))
        return;
    const QJsonArray used = currentChoice().value(u"attributes_used").toArray();
    setProductAttributes(product_choices::applyAttributeTap(used, attribute, value, wasSelected));
}

void PackageSelectionModel::setProductAttributeText(qsizetype itemIndex, const QJsonValue& productId,
                                                    const QString& attributeId, const QString& text)
{
    if (itemIndex < 0 || itemIndex >= m_choices.size())
        return;
    QJsonObject& target = m_choices[itemIndex];
    const QString key = memoryKey(itemIndex, QJsonObject{{u"_id"_s, productId}});
    if (!getInBool(target, u"isTypeProduct") || target.value(u"_id") != productId) {
        // Another product took the item first: the text waits with that product's other answers.
        const auto remembered = m_memory.find(key);
        if (remembered != m_memory.end())
            *remembered = product_choices::applyAttributeText(*remembered, attributeId, text);
        return;
    }
    const QJsonArray used = target.value(u"attributes_used").toArray();
    const QJsonArray typed = product_choices::applyAttributeText(used, attributeId, text);
    if (typed == used)
        return;
    target.insert(u"attributes_used", typed);
    m_memory.insert(key, typed);
    finish();
}

void PackageSelectionModel::setProductAttributes(const QJsonArray& attributesUsed)
{
    if (m_current < 0 || !getInBool(currentChoice(), u"isTypeProduct"))
        return;
    currentRef().insert(u"attributes_used", attributesUsed);
    m_memory.insert(memoryKey(m_current, currentChoice()), attributesUsed);
    finish();
}

void PackageSelectionModel::setPickedUpLater(bool on)
{
    if (m_current < 0 || !getInBool(currentChoice(), u"isTypeProduct"))
        return;
    currentRef().insert(u"pos_picked_up_later", on);
    finish();
}

void PackageSelectionModel::selectSlot(const QJsonObject& slot)
{
    if (m_current < 0 || getInBool(currentChoice(), u"isTypeProduct"))
        return;
    currentRef().insert(u"roomSlotSelected", slot);
    finish();
}

void PackageSelectionModel::clearSlot()
{
    if (m_current < 0 || getInBool(currentChoice(), u"isTypeProduct"))
        return;
    QJsonObject& current = currentRef();
    current.insert(u"roomSlotSelected", QJsonValue());
    // The picker shown next must not jump back to the booked slot.
    if (current.value(u"booking").isObject()) {
        QJsonObject booking = current.value(u"booking").toObject();
        booking.insert(u"autoSelectSlot", false);
        current.insert(u"booking", booking);
    }
    finish();
}

void PackageSelectionModel::setPlayers(const QJsonObject& players)
{
    if (m_current < 0 || getInBool(currentChoice(), u"isTypeProduct"))
        return;
    const QJsonObject counts = players.value(u"players").toObject();
    QJsonArray flat;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        for (int n = 0; n < it.value().toInt(); ++n)
            flat.append(it.key());
    currentRef().insert(u"roomSlotCustomerCategories", flat);
    finish();
}

void PackageSelectionModel::tapRoomAttribute(const QJsonObject& value, bool wasSelected)
{
    if (m_current < 0 || getInBool(currentChoice(), u"isTypeProduct"))
        return;
    const QJsonValue attribute = value.value(u"attribute");
    QJsonArray kept;
    for (const QJsonValue& element : currentChoice().value(u"roomSlotRoomAttributes").toArray())
        if (getIn(element, u"attribute") != attribute)
            kept.append(element);
    if (!wasSelected)
        kept.append(QJsonObject{{u"attribute"_s, attribute}, {u"value"_s, value.value(u"_id")}});
    currentRef().insert(u"roomSlotRoomAttributes", kept);
    finish();
}

void PackageSelectionModel::setRoomAttributeText(const QString& attributeId, const QString& text)
{
    if (m_current < 0 || getInBool(currentChoice(), u"isTypeProduct"))
        return;
    QJsonArray kept;
    for (const QJsonValue& element : currentChoice().value(u"roomSlotRoomAttributes").toArray())
        if (getInString(element, u"attribute") != attributeId)
            kept.append(element);
    if (!text.isEmpty())
        kept.append(QJsonObject{{u"attribute"_s, attributeId}, {u"value"_s, text}});
    currentRef().insert(u"roomSlotRoomAttributes", kept);
    finish();
}

QString PackageSelectionModel::choiceDescription(const QJsonObject& choice)
{
    if (getInBool(choice, u"isTypeProduct"))
        return attributeParts(choice.value(u"attributes_used").toArray()).join(u", "_s);
    QStringList parts;
    const QJsonObject slot = choice.value(u"roomSlotSelected").toObject();
    if (!slot.isEmpty()) {
        QString start = getInString(slot, u"start");
        start.replace(u' ', u'T');
        QDateTime when = QDateTime::fromString(start.left(19), Qt::ISODate);
        when.setTimeZone(parisZone());
        const QString text = slotText(when);
        if (!text.isEmpty())
            parts.append(text);
    } else if (choice.value(u"booking").isObject()) {
        const QString text = slotText(instantOf(getIn(choice, u"booking.start")).value_or(QDateTime()));
        if (!text.isEmpty())
            parts.append(text);
    }
    const QJsonArray players = choice.value(u"roomSlotCustomerCategories").toArray();
    for (const QJsonValue& allowed : choice.value(u"customer_categories_allowed").toArray()) {
        const QJsonValue category = getIn(allowed, u"customer_category");
        const auto count = std::count(players.begin(), players.end(), category);
        if (count > 0)
            parts.append(getCustomerCategoryName(category) + u" : "_s + QString::number(count));
    }
    parts.append(attributeParts(choice.value(u"roomSlotRoomAttributes").toArray()));
    return parts.join(u", "_s);
}

bool PackageSelectionModel::needsCustomisation(const QJsonObject& choice)
{
    if (!getInBool(choice, u"isTypeProduct"))
        return true;
    return !product_choices::attributesOfProduct(choice.value(u"_id")).isEmpty();
}

bool PackageSelectionModel::isComplete() const { return missingText().isEmpty(); }

QString PackageSelectionModel::missingText() const
{
    for (qsizetype i = 0; i < m_choices.size(); ++i) {
        const QJsonObject present = m_choices.at(i);
        const QString name = getInString(item(i), u"name");
        if (present.isEmpty())
            return i18n(u"package.missing_choice"_s, {{u"item"_s, name}});
        if (getInBool(present, u"isTypeProduct"))
            continue;
        if (!present.value(u"roomSlotSelected").isObject())
            return i18n(u"package.missing_slot"_s, {{u"item"_s, name}});
        if (present.value(u"roomSlotCustomerCategories").toArray().isEmpty())
            return i18n(u"package.missing_players"_s, {{u"item"_s, name}});
    }
    return {};
}

QJsonObject PackageSelectionModel::subLines() const
{
    const QJsonValue packageId = m_package.value(u"_id");
    QJsonArray orderLines;
    QJsonArray slotLines;
    for (const QJsonObject& present : m_choices) {
        if (present.isEmpty())
            continue;
        if (getInBool(present, u"isTypeRoom")) {
            const QJsonObject slot = present.value(u"roomSlotSelected").toObject();
            slotLines.append(QJsonObject{
                {u"package"_s, packageId},
                {u"package_item"_s, present.value(u"item_id")},
                {u"room"_s, present.value(u"_id")},
                {u"quantity"_s, 1},
                {u"slot"_s, slot.value(u"slotId")},
                {u"slot_data"_s, slot},
                {u"mode"_s, u"validate"_s},
                {u"line_type"_s, u"slot"_s},
                {u"players_category"_s,
                 packages::playersByCategory(present.value(u"roomSlotCustomerCategories").toArray())},
                {u"room_attributes"_s, packages::roomAttributesMap(present.value(u"roomSlotRoomAttributes").toArray())},
            });
            continue;
        }
        QJsonObject line{
            {u"package"_s, packageId},
            {u"package_item"_s, present.value(u"item_id")},
            {u"product"_s, present.value(u"_id")},
            {u"quantity"_s, m_phone ? 1 : int(getInNumber(present, u"quantity", 1))},
            {u"product_attributes"_s, present.value(u"attributes_used").toArray()},
            {u"pos_picked_up_later"_s, getInBool(present, u"pos_picked_up_later")},
        };
        const QJsonValue priceId = getIn(present, u"first_price._id", QJsonValue());
        if (!priceId.isNull() && !priceId.isUndefined() && !(priceId.isString() && priceId.toString().isEmpty()))
            line.insert(u"price", priceId);
        orderLines.append(line);
    }
    return QJsonObject{{u"orderLines"_s, orderLines}, {u"slotLines"_s, slotLines}};
}

QJsonObject PackageSelectionModel::cartLine(qint64 amount) const
{
    const QJsonObject lines = subLines();
    return QJsonObject{{u"orderLines"_s, lines.value(u"orderLines")},
                       {u"slotLines"_s, lines.value(u"slotLines")},
                       {u"package"_s, m_package.value(u"_id")},
                       {u"amount_charged"_s, double(amount)},
                       {u"quantity"_s, 1},
                       {u"line_type"_s, u"package"_s}};
}
