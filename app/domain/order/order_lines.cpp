#include "domain/order/order_lines.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/planning/booking_record.h"

#include <QHash>
#include <QList>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>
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
constexpr QLatin1StringView kLineIds{"line_ids"};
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
bool boolOf(const QJsonValue& value, bool fallback) { return flagOf(value, fallback); }

// A text as a JSON value; the empty text shares one value, as most annotations are empty.
QJsonValue textValue(const QString& text) { return text.isEmpty() ? emptyJsonText() : QJsonValue(text); }

qint64 centsAt(const QJsonObject& record, QLatin1StringView path) { return centsOf(at(record, path, QJsonValue())); }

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

// Texts one parse works out once: the same amounts, bookings and attributes come back on many
// lines, and a locale's currency format, a date pattern or a catalogue look-up is slow to apply.
// Set for the time of a parse; outside one (annotating a single line) nothing is kept.
struct ParseTexts
{
    QHash<qint64, QJsonValue> money;
    QHash<QString, QJsonValue> bookings;
    std::unordered_map<std::u16string, QString, ViewHash, std::equal_to<>> attributeNames;
    std::unordered_map<std::u16string, QString, ViewHash, std::equal_to<>> attributeValues;
    std::unordered_map<std::u16string, QJsonValue, ViewHash, std::equal_to<>> attributeTitles;
};
thread_local ParseTexts* t_texts = nullptr;

// Money texts are kept as JSON values, as they are written into lines.
QJsonValue money(qint64 cents)
{
    if (!t_texts)
        return formatCents(cents);
    auto it = t_texts->money.constFind(cents);
    if (it == t_texts->money.constEnd())
        it = t_texts->money.insert(cents, formatCents(cents));
    return *it;
}
QString attributeName(const QJsonValue& attribute)
{
    if (!t_texts)
        return getAttributeName(attribute);
    const auto [it, made] = t_texts->attributeNames.try_emplace(keyOf(attribute));
    if (made)
        it->second = getAttributeName(attribute);
    return it->second;
}
QString attributeValueName(const QJsonValue& attribute, const QJsonValue& value)
{
    if (!t_texts)
        return getAttributeValue(attribute, value);
    const auto [it, made] = t_texts->attributeValues.try_emplace(pairKey(attribute, value));
    if (made)
        it->second = getAttributeValue(attribute, value);
    return it->second;
}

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

// The keys of a line that annotating and grouping read, each read once in one pass over the line:
// a look-up by key searches the record's keys, and the walk reads most of these several times.
// A missing key reads undefined, as QJsonObject::value gives it.
struct Fields
{
    QJsonValue id{QJsonValue::Undefined};
    QJsonValue groupUuid{QJsonValue::Undefined};
    QJsonValue originUuid{QJsonValue::Undefined};
    QJsonValue origin{QJsonValue::Undefined};
    QJsonValue package{QJsonValue::Undefined};
    QJsonValue packageUuid{QJsonValue::Undefined};
    QJsonValue booking{QJsonValue::Undefined};
    QJsonValue amount{QJsonValue::Undefined};
    QJsonValue unitAmount{QJsonValue::Undefined};
    QJsonValue printed{QJsonValue::Undefined};
    QJsonValue waiting{QJsonValue::Undefined};
    QJsonValue pickedUpLater{QJsonValue::Undefined};
    QJsonValue productType{QJsonValue::Undefined};
    QJsonValue price{QJsonValue::Undefined};
    QJsonValue product{QJsonValue::Undefined};
    QJsonValue quantity{QJsonValue::Undefined};
    QJsonValue slotData{QJsonValue::Undefined};
    QJsonValue takeIntoTotal{QJsonValue::Undefined};
    QJsonValue productAttributes{QJsonValue::Undefined};
    QJsonValue productAttributesTitle{QJsonValue::Undefined};
    QJsonValue roomAttributes{QJsonValue::Undefined};
    QJsonValue roomAttributesTitle{QJsonValue::Undefined};
    QJsonValue customerCategory{QJsonValue::Undefined};
    QJsonValue customerCategoryTitle{QJsonValue::Undefined};
    QJsonValue customerCategories{QJsonValue::Undefined};
    QJsonValue attribute{QJsonValue::Undefined};
    QJsonValue attributeValue{QJsonValue::Undefined};
    QJsonValue bookingDescription{QJsonValue::Undefined};
    QJsonValue room{QJsonValue::Undefined};
    QJsonValue slot{QJsonValue::Undefined};
    QJsonValue subLines{QJsonValue::Undefined};

    explicit Fields(const QJsonObject& line)
    {
        using Slot = QJsonValue Fields::*;
        static const std::unordered_map<std::u16string, Slot, ViewHash, std::equal_to<>> byKey{
            {u"_id", &Fields::id},
            {u"group_uuid", &Fields::groupUuid},
            {u"origin_uuid", &Fields::originUuid},
            {u"origin", &Fields::origin},
            {u"package", &Fields::package},
            {u"package_uuid", &Fields::packageUuid},
            {u"booking", &Fields::booking},
            {u"amount_charged", &Fields::amount},
            {u"unit_amount_charged", &Fields::unitAmount},
            {u"pos_is_printed", &Fields::printed},
            {u"pos_waiting_preparation", &Fields::waiting},
            {u"pos_picked_up_later", &Fields::pickedUpLater},
            {u"product_type", &Fields::productType},
            {u"price", &Fields::price},
            {u"product", &Fields::product},
            {u"quantity", &Fields::quantity},
            {u"slotData", &Fields::slotData},
            {u"take_into_total_amount", &Fields::takeIntoTotal},
            {u"product_attributes", &Fields::productAttributes},
            {u"product_attributes_title", &Fields::productAttributesTitle},
            {u"room_attributes", &Fields::roomAttributes},
            {u"room_attributes_title", &Fields::roomAttributesTitle},
            {u"customer_category", &Fields::customerCategory},
            {u"customer_category_title", &Fields::customerCategoryTitle},
            {u"customer_categories", &Fields::customerCategories},
            {u"attribute", &Fields::attribute},
            {u"attribute_value", &Fields::attributeValue},
            {u"booking_description", &Fields::bookingDescription},
            {u"room", &Fields::room},
            {u"slot", &Fields::slot},
            {u"sub_lines", &Fields::subLines},
        };
        for (auto it = line.constBegin(); it != line.constEnd(); ++it) {
            const QString key = it.key();
            const auto slot =
                byKey.find(std::u16string_view(reinterpret_cast<const char16_t*>(key.utf16()), size_t(key.size())));
            if (slot != byKey.end())
                this->*(slot->second) = it.value();
        }
    }

    bool isSubLine() const { return !absent(originUuid); }
};

// `value`, or `fallback` when it is absent: a path read as getIn reads it.
QJsonValue orElse(const QJsonValue& value, const QJsonValue& fallback = emptyJsonText())
{
    return absent(value) ? fallback : value;
}
// A key of a value that should be a map, as a path read through it.
QJsonValue inner(const QJsonValue& map, QLatin1StringView key, const QJsonValue& fallback = emptyJsonText())
{
    return map.isObject() ? at(map.toObject(), key, fallback) : fallback;
}
QString textOf(const QJsonValue& value)
{
    return absent(value) ? QString() : value.isString() ? value.toString() : jsonToText(value);
}

// Entries of "product_attributes" for which `leaveOut` (given the entry's attribute and value) is
// true are not written.
using EntryFilter = std::function<bool(const QJsonValue& attribute, const QJsonValue& value)>;

QString attributesTitle(const QJsonArray& entries, const EntryFilter& leaveOut = {})
{
    // Entries grouped by attribute, groups in the order of their first entries.
    QList<QJsonValue> attributes;
    QList<QStringList> values;
    for (const QJsonValue& entry : entries) {
        const QJsonObject fields = entry.toObject();
        const QJsonValue attribute = at(fields, "attribute"_L1, QJsonValue());
        if (leaveOut && leaveOut(attribute, at(fields, "value"_L1, QJsonValue())))
            continue;
        qsizetype pos = attributes.indexOf(attribute);
        if (pos < 0) {
            attributes.append(attribute);
            values.append(QStringList());
            pos = attributes.size() - 1;
        }
        values[pos].append(attributeValueName(attribute, at(fields, "value"_L1, QJsonValue())));
    }
    QStringList parts;
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        const QString name = attributeName(attributes[i]);
        if (!name.isEmpty())
            parts.append(name + u" : "_s + values[i].join(u", "_s));
    }
    return joinTitles(parts);
}

// A line's "product_attributes_title". Within a parse, lines with the same entries (the same
// attributes and values, in the same order) share one title: most lines of a large order repeat a
// few choices, and a title costs a look-up per entry and the joining of its texts.
QJsonValue productAttributesTitle(const Fields& line)
{
    const QJsonArray entries = orElse(line.productAttributes, QJsonArray()).toArray();
    if (!t_texts)
        return textValue(attributesTitle(entries));
    std::u16string key;
    for (const QJsonValue& entry : entries) {
        const QJsonObject fields = entry.toObject();
        key += pairKey(at(fields, "attribute"_L1, QJsonValue()), at(fields, "value"_L1, QJsonValue()));
        key += u'\x1e';
    }
    const auto [it, made] = t_texts->attributeTitles.try_emplace(std::move(key));
    if (made)
        it->second = textValue(attributesTitle(entries));
    return it->second;
}

QString roomAttributesTitle(const Fields& line)
{
    QStringList parts;
    for (const QJsonValue& entry : inner(line.booking, "room_attributes"_L1, QJsonArray()).toArray()) {
        const QJsonObject fields = entry.toObject();
        const QJsonValue attribute = at(fields, "attribute"_L1, QJsonValue());
        const QString name = attributeName(attribute);
        if (!name.isEmpty())
            parts.append(name + u" : "_s + attributeValueName(attribute, at(fields, "value"_L1, QJsonValue())));
    }
    return joinTitles(parts);
}

QString describeBooking(const QJsonValue& booking)
{
    const Booking record(booking);
    return formatSkeleton(record.start, u"MMMEd") + u' ' + formatSkeleton(record.start, u"jm") + u" - "_s
           + i18nPlural(u"booking.number_person"_s, record.players);
}

// Every line of a booking shares its start and players.
QJsonValue bookingDescription(const QJsonValue& booking)
{
    if (!t_texts)
        return describeBooking(booking);
    const QString key = textOf(inner(booking, "start"_L1, QJsonValue())) + u'|'
                        + textOf(inner(booking, "room_players"_L1, QJsonValue()));
    auto it = t_texts->bookings.constFind(key);
    if (it == t_texts->bookings.constEnd())
        it = t_texts->bookings.insert(key, describeBooking(booking));
    return *it;
}

// Writes the annotations into `line` and keeps those the walk reads again in `f`, its fields.
void annotate(QJsonObject& line, Fields& f)
{
    const bool master = !f.isSubLine();

    const QJsonValue category =
        master ? inner(f.price, "customer_category"_L1, QJsonValue()) : orElse(f.customerCategory, QJsonValue());
    f.customerCategoryTitle =
        absent(category) ? emptyJsonText() : textValue(textOf(f.quantity) + u' ' + getCustomerCategoryName(category));
    line.insert("customer_category_title"_L1, f.customerCategoryTitle);

    f.productAttributesTitle = master ? productAttributesTitle(f) : emptyJsonText();
    line.insert("product_attributes_title"_L1, f.productAttributesTitle);
    if (absent(f.roomAttributes)) {
        f.roomAttributes = QJsonArray();
        line.insert("room_attributes"_L1, f.roomAttributes);
    }
    f.roomAttributesTitle = master ? textValue(roomAttributesTitle(f)) : emptyJsonText();
    line.insert("room_attributes_title"_L1, f.roomAttributesTitle);

    QJsonValue attribute = orElse(f.attribute, QJsonValue());
    QJsonValue value = orElse(f.attributeValue, QJsonValue());
    if (master) {
        attribute = inner(f.price, "attribute"_L1, attribute);
        value = inner(f.price, "attribute_value"_L1, value);
    }
    // Most lines name no attribute: their texts need no look-up (a value typed by hand is its own name).
    if (absent(attribute)) {
        line.insert("attribute_name"_L1, emptyJsonText());
        line.insert("attribute_value_name"_L1, value.isString() ? value : emptyJsonText());
    } else {
        line.insert("attribute_name"_L1, textValue(attributeName(attribute)));
        line.insert("attribute_value_name"_L1, textValue(attributeValueName(attribute, value)));
    }

    if (!absent(f.booking)) {
        f.bookingDescription = bookingDescription(f.booking);
        line.insert("booking_description"_L1, f.bookingDescription);
    }
}

// One annotated line of the walk with its fields.
struct Line
{
    explicit Line(QJsonObject line) : json(std::move(line)), f(json) {}

    QJsonObject json;
    Fields f;
};

// The order's print flags, gathered over the walk and written into the order once at its end.
struct PrintFlags
{
    bool notPrinted = false;
    bool waitingPreparation = false;

    // Counts one line, as printable or not by `printable`.
    void mark(const Fields& line, bool printable)
    {
        if (!printable)
            return;
        if (line.printed != QJsonValue(true))
            notPrinted = true;
        if (line.waiting == QJsonValue(true))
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
QJsonValue priceFormattedOf(const Fields& line)
{
    const QString mode = textOf(inner(line.price, "mode"_L1, QJsonValue()));
    if (mode.contains(u"sales"_s) || mode.contains(u"additional"_s))
        return money(centsOf(inner(line.price, "amount_charged"_L1, QJsonValue())));
    if (line.isSubLine() && centsOf(line.amount) > 0 && textOf(line.productType) != u"ticket"_s)
        return money(centsOf(line.amount));
    return QJsonValue(QJsonValue::Undefined);
}

// A display line being built; its "sub_lines" are kept apart and written when the walk ends.
struct Display
{
    QJsonObject line;
    QJsonArray subLines;
    bool hasSubLines = false;
    // The "_id" of every raw line a group stands for, joined or not listed in "sub_lines" (a package
    // lists one line per booking): what the line's ticket count is read over.
    QJsonArray lineIds;
    // A product group's or a package's sums while lines join it, written into `line` once (with
    // their texts) when the walk ends or another step reads the line: every insert into a record
    // costs a copy of its key and value, and a group may gather many lines.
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
    d.line.insert(kAmountFormatted, money(centsAt(d.line, kAmount)));
    d.line.insert(kUnitAmountFormatted, money(centsAt(d.line, kUnitAmount)));
    d.amount.reset();
    d.unitAmount.reset();
    d.sumsPending = false;
}

// A display record's keys, all present (as null), and where each one sits. A group line starts as a
// copy and has its values written in their places: writing by key searches the keys and converts the
// key's text on every write, and a group line is written some twenty times (a large order makes
// hundreds of groups).
class RecordKeys
{
public:
    explicit RecordKeys(const QList<QLatin1StringView>& keys)
    {
        for (QLatin1StringView key : keys)
            m_record.insert(key, QJsonValue());
        for (QLatin1StringView key : keys)
            m_places.append({key, m_record.constFind(key) - m_record.constBegin()});
    }
    const QJsonObject& record() const { return m_record; }
    // The key's place, or -1 for a key the record does not hold.
    qsizetype place(QLatin1StringView key) const
    {
        for (const auto& [name, at] : m_places) {
            if (name == key)
                return at;
        }
        return -1;
    }

private:
    QJsonObject m_record;
    QList<std::pair<QLatin1StringView, qsizetype>> m_places;
};

// Writes a record made from `keys` as inserting by key would: a value written in its place, and an
// undefined value (which removes its key) or a key the record lacks kept for the end, with every
// later write of that key, so that the places stay right and the writes keep their order.
class RecordWriter
{
public:
    explicit RecordWriter(const RecordKeys& keys) : m_keys(keys), m_line(keys.record()) {}

    void set(QLatin1StringView key, const QJsonValue& value)
    {
        const qsizetype at = m_keys.place(key);
        const bool later =
            at < 0 || value.isUndefined()
            || std::any_of(m_later.cbegin(), m_later.cend(), [key](const auto& write) { return write.first == key; });
        if (later)
            m_later.append({key, value});
        else
            m_line.begin()[at] = value;
    }
    QJsonObject take()
    {
        for (const auto& [key, value] : std::as_const(m_later))
            m_line.insert(key, value);
        m_later.clear();
        return std::move(m_line);
    }

private:
    const RecordKeys& m_keys;
    QJsonObject m_line;
    QList<std::pair<QLatin1StringView, QJsonValue>> m_later;
};

class Builder
{
public:
    explicit Builder(PrintFlags& flags) : m_flags(flags) {}

    void plain(const Line& line)
    {
        Display d{line.json, {}, false};
        if (line.f.subLines.isArray()) {
            d.subLines = line.f.subLines.toArray();
            d.hasSubLines = true;
        }
        append(std::move(d));
    }

    void productStep(const Line& line)
    {
        const Fields& f = line.f;
        std::optional<qsizetype> found = lookUp(m_byGroup, keyOf(f.groupUuid));
        if (f.isSubLine())
            found = earliest(found, lookUp(m_byMainOrigin, keyOf(f.originUuid)));
        if (!found) {
            const QJsonValue product = getProduct(inner(f.product, kId, QJsonValue()));
            if (product.isNull())
                return; // not in the catalogue: left out of the display
            append(productGroupLine(line, product));
            m_flags.mark(f, getInBool(product, u"pos_is_printable"));
            return;
        }
        Display& g = m_lines[*found];
        if (g.line.value(kId) == f.id)
            return;
        joinFlags(g, f);
        const qint64 amount = centsOf(f.amount);
        const qint64 unit = centsOf(f.unitAmount);
        if (amount > 0)
            g.amount = g.amount.value_or(centsAt(g.line, kAmount)) + amount;
        if (unit > 0)
            g.unitAmount = g.unitAmount.value_or(centsAt(g.line, kUnitAmount)) + unit;
        g.sumsPending = true;
        g.lineIds.append(f.id);
        appendSubLine(g, line);
    }

    void bookingStep(const Line& line)
    {
        const Fields& f = line.f;
        std::optional<qsizetype> found = lookUp(m_byGroup, keyOf(f.groupUuid));
        if (f.isSubLine())
            found = earliest(found, lookUp(m_byMainBookingOrigin, keyOf(f.originUuid)));
        if (!found) {
            append(bookingGroupLine(line));
            return;
        }
        Display& g = m_lines[*found];
        if (g.line.value(kId) == f.id)
            return;
        flushSums(g);
        for (const auto& [key, value, text] : {std::tuple{kAmount, &f.amount, kAmountFormatted},
                                               std::tuple{kUnitAmount, &f.unitAmount, kUnitAmountFormatted}}) {
            if (!present(g.line, key))
                continue;
            const qint64 add = centsOf(*value);
            qint64 sum = centsAt(g.line, key);
            if (add > 0) {
                sum += add;
                g.line.insert(key, sum);
            }
            g.line.insert(text, money(sum));
        }
        g.lineIds.append(f.id);
        appendSubLine(g, line);
    }

    void packageStep(const Line& line)
    {
        const Fields& f = line.f;
        std::optional<qsizetype> found = lookUp(m_packageByGroup, pairKey(f.package, f.groupUuid));
        if (!absent(f.packageUuid))
            found = earliest(found, lookUp(m_packageByUuid, pairKey(f.package, f.packageUuid)));
        if (!found) {
            const QJsonValue packageData = getProduct(f.package);
            if (packageData.isNull())
                return;
            append(packageLine(line, packageData));
            m_flags.mark(f, getInBool(packageData, u"pos_is_printable"));
            return;
        }
        Display& g = m_lines[*found];
        joinFlags(g, f);
        g.lineIds.append(f.id);
        const qint64 amount = centsOf(f.amount);
        qint64 total = g.amount.value_or(centsAt(g.line, kAmount));
        if (amount > 0 && boolOf(f.takeIntoTotal, true)) {
            total += amount;
            g.amount = total;
        }
        const qint64 quantity = std::max<qint64>(1, centsAt(g.line, "quantity"_L1));
        g.unitAmount = total / quantity;
        g.sumsPending = true;

        const QString type = textOf(f.productType);
        if (f.isSubLine() && !type.contains(u"sales"_s) && !type.contains(u"attributes"_s)
            && !type.contains(u"ticket"_s))
            return;
        if (!absent(f.booking) && !type.contains(u"attributes"_s)) {
            const QJsonValue bookingId = inner(f.booking, kId, QJsonValue());
            for (const QJsonValue& sub : std::as_const(g.subLines)) {
                const QJsonObject entry = sub.toObject();
                if (at(entry, "booking._id"_L1, QJsonValue()) == bookingId && textAt(entry, kProductType) == type)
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
            if (!d.lineIds.isEmpty())
                d.line.insert(kLineIds, std::move(d.lineIds));
            out.append(std::move(d.line));
        }
        m_lines.clear();
        return out;
    }

private:
    static RecordKeys recordWithKeys(std::initializer_list<QLatin1StringView> kindKeys, bool unitText)
    {
        QList<QLatin1StringView> keys{kGroupUuid,       kOriginUuid,        kOrigin, kAmount,  kUnitAmount,
                                      kAmountFormatted, "first_line_id"_L1, kId,     kPrinted, kWaiting,
                                      kPickedUpLater,   "slotData"_L1};
        if (unitText)
            keys.append(kUnitAmountFormatted);
        for (QLatin1StringView key : kindKeys)
            keys.append(key);
        return RecordKeys(keys);
    }

    // Writes the keys every group line has from its first line; the unit amount's text only when
    // `unitText`.
    static void writeCommonGroupKeys(RecordWriter& line, const Fields& first, bool unitText)
    {
        static const QJsonValue main(u"main"_s);
        const qint64 amount = centsOf(first.amount);
        const qint64 unit = centsOf(first.unitAmount);
        line.set(kGroupUuid, orElse(first.groupUuid, QJsonValue()));
        line.set(kOriginUuid, orElse(first.originUuid, QJsonValue()));
        line.set(kOrigin, orElse(first.origin, main));
        line.set(kAmount, amount);
        line.set(kUnitAmount, unit);
        line.set(kAmountFormatted, money(amount));
        if (unitText)
            line.set(kUnitAmountFormatted, money(unit));
        line.set("first_line_id"_L1, first.id);
        line.set(kId, first.id);
        line.set(kPrinted, boolOf(first.printed, false));
        line.set(kWaiting, boolOf(first.waiting, false));
        line.set(kPickedUpLater, boolOf(first.pickedUpLater, false));
        line.set("slotData"_L1, orElse(first.slotData, QJsonValue()));
    }

    static Display productGroupLine(const Line& first, const QJsonValue& product)
    {
        static const RecordKeys keys =
            recordWithKeys({"is_master_product"_L1, "quantity"_L1, kProductType, "product_attributes"_L1,
                            "product_attributes_title"_L1, "product"_L1, "price"_L1},
                           true);
        const Fields& f = first.f;
        RecordWriter line(keys);
        writeCommonGroupKeys(line, f, true);
        line.set("is_master_product"_L1, true);
        line.set("quantity"_L1, orElse(f.quantity));
        line.set(kProductType, orElse(f.productType, QJsonValue()));
        line.set("product_attributes"_L1, orElse(f.productAttributes, QJsonArray()));
        line.set("product_attributes_title"_L1, orElse(f.productAttributesTitle));
        line.set("product"_L1, product);
        line.set("price"_L1, orElse(f.price));
        Display d{line.take(), {}, true, QJsonArray{f.id}};
        if (!f.isSubLine())
            d.subLines.append(first.json);
        return d;
    }

    static Display bookingGroupLine(const Line& first)
    {
        static const RecordKeys keys =
            recordWithKeys({"quantity"_L1, kProductType, "room_attributes"_L1, "customer_categories"_L1,
                            "room_attributes_title"_L1, "customer_category_title"_L1, "booking_description"_L1,
                            "booking"_L1, "room"_L1, "product"_L1, "slot"_L1, "price"_L1},
                           true);
        const Fields& f = first.f;
        RecordWriter line(keys);
        writeCommonGroupKeys(line, f, true);
        line.set("quantity"_L1, 1);
        line.set(kProductType, orElse(f.productType, QJsonValue()));
        line.set("room_attributes"_L1, orElse(f.roomAttributes, QJsonArray()));
        line.set("customer_categories"_L1, orElse(f.customerCategories, QJsonArray()));
        line.set("room_attributes_title"_L1, orElse(f.roomAttributesTitle));
        line.set("customer_category_title"_L1, orElse(f.customerCategoryTitle));
        line.set("booking_description"_L1, orElse(f.bookingDescription));
        line.set("booking"_L1, orElse(f.booking));
        line.set("room"_L1, orElse(f.room));
        line.set("product"_L1, orElse(f.product));
        line.set("slot"_L1, orElse(f.slot));
        line.set("price"_L1, orElse(f.price));
        return Display{line.take(), QJsonArray{first.json}, true, QJsonArray{f.id}};
    }

    static Display packageLine(const Line& first, const QJsonValue& packageData)
    {
        // The unit amount's text is written once a second line joins.
        static const RecordKeys keys = recordWithKeys(
            {"is_package"_L1, "packageData"_L1, kPackage, kPackageUuid, "quantity"_L1, kProductType}, false);
        const Fields& f = first.f;
        RecordWriter line(keys);
        writeCommonGroupKeys(line, f, false);
        line.set("is_package"_L1, true);
        line.set("packageData"_L1, packageData);
        line.set(kPackage, orElse(f.package, QJsonValue()));
        line.set(kPackageUuid, orElse(f.packageUuid, QJsonValue()));
        line.set("quantity"_L1, 1);
        line.set(kProductType, orElse(f.productType));
        line.set(kUnitAmount, centsOf(f.amount));
        Display d{line.take(), {}, true, QJsonArray{f.id}};
        if (!f.isSubLine())
            d.subLines.append(first.json);
        return d;
    }

    static void joinFlags(Display& g, const Fields& line)
    {
        if (line.printed == QJsonValue(true))
            g.line.insert(kPrinted, true);
        if (line.waiting == QJsonValue(true))
            g.line.insert(kWaiting, true);
    }

    static void appendSubLine(Display& g, const Line& line)
    {
        g.hasSubLines = true;
        g.subLines.append(line.json);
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
    Fields fields(line);
    annotate(line, fields);
    return line;
}

QString productAttributesTitleWithout(const QJsonObject& line, const QJsonArray& subLines)
{
    const QString stored = textOf(line.value("product_attributes_title"_L1));
    auto idOf = [](const QJsonValue& value) {
        return value.isObject() ? textOf(value.toObject().value("_id"_L1)) : textOf(value);
    };
    // The values the sub-lines stand for, as "attribute|value".
    QSet<QString> apart;
    for (const QJsonValue& entry : subLines) {
        const QJsonObject sub = entry.toObject();
        const QJsonValue price = sub.value("price"_L1);
        const QJsonValue attribute = orElse(sub.value("attribute"_L1), inner(price, "attribute"_L1, QJsonValue()));
        const QJsonValue value =
            orElse(sub.value("attribute_value"_L1), inner(price, "attribute_value"_L1, QJsonValue()));
        if (!absent(attribute) && !absent(value))
            apart.insert(idOf(attribute) + u'|' + idOf(value));
    }
    if (stored.isEmpty() || apart.isEmpty())
        return stored;
    return attributesTitle(line.value("product_attributes"_L1).toArray(),
                           [&](const QJsonValue& attribute, const QJsonValue& value) {
                               return apart.contains(idOf(attribute) + u'|' + idOf(value));
                           });
}

QJsonObject parseOrderLines(QJsonObject order, const QJsonArray& rawLines)
{
    ParseTexts texts;
    ParseTexts* const outer = t_texts;
    t_texts = &texts;
    const auto restore = qScopeGuard([outer] { t_texts = outer; });
    PrintFlags flags;

    // Annotated copies, in the given order; every line counts in the print flags. Lines stay in
    // place; the groups hold their positions.
    std::vector<Line> lines;
    lines.reserve(size_t(rawLines.size()));
    for (const QJsonValue& raw : rawLines) {
        Line& line = lines.emplace_back(raw.toObject());
        annotate(line.json, line.f);
        flags.mark(line.f, boolOf(inner(line.f.product, "pos_is_printable"_L1, QJsonValue()), false));
    }

    // One line per "_id" (the first), then groups by "group_uuid" in the order of their first lines.
    std::unordered_set<std::u16string> seenIds;
    std::vector<std::vector<Line*>> groups;
    qsizetype keylessGroup = -1;
    FirstIndex groupOf;
    for (Line& line : lines) {
        const QJsonValue& id = line.f.id;
        if (!seenIds.insert(absent(id) ? std::u16string() : keyOf(id)).second)
            continue;
        qsizetype* slot = nullptr;
        if (absent(line.f.groupUuid)) {
            slot = &keylessGroup;
        } else {
            const auto [it, made] = groupOf.try_emplace(keyOf(line.f.groupUuid), -1);
            slot = &it->second;
            (void)made;
        }
        if (*slot < 0) {
            *slot = qsizetype(groups.size());
            groups.emplace_back();
        }
        groups[size_t(*slot)].push_back(&line);
    }

    Builder builder(flags);
    for (qsizetype g = 0; g < qsizetype(groups.size()); ++g) {
        const std::vector<Line*>& group = groups[size_t(g)];
        if (g == keylessGroup) {
            for (const Line* line : group)
                builder.plain(*line);
            continue;
        }
        if (group.size() == 1) {
            if (!absent(group.front()->f.package))
                builder.packageStep(*group.front());
            else
                builder.plain(*group.front());
            continue;
        }
        for (Line* line : group) {
            const QJsonValue priceFormatted = priceFormattedOf(line->f);
            if (!priceFormatted.isUndefined())
                line->json.insert("price_formatted"_L1, priceFormatted);
            if (!absent(line->f.package))
                builder.packageStep(*line);
            else if (absent(line->f.booking))
                builder.productStep(*line);
            else
                builder.bookingStep(*line);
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
    // Without a kept ticket there is nothing to look for in the order box (most lines of an order).
    if (ids.isEmpty())
        return {};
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

int getLineTotalTickets(const QJsonValue& events, const QJsonObject& displayLine)
{
    const QJsonArray ids = displayLine.value(kLineIds).toArray();
    if (ids.isEmpty())
        return getTotalTickets(events, displayLine.value(kId));
    QList<QJsonValue> seen;
    int total = 0;
    for (const QJsonValue& id : ids) {
        if (seen.contains(id))
            continue;
        seen.append(id);
        total += getTotalTickets(events, id);
    }
    return total;
}

QString getOrderStatusTranslated(const QString& status)
{
    return i18n(u"order.status."_s + QString(status).replace(u'-', u'_'));
}
