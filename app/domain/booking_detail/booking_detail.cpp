#include "domain/booking_detail/booking_detail.h"

#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/store/box.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/planning/booking_record.h"

#include <cmath>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// A key of getIn's kind: missing, null and the empty text all read as absent.
bool present(const QJsonValue& value) { return !(value.isUndefined() || value.isNull() || value == u""_s); }

QString alertKey(const QJsonValue& icon, const QJsonValue& color)
{
    return icon.toString() + u'~' + (present(color) ? jsonToText(color) : u"null"_s);
}

QString numberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value);
}

} // namespace

QJsonArray buildParticipants(const QJsonObject& booking, const QJsonArray& subBookings, const QString& placeholderName)
{
    // The sub-bookings' players follow the booking's own; only the list built here is extended, the
    // booking record stays as the server sent it.
    QJsonArray players = getIn(booking, u"players", QJsonArray()).toArray();
    for (const QJsonValue& sub : subBookings)
        for (const QJsonValue& player : getIn(sub, u"players", QJsonArray()).toArray())
            players.append(player);

    const int places = int(Booking(booking).players);
    QJsonArray entries;
    for (int i = 0; i < places; ++i) {
        const QJsonValue player = i < players.size() ? players.at(i) : QJsonValue();
        if (!player.isObject()) {
            entries.append(QJsonObject{{u"family_name"_s, QString::number(i + 1)},
                                       {u"given_name"_s, placeholderName},
                                       {u"nfc_tag"_s, u""_s}});
            continue;
        }
        QJsonValue user = getIn(player, u"account.user", QJsonValue());
        if (!user.isObject())
            user = getIn(player, u"accountData.user", QJsonValue());
        // A place the server keeps only for its tag (or its check-in) names nobody: it still reads as
        // its numbered placeholder, with what the record holds.
        QString family = getInString(user, u"name.family_name");
        QString given = getInString(user, u"name.given_name");
        if (family.isEmpty() && given.isEmpty()) {
            family = QString::number(i + 1);
            given = placeholderName;
        }
        QJsonObject entry{{u"is_checkin_ready"_s, getIn(player, u"is_checkin_ready")},
                          {u"nfc_tag"_s, getIn(player, u"nfc_tag")},
                          {u"family_name"_s, family},
                          {u"given_name"_s, given}};
        for (const QString& key : {u"email"_s, u"phone_mobile"_s}) {
            const QJsonValue value = user.toObject().value(key);
            if (!value.isUndefined() && !value.isNull())
                entry.insert(key, value);
        }
        entries.append(entry);
    }
    return entries;
}

QString participantContact(const QJsonObject& entry, bool twoLines)
{
    const QString email = getInString(entry, u"email");
    const QString phone = getInString(entry, u"phone_mobile");
    if (email.isEmpty() && phone.isEmpty())
        return QString();
    return email + (twoLines ? u'\n' : u' ') + phone;
}

SessionTime sessionTime(const QJsonObject& booking)
{
    const double seconds = getInNumber(booking, u"session.time", 0);
    const double whole = std::isfinite(seconds) ? seconds : 0;
    return {numberText(std::floor(whole / 60)), numberText(std::round(std::fmod(whole, 60)))};
}

QJsonArray customerCategoryCounters(const QJsonArray& categories, const QJsonValue& room, const QJsonObject& booking)
{
    const QJsonArray allowed = getIn(room, u"customer_categories_allowed", QJsonArray()).toArray();
    const QJsonArray booked = getIn(booking, u"players_category", QJsonArray()).toArray();
    QJsonArray counters;
    QStringList seen;
    for (const QJsonValue& category : categories) {
        const QString id = getInString(category, u"_id");
        std::optional<QJsonValue> last;
        for (const QJsonValue& entry : allowed)
            if (jsonToText(getIn(entry, u"customer_category")) == id)
                last = entry;
        if (!last)
            continue;
        const QJsonValue maximum = getIn(*last, u"maximum_players", QJsonValue());
        if (!present(maximum) || getInNumber(*last, u"maximum_players", 0) <= 0)
            continue;
        if (seen.contains(id))
            continue; // one counter per category, even when the box lists it twice
        seen.append(id);
        int total = 0;
        for (const QJsonValue& player : booked)
            if (jsonToText(player) == id)
                ++total;
        counters.append(QJsonObject{{u"_id"_s, id}, {u"name"_s, getIn(category, u"name")}, {u"total"_s, total}});
    }
    return counters;
}

QList<AlertRow> buildProductAlerts(const QJsonArray& bookingAttributes, const QJsonArray& orderLines,
                                   const AlertLookups& lookups)
{
    QList<AlertRow> rows;
    const auto find = [&rows](const QString& key, bool fromAttribute) -> AlertRow* {
        for (AlertRow& row : rows)
            if (row.key == key && row.fromAttribute == fromAttribute)
                return &row;
        return nullptr;
    };

    for (const QJsonValue& entry : bookingAttributes) {
        const QJsonValue value = getIn(entry, u"value", QJsonValue());
        for (const QJsonValue& record : lookups.attributeValues) {
            if (!present(value) || getIn(record, u"_id", QJsonValue()) != value)
                continue;
            const QJsonValue icon = getIn(record, u"fa_icon", QJsonValue());
            if (!present(icon))
                continue;
            const QString key = alertKey(icon, getIn(record, u"fa_icon_color", QJsonValue()));
            if (find(key, true))
                continue;
            const QJsonValue attribute = getIn(entry, u"attribute", QJsonValue());
            rows.append({key, lookups.attributeName ? lookups.attributeName(attribute) : QString(),
                         lookups.attributeValue ? lookups.attributeValue(attribute, value) : QString(), std::nullopt,
                         true});
        }
    }

    QList<double> sums(rows.size(), 0);
    for (const QJsonValue& line : orderLines) {
        const QJsonValue product = getIn(line, u"product", QJsonValue());
        if (!product.isObject())
            continue;
        const QJsonValue icon = getIn(product, u"fa_icon", QJsonValue());
        if (!present(icon))
            continue;
        const QString key = alertKey(icon, getIn(product, u"fa_icon_color", QJsonValue()));
        AlertRow* row = find(key, false);
        if (!row) {
            std::optional<QString> priceName;
            if (getIn(product, u"display_price_name", QJsonValue()).toBool())
                priceName = getInString(line, u"price.name");
            rows.append({key, getInString(product, u"name"), QString(), priceName, false});
            sums.append(0);
            row = &rows.last();
        }
        sums[int(row - rows.data())] += getInNumber(line, u"quantity", 0);
    }
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].fromAttribute)
            rows[i].quantity = numberText(sums[i]);
    return rows;
}

QList<AlertRow> buildProductAlerts(const QJsonArray& bookingAttributes, const QJsonArray& orderLines)
{
    AlertLookups lookups{
        attributeValuesBox().get(u"list"_s).toArray(),
        [](const QJsonValue& attribute) { return getAttributeName(attribute); },
        [](const QJsonValue& attribute, const QJsonValue& value) { return getAttributeValue(attribute, value); }};
    return buildProductAlerts(bookingAttributes, orderLines, lookups);
}

CreationLine creationLine(const QJsonObject& order)
{
    const std::optional<QDateTime> created = instantOf(getIn(order, u"created_on"));
    return {created ? formatSkeleton(*created, u"MMMMEEEEd") : QString(),
            getInString(order, u"source") == u"manual" ? u"order.source_manual"_s : u"order.source_public"_s};
}

FirstHeader firstHeader(const QJsonValue& room, const QJsonObject& slotData)
{
    const QDateTime start = Booking(getIn(slotData, u"booking", QJsonValue())).start;
    FirstHeader header;
    header.room = valueText(getIn(room, u"name"));
    if (start.isValid()) {
        header.time = formatSkeleton(start, u"HHmm");
        header.date = formatSkeleton(start, u"MMMMEEEEd").toUpper();
    }
    return header;
}

PaymentCell paymentCell(qint64 leftToPayCents, const QString& leftToPayText, const QString& alreadyPaidText)
{
    if (leftToPayCents > 0)
        return {true, leftToPayText, u"order.left_to_pay"_s};
    return {false, alreadyPaidText, u"order.already_paid"_s};
}

QString valueText(const QJsonValue& value)
{
    if (value.isDouble())
        return numberText(value.toDouble());
    if (value.isNull() || value.isUndefined())
        return QString();
    return jsonToText(value);
}

QString playersText(const QJsonObject& booking)
{
    if (!present(booking.value(u"room_players")))
        return QString();
    return QString::number(Booking(booking).players);
}
