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

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

using namespace Qt::StringLiterals;

constexpr QLatin1StringView kId{"_id"};
constexpr QLatin1StringView kGroupUuid{"group_uuid"};
constexpr QLatin1StringView kOriginUuid{"origin_uuid"};
constexpr QLatin1StringView kOrigin{"origin"};
constexpr QLatin1StringView kPackage{"package"};
constexpr QLatin1StringView kPackageUuid{"package_uuid"};
constexpr QLatin1StringView kBooking{"booking"};
constexpr QLatin1StringView kAmount{"amount_charged"};
constexpr QLatin1StringView kUnitAmount{"unit_amount_charged"};
constexpr QLatin1StringView kAmountFormatted{"amount_charged_formatted"};
constexpr QLatin1StringView kUnitAmountFormatted{"unit_amount_charged_formatted"};
constexpr QLatin1StringView kPrinted{"pos_is_printed"};
constexpr QLatin1StringView kWaiting{"pos_waiting_preparation"};
constexpr QLatin1StringView kPickedUpLater{"pos_picked_up_later"};
constexpr QLatin1StringView kSubLines{"sub_lines"};
constexpr QLatin1StringView kProductType{"product_type"};
constexpr QLatin1StringView kNotPrint{"atLeastOneNotPrint"};
constexpr QLatin1StringView kWaitingPreparation{"atLeastOneWaitingPreparation"};

// Absent as getIn reads it: missing, null or the empty text.
bool absent(const QJsonValue& value)
{
    return value.isUndefined() || value.isNull() || (value.isString() && value.toString().isEmpty());
}
bool present(const QJsonObject& map, QLatin1StringView key) { return !absent(map.value(key)); }

// Path reads straight on a map, as getIn reads them ("a.b", absent gives the fallback), without
// going through a JSON value and a tokenizer: parsing reads a few dozen keys per line.
QJsonValue at(const QJsonObject& map, QLatin1StringView path, const QJsonValue& fallback = emptyJsonText())
{
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) {
        const QJsonValue value = map.value(path);
        return absent(value) ? fallback : value;
    }
    const QJsonValue inner = map.value(path.left(dot));
    return inner.isObject() ? at(inner.toObject(), path.mid(dot + 1), fallback) : fallback;
}
QString textAt(const QJsonObject& map, QLatin1StringView path)
{
    const QJsonValue value = at(map, path, QJsonValue());
    return value.isString() ? value.toString() : value.isNull() ? QString() : jsonToText(value);
}
double numberAt(const QJsonObject& map, QLatin1StringView path, double fallback)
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
bool boolAt(const QJsonObject& map, QLatin1StringView path, bool fallback = false)
{
    const QJsonValue value = at(map, path, QJsonValue());
    return value.isBool() ? value.toBool() : fallback;
}

// Money texts of one parse: the same few amounts come back on most lines, and a locale's currency
// format is slow to apply. Kept as JSON values, as they are written into lines.
thread_local QHash<qint64, QJsonValue>* t_moneyTexts = nullptr;
QJsonValue money(qint64 cents)
{
    if (!t_moneyTexts)
        return formatCents(cents);
    auto it = t_moneyTexts->constFind(cents);
    if (it == t_moneyTexts->constEnd())
        it = t_moneyTexts->insert(cents, formatCents(cents));
    return *it;
}

// A text as a JSON value; the empty text shares one value, as most annotations are empty.
QJsonValue textValue(const QString& text) { return text.isEmpty() ? emptyJsonText() : QJsonValue(text); }

// A sub-line hangs from a master line by its "origin_uuid".
bool isSubLine(const QJsonObject& line) { return present(line, kOriginUuid); }

qint64 centsOf(const QJsonObject& record, QLatin1StringView path) { return qRound64(numberAt(record, path, 0)); }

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
    for (const QJsonValue& entry : at(line, "product_attributes"_L1, QJsonArray()).toArray()) {
        const QJsonObject fields = entry.toObject();
        const QJsonValue attribute = at(fields, "attribute"_L1, QJsonValue());
        qsizetype pos = attributes.indexOf(attribute);
        if (pos < 0) {
            attributes.append(attribute);
            values.append(QStringList());
            pos = attributes.size() - 1;
        }
        values[pos].append(getAttributeValue(attribute, at(fields, "value"_L1, QJsonValue())));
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
    for (const QJsonValue& entry : at(line, "booking.room_attributes"_L1, QJsonArray()).toArray()) {
        const QJsonObject fields = entry.toObject();
        const QJsonValue attribute = at(fields, "attribute"_L1, QJsonValue());
        const QString name = getAttributeName(attribute);
        if (!name.isEmpty())
            parts.append(name + u" : "_s + getAttributeValue(attribute, at(fields, "value"_L1, QJsonValue())));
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
    const QString key = textAt(line, "booking.start"_L1) + u'|' + textAt(line, "booking.room_players"_L1);
    auto it = t_bookingTexts->constFind(key);
    if (it == t_bookingTexts->constEnd())
        it = t_bookingTexts->insert(key, describeBooking(line));
    return *it;
}

QString describeBooking(const QJsonObject& line)
{
    QDateTime start;
    try {
        start = parseToUTC(textAt(line, "booking.start"_L1));
    } catch (const std::invalid_argument&) {
        start = QDateTime();
    }
    const qint64 players = qRound64(numberAt(line, "booking.room_players"_L1, 0));
    return formatSkeleton(start, u"MMMEd") + u' ' + formatSkeleton(start, u"jm") + u" - "_s
           + i18nPlural(u"booking.number_person"_s, players);
}

// The order's print flags, gathered over the walk and written into the order once at its end.
struct PrintFlags
{
    bool notPrinted = false;
    bool waitingPreparation = false;

    // Counts one line, as printable or not by `printable`.
    void mark(const QJsonObject& line, bool printable)
    {
        if (!printable)
            return;
        if (line.value(kPrinted) != QJsonValue(true))
            notPrinted = true;
        if (line.value(kWaiting) == QJsonValue(true))
            waitingPreparation = true;
    }
    void writeInto(QJsonObject& order) const
    {
        order.insert(kNotPrint, notPrinted);
        if (waitingPreparation)
            order.insert(kWaitingPreparation, true);
    }
};

// A line's "price_formatted", or undefined when it has none.
QJsonValue priceFormattedOf(const QJsonObject& line)
{
    const QString mode = textAt(line, "price.mode"_L1);
    if (mode.contains(u"sales"_s) || mode.contains(u"additional"_s))
        return money(centsOf(line, "price.amount_charged"_L1));
    if (isSubLine(line) && centsOf(line, kAmount) > 0 && textAt(line, kProductType) != u"ticket"_s)
        return money(centsOf(line, kAmount));
    return QJsonValue(QJsonValue::Undefined);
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
    explicit Builder(PrintFlags& flags) : m_flags(flags) {}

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
            const QJsonValue product = getProduct(at(line, "product._id"_L1, QJsonValue()));
            if (product.isNull())
                return; // not in the catalogue: left out of the display
            append(productGroupLine(line, product));
            m_flags.mark(line, getInBool(product, u"pos_is_printable"));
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
        for (QLatin1StringView key : {kAmount, kUnitAmount}) {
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
            m_flags.mark(line, getInBool(packageData, u"pos_is_printable"));
            return;
        }
        Display& g = m_lines[*found];
        flushSums(g);
        joinFlags(g, line);
        const qint64 amount = centsOf(line, kAmount);
        if (amount > 0 && boolAt(line, "take_into_total_amount"_L1, true))
            g.line.insert(kAmount, centsOf(g.line, kAmount) + amount);
        const qint64 total = centsOf(g.line, kAmount);
        g.line.insert(kAmountFormatted, money(total));
        const qint64 quantity = std::max<qint64>(1, centsOf(g.line, "quantity"_L1));
        g.line.insert(kUnitAmount, total / quantity);
        g.line.insert(kUnitAmountFormatted, money(total / quantity));

        const QString type = textAt(line, kProductType);
        if (isSubLine(line) && !type.contains(u"sales"_s) && !type.contains(u"attributes"_s)
            && !type.contains(u"ticket"_s))
            return;
        if (present(line, kBooking) && !type.contains(u"attributes"_s)) {
            const QJsonValue bookingId = at(line, "booking._id"_L1, QJsonValue());
            for (const QJsonValue& sub : std::as_const(g.subLines)) {
                if (getIn(sub, u"booking._id", QJsonValue()) == bookingId
                    && textAt(sub.toObject(), kProductType) == type)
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
            if (d.line.value(kOrigin) == QJsonValue("sub"_L1))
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
    // A display record begins as a copy of one that already holds all its keys (as null): writing a
    // key then replaces a value in place, where inserting it anew would copy the key and move the
    // keys after it. Lines hold a few dozen keys and a large order makes hundreds of groups.
    static QJsonObject recordWithKeys(std::initializer_list<QLatin1StringView> kindKeys, bool unitText)
    {
        QJsonObject record;
        for (QLatin1StringView key : {kGroupUuid, kOriginUuid, kOrigin, kAmount, kUnitAmount, kAmountFormatted,
                                      "first_line_id"_L1, kId, kPrinted, kWaiting, kPickedUpLater, "slotData"_L1})
            record.insert(key, QJsonValue());
        if (unitText)
            record.insert(kUnitAmountFormatted, QJsonValue());
        for (QLatin1StringView key : kindKeys)
            record.insert(key, QJsonValue());
        return record;
    }

    // Writes the keys every group line has from its first line; the unit amount's text only when
    // `unitText`.
    static void writeCommonGroupKeys(QJsonObject& line, const QJsonObject& first, bool unitText)
    {
        const qint64 amount = centsOf(first, kAmount);
        const qint64 unit = centsOf(first, kUnitAmount);
        const QJsonValue id = first.value(kId);
        line.insert(kGroupUuid, at(first, kGroupUuid, QJsonValue()));
        line.insert(kOriginUuid, at(first, kOriginUuid, QJsonValue()));
        static const QJsonValue main(u"main"_s);
        line.insert(kOrigin, at(first, kOrigin, main));
        line.insert(kAmount, amount);
        line.insert(kUnitAmount, unit);
        line.insert(kAmountFormatted, money(amount));
        if (unitText)
            line.insert(kUnitAmountFormatted, money(unit));
        line.insert("first_line_id"_L1, id);
        line.insert(kId, id);
        line.insert(kPrinted, boolAt(first, kPrinted));
        line.insert(kWaiting, boolAt(first, kWaiting));
        line.insert(kPickedUpLater, boolAt(first, kPickedUpLater));
        line.insert("slotData"_L1, at(first, "slotData"_L1, QJsonValue()));
    }

    static Display productGroupLine(const QJsonObject& first, const QJsonValue& product)
    {
        static const QJsonObject keys =
            recordWithKeys({"is_master_product"_L1, "quantity"_L1, kProductType, "product_attributes"_L1,
                            "product_attributes_title"_L1, "product"_L1, "price"_L1},
                           true);
        QJsonObject line = keys;
        writeCommonGroupKeys(line, first, true);
        line.insert("is_master_product"_L1, true);
        line.insert("quantity"_L1, at(first, "quantity"_L1));
        line.insert(kProductType, at(first, kProductType, QJsonValue()));
        line.insert("product_attributes"_L1, at(first, "product_attributes"_L1, QJsonArray()));
        line.insert("product_attributes_title"_L1, at(first, "product_attributes_title"_L1));
        line.insert("product"_L1, product);
        line.insert("price"_L1, at(first, "price"_L1));
        Display d{line, {}, true};
        if (!isSubLine(first))
            d.subLines.append(first);
        return d;
    }

    static Display bookingGroupLine(const QJsonObject& first)
    {
        static constexpr std::array listKeys{"room_attributes"_L1, "customer_categories"_L1};
        static constexpr std::array textKeys{"room_attributes_title"_L1,
                                             "customer_category_title"_L1,
                                             "booking_description"_L1,
                                             "booking"_L1,
                                             "room"_L1,
                                             "product"_L1,
                                             "slot"_L1,
                                             "price"_L1};
        static const QJsonObject keys = [] {
            QJsonObject record = recordWithKeys({"quantity"_L1, kProductType}, true);
            for (QLatin1StringView key : listKeys)
                record.insert(key, QJsonValue());
            for (QLatin1StringView key : textKeys)
                record.insert(key, QJsonValue());
            return record;
        }();
        QJsonObject line = keys;
        writeCommonGroupKeys(line, first, true);
        line.insert("quantity"_L1, 1);
        line.insert(kProductType, at(first, kProductType, QJsonValue()));
        for (QLatin1StringView key : listKeys)
            line.insert(key, at(first, key, QJsonArray()));
        for (QLatin1StringView key : textKeys)
            line.insert(key, at(first, key));
        return Display{line, QJsonArray{first}, true};
    }

    static Display packageLine(const QJsonObject& first, const QJsonValue& packageData)
    {
        // The unit amount's text is written once a second line joins.
        static const QJsonObject keys = recordWithKeys(
            {"is_package"_L1, "packageData"_L1, kPackage, kPackageUuid, "quantity"_L1, kProductType}, false);
        QJsonObject line = keys;
        writeCommonGroupKeys(line, first, false);
        line.insert("is_package"_L1, true);
        line.insert("packageData"_L1, packageData);
        line.insert(kPackage, at(first, kPackage, QJsonValue()));
        line.insert(kPackageUuid, at(first, kPackageUuid, QJsonValue()));
        line.insert("quantity"_L1, 1);
        line.insert(kProductType, at(first, kProductType));
        line.insert(kUnitAmount, centsOf(first, kAmount));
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
        if (present(line, kOriginUuid) && line.value(kOrigin) == QJsonValue("main"_L1)) {
            m_byMainOrigin.try_emplace(keyOf(line.value(kOriginUuid)), pos);
            if (present(line, kBooking))
                m_byMainBookingOrigin.try_emplace(keyOf(line.value(kOriginUuid)), pos);
        }
        if (line.value("is_package"_L1) == QJsonValue(true)) {
            m_packageByGroup.try_emplace(pairKey(line.value(kPackage), line.value(kGroupUuid)), pos);
            if (present(line, kPackageUuid))
                m_packageByUuid.try_emplace(pairKey(line.value(kPackage), line.value(kPackageUuid)), pos);
        }
        m_lines.push_back(std::move(d));
    }

    PrintFlags& m_flags;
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
    return present(map, "discount_line"_L1) || present(map, "discount_group_uuid"_L1);
}

QJsonObject annotateOrderLine(QJsonObject line)
{
    const bool master = !isSubLine(line);

    const QJsonValue category =
        master ? at(line, "price.customer_category"_L1, QJsonValue()) : at(line, "customer_category"_L1, QJsonValue());
    line.insert("customer_category_title"_L1,
                absent(category) ? emptyJsonText()
                                 : textValue(textAt(line, "quantity"_L1) + u' ' + getCustomerCategoryName(category)));

    line.insert("product_attributes_title"_L1, master ? textValue(productAttributesTitle(line)) : emptyJsonText());
    if (absent(line.value("room_attributes"_L1)))
        line.insert("room_attributes"_L1, QJsonArray());
    line.insert("room_attributes_title"_L1, master ? textValue(roomAttributesTitle(line)) : emptyJsonText());

    QJsonValue attribute = at(line, "attribute"_L1, QJsonValue());
    QJsonValue value = at(line, "attribute_value"_L1, QJsonValue());
    if (master) {
        attribute = at(line, "price.attribute"_L1, attribute);
        value = at(line, "price.attribute_value"_L1, value);
    }
    // Most lines name no attribute: their texts need no look-up (a value typed by hand is its own name).
    if (absent(attribute)) {
        line.insert("attribute_name"_L1, emptyJsonText());
        line.insert("attribute_value_name"_L1, value.isString() ? value : emptyJsonText());
    } else {
        line.insert("attribute_name"_L1, textValue(getAttributeName(attribute)));
        line.insert("attribute_value_name"_L1, textValue(getAttributeValue(attribute, value)));
    }

    if (present(line, kBooking))
        line.insert("booking_description"_L1, bookingDescription(line));
    return line;
}

QJsonObject parseOrderLines(QJsonObject order, const QJsonArray& rawLines)
{
    QHash<qint64, QJsonValue> moneyTexts;
    QHash<qint64, QJsonValue>* const outer = t_moneyTexts;
    QHash<QString, QString> bookingTexts;
    QHash<QString, QString>* const outerBookings = t_bookingTexts;
    t_moneyTexts = &moneyTexts;
    t_bookingTexts = &bookingTexts;
    const auto restore = qScopeGuard([outer, outerBookings] {
        t_moneyTexts = outer;
        t_bookingTexts = outerBookings;
    });
    PrintFlags flags;

    // Annotated copies, in the given order; every line counts in the print flags.
    QList<QJsonObject> lines;
    lines.reserve(rawLines.size());
    for (const QJsonValue& raw : rawLines) {
        QJsonObject line = annotateOrderLine(raw.toObject());
        flags.mark(line, boolAt(line, "product.pos_is_printable"_L1));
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

    Builder builder(flags);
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
            const QJsonValue priceFormatted = priceFormattedOf(line);
            if (!priceFormatted.isUndefined())
                line.insert("price_formatted"_L1, priceFormatted);
            if (present(line, kPackage))
                builder.packageStep(line);
            else if (!present(line, kBooking))
                builder.productStep(line);
            else
                builder.bookingStep(line);
        }
    }
    order.insert("lines"_L1, builder.takeResult());
    flags.writeInto(order);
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
