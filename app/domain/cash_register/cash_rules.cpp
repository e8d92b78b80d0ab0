#include "domain/cash_register/cash_rules.h"

#include "core/dates.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/numbers.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace cash {

namespace {

bool allDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The last payment-mode record whose "reference" (or "_id") is `key`.
QJsonObject modeRecord(const QJsonArray& modes, const QString& key)
{
    QJsonObject found;
    for (const QJsonValue& m : modes) {
        const QJsonObject mode = m.toObject();
        if (mode.value(u"reference"_s).toString() == key || mode.value(u"_id"_s).toString() == key)
            found = mode;
    }
    return found;
}

} // namespace

QString typeAmountKey(const QString& amount, const QString& key)
{
    if (key == u"C"_s)
        return {};
    if (!allDigits(key))
        return amount;
    const QString base = amount == u"0"_s ? QString() : amount;
    if (base.size() + key.size() > kMaxAmountDigits)
        return amount;
    return base + key;
}

qint64 amountTextCents(const QString& amount) { return allDigits(amount) ? amount.toLongLong() : 0; }

const std::vector<Denomination>& denominations()
{
    static const std::vector<Denomination> all{
        {u"5000"_s, u"50 €"_s, 1, 1}, {u"500"_s, u"5 €"_s, 1, 2},   {u"50"_s, u"50 ct"_s, 1, 3},
        {u"5"_s, u"5 ct"_s, 1, 4},    {u"2000"_s, u"20 €"_s, 2, 1}, {u"200"_s, u"2 €"_s, 2, 2},
        {u"20"_s, u"20 ct"_s, 2, 3},  {u"2"_s, u"2 ct"_s, 2, 4},    {u"1000"_s, u"10 €"_s, 3, 1},
        {u"100"_s, u"1 €"_s, 3, 2},   {u"10"_s, u"10 ct"_s, 3, 3},  {u"1"_s, u"1 ct"_s, 3, 4},
    };
    return all;
}

qint64 countedCents(const QJsonObject& counts)
{
    qint64 sum = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const qint64 pieces = it.value().toInteger();
        if (pieces >= 1 && allDigits(it.key()))
            sum += it.key().toLongLong() * pieces;
    }
    return sum;
}

QJsonObject stepCount(const QJsonObject& counts, const QString& key, int delta, bool* changed)
{
    QJsonObject out = counts;
    const qint64 now = counts.value(key).toInteger();
    const qint64 next = now + delta;
    const bool moves = next >= 0;
    if (moves)
        out.insert(key, next);
    if (changed)
        *changed = moves;
    return moves ? out : counts;
}

void ModeAmount::type(const QString& key) { amount = typeAmountKey(amount, key); }

void ModeAmount::count(const QJsonObject& next)
{
    counts = next;
    amount = QString::number(countedCents(next));
}

void ModeAmount::clear()
{
    amount.clear();
    counts = {};
}

void ModeAmount::switchMode()
{
    mode = mode == Mode::Detail ? Mode::Manual : Mode::Detail;
    clear();
}

QJsonObject VerificationEntry::toJson() const
{
    return {{u"amount"_s, amount},
            {u"name"_s, name},
            {u"new_amount"_s, newAmount ? QJsonValue(*newAmount) : QJsonValue(false)},
            {u"validated"_s, autoValidation},
            {u"auto_validation"_s, autoValidation},
            {u"reset_amount"_s, resetAmount},
            {u"cash_has_float"_s, cashHasFloat},
            {u"cash_float"_s, cashFloat},
            {u"cash_float_payment_storage_location_to"_s, floatLocation},
            {u"details"_s, details}};
}

std::vector<VerificationEntry> buildVerification(const QJsonObject& location, const QJsonArray& modes)
{
    std::vector<VerificationEntry> entries;
    for (const QJsonValue& element : location.value(u"amount_details"_s).toArray()) {
        const QString reference = element.toObject().value(u"mode"_s).toString();
        const QJsonObject mode = modeRecord(modes, reference);
        VerificationEntry entry;
        entry.mode = reference;
        entry.amount = centsOf(getIn(element, u"amount"), 0);
        entry.name = mode.value(u"name"_s).toString();
        entry.autoValidation = flagOf(mode.value(u"pos_closing_auto_validation"_s), false);
        entry.resetAmount = flagOf(mode.value(u"pos_closing_reset_amount"_s), false);
        entry.cashHasFloat = flagOf(mode.value(u"pos_closing_cash_has_float"_s), false);
        entry.cashFloat = numberOf(mode.value(u"pos_closing_cash_float"_s), 0);
        const QJsonValue to = mode.value(u"pos_closing_cash_float_payment_storage_location_to"_s);
        entry.floatLocation = to.isUndefined() ? QJsonValue() : to;
        // An auto-validated mode cannot be entered: without an amount it counts as 0, or the check
        // could never end.
        if (entry.autoValidation)
            entry.newAmount = entry.amount;
        auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.mode == reference; });
        if (same != entries.end())
            *same = entry;
        else
            entries.push_back(entry);
    }
    return entries;
}

QJsonObject verificationMap(const std::vector<VerificationEntry>& entries)
{
    QJsonObject map;
    for (const VerificationEntry& e : entries)
        map.insert(e.mode, e.toJson());
    return map;
}

bool allEntered(const std::vector<VerificationEntry>& entries)
{
    return std::all_of(entries.begin(), entries.end(), [](const auto& e) { return e.newAmount.has_value(); });
}

FloatAdjustment floatAdjustment(const std::vector<VerificationEntry>& entries)
{
    FloatAdjustment out;
    const VerificationEntry* last = nullptr;
    for (const VerificationEntry& e : entries) {
        if (e.mode == u"cash"_s)
            out.hasCash = true;
        if (e.cashHasFloat)
            last = &e;
    }
    if (!last)
        return out;
    out.hasFloat = true;
    out.counted = last->newAmount.value_or(0);
    out.floatUnits = last->cashFloat;
    out.difference = centsFromUnits(last->cashFloat) - out.counted;
    out.otherLocation = last->floatLocation;
    return out;
}

std::optional<qint64> movementAmountCents(const QString& typed)
{
    static const QRegularExpression form(u"^(\\d{1,9})(?:[.,](\\d{1,2}))?$"_s);
    const QRegularExpressionMatch m = form.match(typed.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 cents = m.captured(1).toLongLong() * 100 + m.captured(2).leftJustified(2, u'0').toLongLong();
    if (cents <= 0)
        return std::nullopt;
    return cents;
}

QString movementAmountText(const QString& typed)
{
    QString text = typed.trimmed();
    return text.replace(u',', u'.');
}

QDate movementsStartDay(const QJsonValue& lastHistory, const QDateTime& now)
{
    const QString created = getIn(lastHistory, u"created_on", QJsonValue()).toString().trimmed();
    QDateTime check = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!check.isValid())
        check = QDateTime::fromString(created, Qt::ISODate);
    if (check.isValid()) {
        // A text without a zone gives its own date; one with a zone is the UTC date of its instant.
        return check.timeSpec() == Qt::LocalTime ? check.date() : check.toUTC().date();
    }
    return now.toLocalTime().date();
}

PaymentGroups groupPayments(const QJsonArray& payments)
{
    PaymentGroups groups;
    for (const QJsonValue& p : payments) {
        const QJsonObject payment = p.toObject();
        const QJsonValue provider = payment.value(u"provider"_s);
        const bool withoutProvider = provider.isUndefined() || provider.isNull() || provider.toString().isEmpty();
        if (withoutProvider) {
            const QString mode = payment.value(u"mode"_s).toString();
            auto it = std::find_if(groups.byMode.begin(), groups.byMode.end(),
                                   [&](const auto& g) { return g.first == mode; });
            if (it == groups.byMode.end())
                groups.byMode.push_back({mode, QJsonArray{payment}});
            else
                it->second.append(payment);
        }
        std::optional<QString> key;
        if (!provider.isUndefined() && !provider.isNull())
            key = provider.toString();
        auto it = std::find_if(groups.byProvider.begin(), groups.byProvider.end(),
                               [&](const auto& g) { return g.provider == key; });
        if (it == groups.byProvider.end())
            groups.byProvider.push_back({key, QJsonArray{payment}});
        else
            it->payments.append(payment);
    }
    return groups;
}

QJsonObject groupsByModeJson(const PaymentGroups& groups)
{
    QJsonObject out;
    for (const auto& [mode, list] : groups.byMode)
        out.insert(mode, list);
    return out;
}

QJsonObject groupsByProviderJson(const PaymentGroups& groups)
{
    QJsonObject out;
    for (const ProviderGroup& g : groups.byProvider)
        out.insert(g.provider ? *g.provider : u"null"_s, g.payments);
    return out;
}

QDate businessDay(const QDateTime& now)
{
    // The wall clock's hour, not four hours of elapsed time: on the nights summer time starts or ends,
    // 04:30 is still the new day and 03:30 still the day before.
    const QDateTime paris = now.toTimeZone(parisZone());
    return paris.time().hour() < 4 ? paris.date().addDays(-1) : paris.date();
}

QString customerTypeKey(const QJsonObject& order)
{
    if (!getInBool(order, u"customer.is_company"))
        return u"customer.type.private"_s;
    if (getInBool(order, u"customer.is_public_administration"))
        return u"customer.type.public_administration"_s;
    return u"customer.type.company"_s;
}

std::vector<DayTile> dayTiles(const QJsonArray& payments)
{
    std::vector<DayTile> tiles{{u"credit-card"_s, u"Total CB"_s},
                               {u"cash"_s, u"Total Espèces"_s},
                               {u"check"_s, u"Total Chèques"_s},
                               {u"ancv"_s, u"Total ANCV"_s},
                               {u"passculture"_s, u"Total Passculture"_s}};
    DayTile others{QString(), u"Autres"_s};
    for (const QJsonValue& p : payments) {
        const QJsonObject payment = p.toObject();
        const qint64 amount = centsOf(payment.value(u"amount"_s), 0);
        const qint64 signedAmount = payment.value(u"balance"_s).toString() == u"debit"_s ? -amount : amount;
        const QString mode = payment.value(u"mode"_s).toString();
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const DayTile& t) { return t.key == mode; });
        (it != tiles.end() ? it->cents : others.cents) += signedAmount;
    }
    if (others.cents != 0)
        tiles.push_back(others);
    return tiles;
}

QString dayPaymentStatus(const QJsonObject& payment)
{
    const QString status = payment.value(u"status"_s).toString();
    if (status == u"captured"_s && payment.value(u"balance"_s).toString() == u"debit"_s)
        return u"refunded"_s;
    return status;
}

} // namespace cash

namespace cash {

MovementForm::MovementForm(const QJsonObject& from, const QJsonArray& all, const QJsonArray& modes)
    : source(from), locations(all)
{
    const QString sourceId = from.value(u"_id"_s).toString();
    bool skipped = false;
    for (const QJsonValue& l : all) {
        const QString id = l.toObject().value(u"_id"_s).toString();
        if (!skipped && id == sourceId) {
            skipped = true;
            continue;
        }
        destinationIds.append(id);
    }
    destination = destinationIds.value(0);
    modeReferences.append(QString());
    for (const QJsonValue& m : modes)
        modeReferences.append(m.toObject().value(u"reference"_s).toString());
}

bool MovementForm::canValidate() const
{
    return step == Step::First && !mode.isEmpty() && day.has_value() && !destination.isEmpty()
           && movementAmountCents(amount).has_value();
}

bool MovementForm::next()
{
    if (!canValidate())
        return false;
    step = Step::Last;
    return true;
}

QJsonObject MovementForm::body() const
{
    return {{u"date"_s, day ? day->toString(u"yyyy-MM-dd"_s) : QString()},
            {u"amount"_s, movementAmountText(amount)},
            {u"payment_mode"_s, mode},
            {u"type"_s, u"out"_s},
            {u"payment_storage_location_from"_s, source.value(u"_id"_s)},
            {u"payment_storage_location_to"_s, destination},
            {u"description"_s, description}};
}

QString MovementForm::destinationText(const QString& id, const QString& disabledWord) const
{
    for (const QJsonValue& l : locations) {
        const QJsonObject location = l.toObject();
        if (location.value(u"_id"_s).toString() != id)
            continue;
        QString text = location.value(u"name"_s).toString();
        if (!flagOf(location.value(u"enabled"_s), true))
            text += u" ("_s + disabledWord + u')';
        return text;
    }
    return {};
}

} // namespace cash
