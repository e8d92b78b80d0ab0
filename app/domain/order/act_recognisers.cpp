#include "domain/order/act_recognisers.h"

#include "core/dates.h"
#include "core/money.h"
#include "core/numbers.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

struct KindName
{
    ActKind kind;
    const char16_t* name;
};
constexpr std::array<KindName, 8> kKindNames{{{ActKind::Payment, u"payment"},
                                              {ActKind::CreditNote, u"credit_note"},
                                              {ActKind::Lines, u"lines"},
                                              {ActKind::Slot, u"slot"},
                                              {ActKind::Discount, u"discount"},
                                              {ActKind::Voucher, u"voucher"},
                                              {ActKind::LineEdit, u"line_edit"},
                                              {ActKind::Movement, u"movement"}}};

QString idOf(const QJsonValue& record) { return record.toObject().value(u"_id"_s).toString(); }

QJsonArray listOf(const QJsonObject& read, const QString& key) { return read.value(key).toArray(); }

QJsonObject orderOf(const QJsonObject& read) { return read.value(u"order"_s).toObject(); }

void collectLines(const QJsonArray& lines, QJsonArray& out)
{
    for (const QJsonValue& value : lines) {
        const QJsonObject line = value.toObject();
        out.append(line);
        collectLines(line.value(u"sub_lines"_s).toArray(), out);
    }
}

QJsonArray idsOf(const QJsonArray& records)
{
    QJsonArray ids;
    for (const QJsonValue& record : records)
        if (const QString id = idOf(record); !id.isEmpty())
            ids.append(id);
    return ids;
}

QSet<QString> textSet(const QJsonArray& values)
{
    QSet<QString> set;
    for (const QJsonValue& value : values)
        set.insert(value.toString());
    return set;
}

// The records of `records` the till did not hold before and no act claimed.
template <typename Match>
std::optional<QJsonObject> firstNew(const QJsonArray& records, const QJsonObject& before, const QSet<QString>& claimed,
                                    Match match)
{
    const QSet<QString> held = textSet(before.value(u"ids"_s).toArray());
    for (const QJsonValue& value : records) {
        const QJsonObject record = value.toObject();
        const QString id = idOf(record);
        if (id.isEmpty() || held.contains(id) || claimed.contains(id))
            continue;
        if (match(record))
            return record;
    }
    return std::nullopt;
}

// A number as the body or the record gives it (a number or a numeric text); nothing otherwise.
std::optional<double> amountNumber(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull() || (value.isString() && value.toString().trimmed().isEmpty()))
        return std::nullopt;
    return numberOf(value);
}

bool sameNumber(const QJsonValue& a, const QJsonValue& b)
{
    const std::optional<double> x = amountNumber(a);
    const std::optional<double> y = amountNumber(b);
    if (!x || !y)
        return !x && !y;
    return std::abs(*x - *y) < 1e-9;
}

// A discount's amount as posted (currency units) and as kept: in the same units, or in cents.
bool sameAmountOff(const QJsonValue& kept, const QJsonValue& posted)
{
    if (sameNumber(kept, posted))
        return true;
    const std::optional<qint64> cents = centsFromJson(posted);
    return cents && wholeCentsOf(kept) == cents;
}

QString textOf(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

bool isCredit(const QJsonValue& balance) { return balance.toString() != u"debit"; }

std::optional<QJsonObject> payment(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const std::optional<qint64> cents = centsFromJson(act.body.value(u"amount"_s));
    if (!cents)
        return std::nullopt;
    return firstNew(listOf(read, u"payments"_s), act.before, claimed, [&](const QJsonObject& p) {
        return p.value(u"mode"_s) == act.body.value(u"mode"_s)
               && isCredit(p.value(u"balance"_s)) == isCredit(act.body.value(u"balance"_s))
               && wholeCentsOf(p.value(u"amount"_s)) == cents
               && sameMoment(p.value(u"charged_on"_s), act.body.value(u"charged_on"_s));
    });
}

std::optional<QJsonObject> creditNote(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const std::optional<qint64> cents = centsFromJson(act.body.value(u"amount_off"_s));
    if (!cents)
        return std::nullopt;
    const bool credit = act.body.value(u"is_credit"_s).toBool(false);
    return firstNew(listOf(read, u"coupons"_s), act.before, claimed, [&](const QJsonObject& c) {
        return c.value(u"is_credit"_s).toBool(false) == credit && wholeCentsOf(c.value(u"amount_off"_s)) == cents;
    });
}

std::optional<QJsonObject> lines(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    QSet<QString> posted;
    for (const QJsonValue& line : act.body.value(u"lines"_s).toArray())
        if (const QString group = textOf(line.toObject().value(u"group_uuid"_s)); !group.isEmpty())
            posted.insert(group);
    if (posted.isEmpty())
        return std::nullopt;
    QStringList sorted(posted.begin(), posted.end());
    sorted.sort();
    const QString claim = u"groups:"_s + sorted.join(u',');
    if (claimed.contains(claim) || !read.value(u"order"_s).isObject())
        return std::nullopt;
    QSet<QString> held;
    for (const QJsonValue& line : everyLineOf(orderOf(read)))
        if (const QString group = textOf(line.toObject().value(u"group_uuid"_s)); !group.isEmpty())
            held.insert(group);
    if (!held.contains(posted))
        return std::nullopt;
    return QJsonObject{{u"_id"_s, claim}, {u"groups"_s, QJsonArray::fromStringList(sorted)}};
}

std::optional<QJsonObject> slot(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const QString slotId = textOf(act.body.value(u"slot"_s));
    if (slotId.isEmpty())
        return std::nullopt;
    const QSet<QString> held = textSet(act.before.value(u"bookings"_s).toArray());
    for (const QJsonValue& value : everyLineOf(orderOf(read))) {
        const QJsonObject booking = value.toObject().value(u"booking"_s).toObject();
        const QString id = textOf(booking.value(u"_id"_s));
        if (id.isEmpty() || textOf(booking.value(u"slot"_s)) != slotId || held.contains(id))
            continue;
        const QString claim = u"booking:"_s + id;
        if (!claimed.contains(claim))
            return QJsonObject{{u"_id"_s, claim}, {u"booking"_s, booking}};
    }
    return std::nullopt;
}

std::optional<QJsonObject> discount(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const QJsonObject& body = act.body;
    return firstNew(everyLineOf(orderOf(read)), act.before, claimed, [&](const QJsonObject& line) {
        const QJsonObject given = line.value(u"discount"_s).toObject();
        if (given.isEmpty())
            return false;
        return sameNumber(given.value(u"percent_off"_s), body.value(u"percent_off"_s))
               && sameAmountOff(given.value(u"amount_off"_s), body.value(u"amount_off"_s))
               && textOf(line.value(u"discount_line"_s)) == textOf(body.value(u"discount_line"_s))
               && textOf(line.value(u"discount_group_uuid"_s)) == textOf(body.value(u"discount_group_uuid"_s));
    });
}

std::optional<QJsonObject> voucher(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const QString reference = textOf(act.body.value(u"voucher"_s)).trimmed();
    return firstNew(everyLineOf(orderOf(read)), act.before, claimed, [&](const QJsonObject& line) {
        for (const QString& key : {u"coupon"_s, u"gift_voucher"_s}) {
            const QJsonValue used = line.value(key);
            if (!used.isObject())
                continue;
            const QJsonValue named = used.toObject().value(u"reference"_s);
            // A line that names its reference must name this one; one that names none is this one.
            return !named.isString() || named.toString().trimmed().compare(reference, Qt::CaseInsensitive) == 0;
        }
        return false;
    });
}

std::optional<QJsonObject> lineEdit(const ActPrint& act, const QJsonObject& read, const QSet<QString>&)
{
    const QString lineId = textOf(act.before.value(u"line"_s));
    if (lineId.isEmpty() || !read.value(u"order"_s).isObject())
        return std::nullopt;
    const QString mode = textOf(act.before.value(u"mode"_s));
    const QJsonObject shown{{u"_id"_s, u"line:"_s + lineId}};
    std::optional<QJsonObject> line;
    for (const QJsonValue& value : everyLineOf(orderOf(read)))
        if (idOf(value) == lineId)
            line = value.toObject();
    if (mode == u"remove")
        return line ? std::nullopt : std::optional<QJsonObject>(shown);
    if (!line)
        return std::nullopt;
    const std::optional<double> quantity = amountNumber(line->value(u"quantity"_s));
    const std::optional<double> target = amountNumber(act.before.value(u"target"_s));
    if (!quantity || !target)
        return std::nullopt;
    // Added units only add: the line at the quantity asked or past it holds them (another till may
    // have added some too).
    const bool reached = mode == u"add" ? *quantity >= *target - 1e-9 : std::abs(*quantity - *target) < 1e-9;
    return reached ? std::optional<QJsonObject>(shown) : std::nullopt;
}

std::optional<QJsonObject> movement(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    const std::optional<qint64> cents = centsFromJson(act.body.value(u"amount"_s));
    if (!cents)
        return std::nullopt;
    return firstNew(listOf(read, u"movements"_s), act.before, claimed, [&](const QJsonObject& m) {
        return m.value(u"payment_mode"_s) == act.body.value(u"payment_mode"_s) && m.value(u"type"_s) == u"out"_s
               && wholeCentsOf(m.value(u"amount"_s)) == -*cents
               && textOf(m.value(u"description"_s)) == textOf(act.body.value(u"description"_s));
    });
}

// How the till writes a moment: its wall clock, without a zone.
const QString kTillMoment = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The moment a text names, as the till wrote it ("yyyy-MM-dd HH:mm:ss", the device's local time) or as
// an ISO text with its zone.
std::optional<QDateTime> momentOf(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString().trimmed();
    const QDateTime local = QDateTime::fromString(text, kTillMoment);
    if (local.isValid())
        return local;
    return instantOf(text);
}

} // namespace

QString actKindName(ActKind kind)
{
    for (const KindName& entry : kKindNames)
        if (entry.kind == kind)
            return QString::fromUtf16(entry.name);
    return {};
}

std::optional<ActKind> actKindNamed(const QString& name)
{
    for (const KindName& entry : kKindNames)
        if (name == QStringView(entry.name))
            return entry.kind;
    return std::nullopt;
}

QJsonArray everyLineOf(const QJsonObject& order)
{
    QJsonArray all;
    collectLines(order.value(u"lines"_s).toArray(), all);
    return all;
}

QJsonObject recordBefore(ActKind kind, const QJsonObject& read)
{
    switch (kind) {
    case ActKind::Payment:
        return QJsonObject{{u"ids"_s, idsOf(listOf(read, u"payments"_s))}};
    case ActKind::CreditNote:
        return QJsonObject{{u"ids"_s, idsOf(listOf(read, u"coupons"_s))}};
    case ActKind::Movement:
        return QJsonObject{{u"ids"_s, idsOf(listOf(read, u"movements"_s))}};
    case ActKind::Discount:
    case ActKind::Voucher:
        return QJsonObject{{u"ids"_s, idsOf(everyLineOf(orderOf(read)))}};
    case ActKind::Slot: {
        QJsonArray bookings;
        for (const QJsonValue& line : everyLineOf(orderOf(read)))
            if (const QString id = textOf(line.toObject().value(u"booking"_s).toObject().value(u"_id"_s));
                !id.isEmpty() && !bookings.contains(id))
                bookings.append(id);
        return QJsonObject{{u"bookings"_s, bookings}};
    }
    case ActKind::Lines:
    case ActKind::LineEdit:
        break;
    }
    return {};
}

QJsonObject lineTarget(const QString& lineId, const QString& mode, double quantity, double held)
{
    QJsonObject target{{u"line"_s, lineId}, {u"mode"_s, mode}};
    if (mode == u"add")
        target.insert(u"target"_s, held + quantity);
    else if (mode != u"remove")
        target.insert(u"target"_s, quantity);
    return target;
}

std::optional<QJsonObject> recogniseAct(const ActPrint& act, const QJsonObject& read, const QSet<QString>& claimed)
{
    switch (act.kind) {
    case ActKind::Payment:
        return payment(act, read, claimed);
    case ActKind::CreditNote:
        return creditNote(act, read, claimed);
    case ActKind::Lines:
        return lines(act, read, claimed);
    case ActKind::Slot:
        return slot(act, read, claimed);
    case ActKind::Discount:
        return discount(act, read, claimed);
    case ActKind::Voucher:
        return voucher(act, read, claimed);
    case ActKind::LineEdit:
        return lineEdit(act, read, claimed);
    case ActKind::Movement:
        return movement(act, read, claimed);
    }
    return std::nullopt;
}

bool sameMoment(const QJsonValue& recorded, const QJsonValue& posted)
{
    const std::optional<QDateTime> at = momentOf(recorded);
    const std::optional<QDateTime> sent = momentOf(posted);
    if (!at || !sent)
        return false;
    if (at->toSecsSinceEpoch() == sent->toSecsSinceEpoch())
        return true;
    // The server reads the wall clock the till sent in the venue's zone, as the app reads every server
    // date: the record's instant on the venue's clock is the text sent, whatever zone the device's own
    // clock is set to, and whichever instant the hour a change of summer time repeats names.
    const QString text = posted.toString().trimmed();
    if (!QDateTime::fromString(text, kTillMoment).isValid())
        return false;
    return at->toTimeZone(parisZone()).toString(kTillMoment) == text;
}
