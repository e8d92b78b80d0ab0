#include "domain/order/order_lines.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"

#include <QHash>
#include <QList>
#include <QScopeGuard>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

const QString kId = u"_id"_s;
const QString kGroupUuid = u"group_uuid"_s;
const QString kOriginUuid = u"origin_uuid"_s;
const QString kOrigin = u"origin"_s;
const QString kPackage = u"package"_s;
const QString kPackageUuid = u"package_uuid"_s;
const QString kBooking = u"booking"_s;
const QString kAmount = u"amount_charged"_s;
const QString kUnitAmount = u"unit_amount_charged"_s;
const QString kAmountFormatted = u"amount_charged_formatted"_s;
const QString kUnitAmountFormatted = u"unit_amount_charged_formatted"_s;
const QString kPrinted = u"pos_is_printed"_s;
const QString kWaiting = u"pos_waiting_preparation"_s;
const QString kPickedUpLater = u"pos_picked_up_later"_s;
const QString kSubLines = u"sub_lines"_s;
const QString kProductType = u"product_type"_s;
const QString kNotPrint = u"atLeastOneNotPrint"_s;
const QString kWaitingPreparation = u"atLeastOneWaitingPreparation"_s;

// Absent as getIn reads it: missing, null or the empty text.
bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}
bool present(const QJsonObject& map, const QString& key) { return !absent(map.value(key)); }

// Path reads straight on a map, as getIn reads them ("a.b", absent gives the fallback), without
// going through a JSON value and a tokenizer: parsing reads a few dozen keys per line.
QJsonValue at(const QJsonObject& map, QStringView path, const QJsonValue& fallback = emptyJsonText())
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        const QJsonValue value = map.value(path);
        return absent(value) ? fallback : value;
    }
    const QJsonValue inner = map.value(path.left(dot));
    return inner.isObject() ? at(inner.toObject(), path.mid(dot + 1), fallback) : fallback;
}
QString textAt(const QJsonObject& map, QStringView path)
{
    const QJsonValue value = at(map, path, QJsonValue());
    return value.isString() ? value.toString() : value.isNull() ? QString() : jsonToText(value);
}
double numberAt(const QJsonObject& map, QStringView path, double fallback)
{
    const QJsonValue value = at(map, path, QJsonValue());
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}
bool boolAt(const QJsonObject& map, QStringView path, bool fallback = false)
{
    const QJsonValue value = at(map, path, QJsonValue());
    return value.isBool() ? value.toBool() : fallback;
}

// Money texts of one parse: the same few amounts come back on most lines, and a locale's currency
// format is slow to apply.
thread_local QHash<qint64, QString>* t_moneyTexts = nullptr;
QString money(qint64 cents)
{
    if (!t_moneyTexts)
        return formatCents(cents);
    auto it = t_moneyTexts->constFind(cents);
    if (it == t_moneyTexts->constEnd())
        it = t_moneyTexts->insert(cents, formatCents(cents));
    return *it;
}

// A sub-line hangs from a master line by its "origin_uuid".
bool isSubLine(const QJsonObject& line) { return present(line, kOriginUuid); }

qint64 centsOf(const QJsonObject& record, QStringView path) { return qRound64(numberAt(record, path, 0)); }

// A value as a hash key, its type kept apart ("1" and 1 are different ids).
std::u16string keyOf(const QJsonValue& value)
{
    const QString text = jsonToText(value);
    std::u16string key(1, value.isString() ? u's' : value.isDouble() ? u'n' : u'j');
    key.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    return key;
}
std::u16string pairKey(const QJsonValue& a, const QJsonValue& b) { return keyOf(a) + u'\x1f' + keyOf(b); }

struct ViewHash
{
    using is_transparent = void;
    size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};
// Key -> the first display line that has it.
using FirstIndex = std::unordered_map<std::u16string, qsizetype, ViewHash, std::equal_to<>>;

std::optional<qsizetype> lookUp(const FirstIndex& index, const std::u16string& key)
{
    const auto it = index.find(key);
    return it == index.end() ? std::nullopt : std::optional<qsizetype>(it->second);
}
std::optional<qsizetype> earliest(std::optional<qsizetype> a, std::optional<qsizetype> b)
{
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

QString joinTitles(const QStringList& parts) { return parts.join(u",  "_s); }

QString productAttributesTitle(const QJsonObject& line)
{
    // Entries grouped by attribute, groups in the order of their first entries.
    QList<QJsonValue> attributes;
    QList<QStringList> values;
    for (const QJsonValue& entry : at(line, u"product_attributes", QJsonArray()).toArray()) {
        const QJsonValue attribute = getIn(entry, u"attribute", QJsonValue());
        qsizetype pos = attributes.indexOf(attribute);
        if (pos < 0) {
            attributes.append(attribute);
            values.append(QStringList());
            pos = attributes.size() - 1;
        }
        values[pos].append(getAttributeValue(attribute, getIn(entry, u"value", QJsonValue())));
    }
    QStringList parts;
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const QString name = getAttributeName(attributes[i]);
        if (!name.isEmpty())
            parts.append(name + u" : "_s + values[i].join(u", "_s));
    }
    return joinTitles(parts);
}

QString roomAttributesTitle(const QJsonObject& line)
{
    QStringList parts;
    for (const QJsonValue& entry : at(line, u"booking.room_attributes", QJsonArray()).toArray()) {
        const QJsonValue attribute = getIn(entry, u"attribute", QJsonValue());
        const QString name = getAttributeName(attribute);
        if (!name.isEmpty())
            parts.append(name + u" : "_s + getAttributeValue(attribute, getIn(entry, u"value", QJsonValue())));
    }
    return joinTitles(parts);
}

QString describeBooking(const QJsonObject& line);

// Booking texts of one parse: every line of a booking shares its start and players.
thread_local QHash<QString, QString>* t_bookingTexts = nullptr;
QString bookingDescription(const QJsonObject& line)
{
    if (!t_bookingTexts)
        return describeBooking(line);
    const QString key = textAt(line, u"booking.start") + u'|' + textAt(line, u"booking.room_players");
    auto it = t_bookingTexts->constFind(key);
    if (it == t_bookingTexts->constEnd())
        it = t_bookingTexts->insert(key, describeBooking(line));
    return *it;
}

QString describeBooking(const QJsonObject& line)
{
    QDateTime start;
    try {
        start = parseToUTC(textAt(line, u"booking.start"));
    } catch (const std::invalid_argument&) {
        start = QDateTime();
    }
    const qint64 players = qRound64(numberAt(line, u"booking.room_players", 0));
    return formatSkeleton(start, u"MMMEd") + u' ' + formatSkeleton(start, u"jm") + u" - "_s
           + i18nPlural(u"booking.number_person"_s, players);
}

// Sets the order's print flags from one line, as printable or not by `printable`.
void markPrintFlags(QJsonObject& order, const QJsonObject& line, bool printable)
{
    if (!printable)
        return;
    if (line.value(kPrinted) != QJsonValue(true))
        order.insert(kNotPrint, true);
    if (line.value(kWaiting) == QJsonValue(true))
        order.insert(kWaitingPreparation, true);
}

QString priceFormattedOf(const QJsonObject& line)
{
    const QString mode = textAt(line, u"price.mode");
    if (mode.contains(u"sales"_s) || mode.contains(u"additional"_s))
        return money(centsOf(line, u"price.amount_charged"));
    if (isSubLine(line) && centsOf(line, kAmount) > 0 && textAt(line, kProductType) != u"ticket"_s)
        return money(centsOf(line, kAmount));
    return QString();
}

// A display line being built; its "sub_lines" are kept apart and written when the walk ends.
struct Display
{
    QJsonObject line;
    QJsonArray subLines;
    bool hasSubLines = false;
    // A product group's sums while lines join it, written into `line` once (with their texts) when
    // the walk ends or another step reads the line: every insert into a record costs a copy of its
    // key and value, and a group may gather many lines.
    std::optional<qint64> amount;
    std::optional<qint64> unitAmount;
    bool sumsPending = false;
};

// Writes a display line's pending sums into it.
void flushSums(Display& d)
{
    if (!d.sumsPending)
        return;
    if (d.amount)
        d.line.insert(kAmount, *d.amount);
    if (d.unitAmount)
        d.line.insert(kUnitAmount, *d.unitAmount);
    d.line.insert(kAmountFormatted, money(centsOf(d.line, kAmount)));
    d.line.insert(kUnitAmountFormatted, money(centsOf(d.line, kUnitAmount)));
    d.amount.reset();
    d.unitAmount.reset();
    d.sumsPending = false;
}

class Builder
{
public:
    explicit Builder(QJsonObject& order) : m_order(order) {}

    void plain(const QJsonObject& line)
    {
        Display d{line, {}, false};
        if (line.value(kSubLines).isArray()) {
            d.subLines = line.value(kSubLines).toArray();
            d.hasSubLines = true;
        }
        append(std::move(d));
    }

    void productStep(const QJsonObject& line)
    {
        std::optional<qsizetype> found = lookUp(m_byGroup, keyOf(line.value(kGroupUuid)));
        if (isSubLine(line))
            found = earliest(found, lookUp(m_byMainOrigin, keyOf(line.value(kOriginUuid))));
        if (!found) {
            const QJsonValue product = getProduct(at(line, u"product._id", QJsonValue()));
            if (product.isNull())
                return; // not in the catalogue: left out of the display
            append(productGroupLine(line, product));
            markPrintFlags(m_order, line, getInBool(product, u"pos_is_printable"));
            return;
        }
        Display& g = m_lines[*found];
        if (g.line.value(kId) == line.value(kId))
            return;
        joinFlags(g, line);
        const qint64 amount = centsOf(line, kAmount);
        const qint64 unit = centsOf(line, kUnitAmount);
        if (amount > 0)
            g.amount = g.amount.value_or(centsOf(g.line, kAmount)) + amount;
        if (unit > 0)
            g.unitAmount = g.unitAmount.value_or(centsOf(g.line, kUnitAmount)) + unit;
        g.sumsPending = true;
        appendSubLine(g, line);
    }

    void bookingStep(const QJsonObject& line)
    {
        std::optional<qsizetype> found = lookUp(m_byGroup, keyOf(line.value(kGroupUuid)));
        if (isSubLine(line))
            found = earliest(found, lookUp(m_byMainBookingOrigin, keyOf(line.value(kOriginUuid))));
        if (!found) {
            append(bookingGroupLine(line));
            return;
        }
        Display& g = m_lines[*found];
        if (g.line.value(kId) == line.value(kId))
            return;
        flushSums(g);
        for (const QString& key : {kAmount, kUnitAmount}) {
            if (!present(g.line, key))
                continue;
            const qint64 add = centsOf(line, key);
            if (add > 0)
                g.line.insert(key, centsOf(g.line, key) + add);
            g.line.insert(key == kAmount ? kAmountFormatted : kUnitAmountFormatted, money(centsOf(g.line, key)));
        }
        appendSubLine(g, line);
    }

    void packageStep(const QJsonObject& line)
    {
        const QJsonValue package = line.value(kPackage);
        std::optional<qsizetype> found = lookUp(m_packageByGroup, pairKey(package, line.value(kGroupUuid)));
        if (present(line, kPackageUuid))
            found = earliest(found, lookUp(m_packageByUuid, pairKey(package, line.value(kPackageUuid))));
        if (!found) {
            const QJsonValue packageData = getProduct(package);
            if (packageData.isNull())
                return;
            append(packageLine(line, packageData));
            markPrintFlags(m_order, line, getInBool(packageData, u"pos_is_printable"));
            return;
        }
        Display& g = m_lines[*found];
        flushSums(g);
        joinFlags(g, line);
        const qint64 amount = centsOf(line, kAmount);
        if (amount > 0 && boolAt(line, u"take_into_total_amount", true))
            g.line.insert(kAmount, centsOf(g.line, kAmount) + amount);
        const qint64 total = centsOf(g.line, kAmount);
        g.line.insert(kAmountFormatted, money(total));
        const qint64 quantity = std::max<qint64>(1, centsOf(g.line, u"quantity"));
        g.line.insert(kUnitAmount, total / quantity);
        g.line.insert(kUnitAmountFormatted, money(total / quantity));

        const QString type = textAt(line, kProductType);
        if (isSubLine(line) && !type.contains(u"sales"_s) && !type.contains(u"attributes"_s)
            && !type.contains(u"ticket"_s))
            return;
        if (present(line, kBooking) && !type.contains(u"attributes"_s)) {
            const QJsonValue bookingId = at(line, u"booking._id", QJsonValue());
            for (const QJsonValue& sub : std::as_const(g.subLines)) {
                if (getIn(sub, u"booking._id", QJsonValue()) == bookingId && getInString(sub, kProductType) == type)
                    return; // one entry per booking and kind of line
            }
        }
        appendSubLine(g, line);
    }

    // The display lines whose "origin" is not "sub", in order. Ends the walk: the lines are moved out,
    // so writing "sub_lines" does not copy them.
    QJsonArray takeResult()
    {
        QJsonArray out;
        for (Display& d : m_lines) {
            if (d.line.value(kOrigin) == QJsonValue(u"sub"_s))
                continue;
            flushSums(d);
            if (d.hasSubLines)
                d.line.insert(kSubLines, std::move(d.subLines));
            out.append(std::move(d.line));
        }
        m_lines.clear();
        return out;
    }

private:
    static QJsonObject commonGroupKeys(const QJsonObject& first)
    {
        const qint64 amount = centsOf(first, kAmount);
        const qint64 unit = centsOf(first, kUnitAmount);
        return QJsonObject{
            {kGroupUuid, at(first, kGroupUuid, QJsonValue())},
            {kOriginUuid, at(first, kOriginUuid, QJsonValue())},
            {kOrigin, at(first, kOrigin, u"main"_s)},
            {kAmount, amount},
            {kUnitAmount, unit},
            {kAmountFormatted, money(amount)},
            {kUnitAmountFormatted, money(unit)},
            {u"first_line_id"_s, first.value(kId)},
            {kId, first.value(kId)},
            {kPrinted, boolAt(first, kPrinted)},
            {kWaiting, boolAt(first, kWaiting)},
            {kPickedUpLater, boolAt(first, kPickedUpLater)},
            {u"slotData"_s, at(first, u"slotData", QJsonValue())},
        };
    }

    static Display productGroupLine(const QJsonObject& first, const QJsonValue& product)
    {
        QJsonObject line = commonGroupKeys(first);
        line.insert(u"is_master_product"_s, true);
        line.insert(u"quantity"_s, at(first, u"quantity"));
        line.insert(kProductType, at(first, kProductType, QJsonValue()));
        line.insert(u"product_attributes"_s, at(first, u"product_attributes", QJsonArray()));
        line.insert(u"product_attributes_title"_s, at(first, u"product_attributes_title"));
        line.insert(u"product"_s, product);
        line.insert(u"price"_s, at(first, u"price"));
        Display d{line, {}, true};
        if (!isSubLine(first))
            d.subLines.append(first);
        return d;
    }

    static Display bookingGroupLine(const QJsonObject& first)
    {
        QJsonObject line = commonGroupKeys(first);
        line.insert(u"quantity"_s, 1);
        line.insert(kProductType, at(first, kProductType, QJsonValue()));
        for (const char16_t* key : {u"room_attributes", u"customer_categories"})
            line.insert(QString::fromUtf16(key), at(first, key, QJsonArray()));
        for (const char16_t* key : {u"room_attributes_title", u"customer_category_title", u"booking_description",
                                    u"booking", u"room", u"product", u"slot", u"price"})
            line.insert(QString::fromUtf16(key), at(first, key));
        return Display{line, QJsonArray{first}, true};
    }

    static Display packageLine(const QJsonObject& first, const QJsonValue& packageData)
    {
        QJsonObject line = commonGroupKeys(first);
        const qint64 amount = centsOf(first, kAmount);
        line.insert(u"is_package"_s, true);
        line.insert(u"packageData"_s, packageData);
        line.insert(kPackage, at(first, kPackage, QJsonValue()));
        line.insert(kPackageUuid, at(first, kPackageUuid, QJsonValue()));
        line.insert(u"quantity"_s, 1);
        line.insert(kProductType, at(first, kProductType));
        line.insert(kUnitAmount, amount);
        line.remove(kUnitAmountFormatted); // written once a second line joins
        Display d{line, {}, true};
        if (!isSubLine(first))
            d.subLines.append(first);
        return d;
    }

    static void joinFlags(Display& g, const QJsonObject& line)
    {
        if (line.value(kPrinted) == QJsonValue(true))
            g.line.insert(kPrinted, true);
        if (line.value(kWaiting) == QJsonValue(true))
            g.line.insert(kWaiting, true);
    }

    static void appendSubLine(Display& g, const QJsonObject& line)
    {
        g.hasSubLines = true;
        g.subLines.append(line);
    }

    // Appends a display line and records the keys later lines search it by (a display line's keys
    // never change once it is made, and the first match is the one that counts).
    void append(Display d)
    {
        const qsizetype pos = m_lines.size();
        const QJsonObject& line = d.line;
        if (present(line, kGroupUuid))
            m_byGroup.try_emplace(keyOf(line.value(kGroupUuid)), pos);
        if (present(line, kOriginUuid) && line.value(kOrigin) == QJsonValue(u"main"_s)) {
            m_byMainOrigin.try_emplace(keyOf(line.value(kOriginUuid)), pos);
            if (present(line, kBooking))
                m_byMainBookingOrigin.try_emplace(keyOf(line.value(kOriginUuid)), pos);
        }
        if (line.value(u"is_package"_s) == QJsonValue(true)) {
            m_packageByGroup.try_emplace(pairKey(line.value(kPackage), line.value(kGroupUuid)), pos);
            if (present(line, kPackageUuid))
                m_packageByUuid.try_emplace(pairKey(line.value(kPackage), line.value(kPackageUuid)), pos);
        }
        m_lines.push_back(std::move(d));
    }

    QJsonObject& m_order;
    std::vector<Display> m_lines;
    FirstIndex m_byGroup;
    FirstIndex m_byMainOrigin;
    FirstIndex m_byMainBookingOrigin;
    FirstIndex m_packageByGroup;
    FirstIndex m_packageByUuid;
};

} // namespace

bool isDiscountLine(const QJsonValue& line)
{
    const QJsonObject map = line.toObject();
    return present(map, u"discount_line"_s) || present(map, u"discount_group_uuid"_s);
}

QJsonObject annotateOrderLine(QJsonObject line)
{
    const bool master = !isSubLine(line);

    const QJsonValue category =
        master ? at(line, u"price.customer_category", QJsonValue()) : at(line, u"customer_category", QJsonValue());
    line.insert(u"customer_category_title"_s,
                absent(category) ? QString() : textAt(line, u"quantity") + u' ' + getCustomerCategoryName(category));

    line.insert(u"product_attributes_title"_s, master ? productAttributesTitle(line) : QString());
    line.insert(u"room_attributes"_s, at(line, u"room_attributes", QJsonArray()));
    line.insert(u"room_attributes_title"_s, master ? roomAttributesTitle(line) : QString());

    QJsonValue attribute = at(line, u"attribute", QJsonValue());
    QJsonValue value = at(line, u"attribute_value", QJsonValue());
    if (master) {
        attribute = at(line, u"price.attribute", attribute);
        value = at(line, u"price.attribute_value", value);
    }
    // Most lines name no attribute: their texts need no look-up (a value typed by hand is its own name).
    const bool noAttribute = absent(attribute);
    line.insert(u"attribute_name"_s, noAttribute ? QString() : getAttributeName(attribute));
    line.insert(u"attribute_value_name"_s,
                noAttribute ? (value.isString() ? value.toString() : QString()) : getAttributeValue(attribute, value));

    if (present(line, kBooking))
        line.insert(u"booking_description"_s, bookingDescription(line));
    return line;
}

QJsonObject parseOrderLines(QJsonObject order, const QJsonArray& rawLines)
{
    QHash<qint64, QString> moneyTexts;
    QHash<qint64, QString>* const outer = t_moneyTexts;
    QHash<QString, QString> bookingTexts;
    QHash<QString, QString>* const outerBookings = t_bookingTexts;
    t_moneyTexts = &moneyTexts;
    t_bookingTexts = &bookingTexts;
    const auto restore = qScopeGuard([outer, outerBookings] {
        t_moneyTexts = outer;
        t_bookingTexts = outerBookings;
    });
    order.insert(kNotPrint, false);

    // Annotated copies, in the given order; every line counts in the print flags.
    QList<QJsonObject> lines;
    lines.reserve(rawLines.size());
    for (const QJsonValue& raw : rawLines) {
        QJsonObject line = annotateOrderLine(raw.toObject());
        markPrintFlags(order, line, boolAt(line, u"product.pos_is_printable"));
        lines.append(std::move(line));
    }

    // One line per "_id" (the first), then groups by "group_uuid" in the order of their first lines.
    std::unordered_set<std::u16string> seenIds;
    QList<QList<QJsonObject>> groups;
    qsizetype keylessGroup = -1;
    FirstIndex groupOf;
    for (QJsonObject& line : lines) {
        const QJsonValue id = line.value(kId);
        if (!seenIds.insert(absent(id) ? std::u16string() : keyOf(id)).second)
            continue;
        qsizetype* slot = nullptr;
        if (absent(line.value(kGroupUuid))) {
            slot = &keylessGroup;
        } else {
            const auto [it, made] = groupOf.try_emplace(keyOf(line.value(kGroupUuid)), -1);
            slot = &it->second;
            (void)made;
        }
        if (*slot < 0) {
            *slot = groups.size();
            groups.append(QList<QJsonObject>());
        }
        groups[*slot].append(std::move(line));
    }

    Builder builder(order);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QList<QJsonObject>& group = groups[g];
        if (g == keylessGroup) {
            for (const QJsonObject& line : std::as_const(group))
                builder.plain(line);
            continue;
        }
        if (group.size() == 1) {
            if (present(group.first(), kPackage))
                builder.packageStep(group.first());
            else
                builder.plain(group.first());
            continue;
        }
        for (QJsonObject& line : group) {
            const QString priceFormatted = priceFormattedOf(line);
            if (!priceFormatted.isEmpty())
                line.insert(u"price_formatted"_s, priceFormatted);
            if (present(line, kPackage))
                builder.packageStep(line);
            else if (!present(line, kBooking))
                builder.productStep(line);
            else
                builder.bookingStep(line);
        }
    }
    order.insert(u"lines"_s, builder.takeResult());
    return order;
}

QJsonArray getTickets(const QJsonValue& events, const QJsonValue& lineId)
{
    if (lineId.isNull() || lineId.isUndefined())
        return {};
    QList<QJsonValue> ids;
    for (const QJsonValue& event : events.toArray()) {
        if (getIn(event, u"line", QJsonValue()) != lineId)
            continue;
        const QString kind = getInString(event, u"event");
        const QJsonValue ticketId = getIn(event, u"event_result_id", QJsonValue());
        if (kind == u"ticket_add"_s && !ids.contains(ticketId))
            ids.append(ticketId);
        else if (kind == u"ticket_remove"_s)
            ids.removeOne(ticketId);
    }
    const QJsonValue tickets = orderBox().get(u"tickets"_s);
    if (absent(tickets))
        return {};
    const QJsonArray all = tickets.toArray();
    QJsonArray out;
    for (const QJsonValue& id : std::as_const(ids)) {
        for (const QJsonValue& ticket : all) {
            if (getIn(ticket, kId, QJsonValue()) == id)
                out.append(ticket);
        }
    }
    return out;
}

int getTotalTickets(const QJsonValue& events, const QJsonValue& lineId)
{
    if (events.toArray().isEmpty() || lineId.isNull() || lineId.isUndefined())
        return 0;
    return int(getTickets(events, lineId).size());
}

QString getOrderStatusTranslated(const QString& status)
{
    return i18n(u"order.status."_s + QString(status).replace(u'-', u'_'));
}
