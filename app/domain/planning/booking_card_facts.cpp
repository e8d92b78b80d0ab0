#include "domain/planning/booking_card_facts.h"

#include "core/clock.h"
#include "core/date_format.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "core/json_path.h"
#include "core/money.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"
#include "domain/planning/booking_record.h"
#include "domain/settings.h"

using namespace Qt::StringLiterals;

namespace {

QJsonValue findById(const QJsonArray& list, const QJsonValue& id)
{
    QJsonValue found;
    for (const QJsonValue& record : list)
        if (record.toObject().value(u"_id") == id)
            found = record;
    return found;
}

bool present(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return false;
    if (value.isString())
        return !value.toString().isEmpty();
    if (value.isObject())
        return !value.toObject().isEmpty();
    return true;
}

void addSquare(QList<EventIconItem>& squares, const QJsonValue& source)
{
    const QString icon = jsonToText(getIn(source, u"fa_icon"));
    if (icon.isEmpty())
        return;
    const EventIconItem pair{icon, jsonToText(getIn(source, u"fa_icon_color"))};
    if (!squares.contains(pair))
        squares.append(pair);
}

} // namespace

QString BookingCardFacts::timeLine() const
{
    QString start = startTime;
    if (nextDay)
        start += u" ("_s + i18n(u"planning.next_day"_s) + u')';
    return start + u" - "_s + QString::number(players) + u' ' + i18n(u"planning.card_players"_s) + u' '
           + durationSuffix;
}

QString BookingCardFacts::departureLine() const { return startTime + u" - "_s + QString::number(players) + u" j."_s; }

CardSources cardSourcesFromBoxes()
{
    return {attributesBox().get(u"list"_s).toArray(), attributeValuesBox().get(u"list"_s).toArray(),
            settings::members(), [](const QJsonValue& id) { return getProduct(id); },
            [](const QJsonValue& key) { return getTag(key); }};
}

BookingCardFacts bookingCardFacts(const QJsonObject& booking, const CardSources& sources, const QDateTime& now)
{
    BookingCardFacts facts;
    const QJsonValue whole(booking);
    const Booking record(booking);
    facts.id = record.id;
    facts.roomName = jsonToText(getIn(whole, u"room.name"));
    if (record.start.isValid()) {
        facts.startTime = formatSkeleton(record.start, u"jm");
        QDateTime limit = instantOf(getIn(whole, u"currentDate")).value_or(QDateTime());
        if (!limit.isValid()) {
            const QDate today = now.toTimeZone(parisZone()).date();
            limit = QDateTime(today.addDays(1), QTime(0, 0), parisZone());
        }
        facts.nextDay = record.start > limit;
    }
    facts.players = record.players;

    for (const QJsonValue& entry : getIn(whole, u"room_attributes", QJsonArray()).toArray()) {
        const QJsonValue attribute = findById(sources.attributes, getIn(entry, u"attribute", QJsonValue()));
        const QJsonValue value = findById(sources.attributeValues, getIn(entry, u"value", QJsonValue()));
        if (attribute.isObject() && value.isObject() && jsonToText(getIn(attribute, u"type")) == u"field-slot-duration")
            facts.durationSuffix = u" - "_s + jsonToText(getIn(value, u"name"));
    }

    QString name = jsonToText(getIn(whole, u"customer.user.name.full"));
    if (name.isEmpty())
        name = u"SYSTEM"_s;
    facts.customerLine = getInBool(whole, u"customer.is_company")
                             ? jsonToText(getIn(whole, u"customer.company.name")) + u" - "_s + name
                             : name;
    if (sources.tag)
        for (const QJsonValue& key : getIn(whole, u"customer.tags", QJsonArray()).toArray()) {
            const QJsonValue tag = sources.tag(key);
            if (tag.isObject())
                facts.tags.append(
                    {jsonToText(getIn(tag, u"name")), convertToColorFromHex(jsonToText(getIn(tag, u"color")))});
        }

    facts.nfcReady = getInBool(whole, u"is_nfc_ready");
    bool observation = false;
    for (QStringView path : {u"order.observations", u"observations", u"order.public_observations"})
        if (!jsonToText(getIn(whole, path)).isEmpty())
            observation = true;
    facts.comment = observation || getInBool(whole, u"order.has_comment");

    const QJsonArray lines = getIn(whole, u"order.lines", QJsonArray()).toArray();
    for (const QJsonValue& line : lines)
        if (present(getIn(line, u"coupon", QJsonValue())) || present(getIn(line, u"gift_voucher", QJsonValue())))
            facts.voucher = true;
    for (const QJsonValue& entry : getIn(whole, u"room_attributes", QJsonArray()).toArray())
        addSquare(facts.squares, findById(sources.attributeValues, getIn(entry, u"value", QJsonValue())));
    if (sources.product)
        for (const QJsonValue& line : lines)
            addSquare(facts.squares, sources.product(getIn(line, u"product", QJsonValue())));

    facts.leftToPay = centsOf(getIn(whole, u"real_orders_payments.leftToPay", QJsonValue()), 0);
    facts.leftToPayText = jsonToText(getIn(whole, u"real_orders_payments.leftToPayFormatted"));
    facts.finished = jsonToText(getIn(whole, u"session.status", u"none"_s)) == u"finished";

    for (const QJsonValue& id : getIn(whole, u"game_master", QJsonArray()).toArray()) {
        const QJsonValue member = findById(sources.members, id);
        const QString memberName = jsonToText(getIn(member, u"user.name.full"));
        if (!member.isObject() || memberName.isEmpty())
            continue;
        const QString color = jsonToText(getIn(member, u"color"));
        facts.gameMasters.append({memberName, color.isEmpty() ? app_colors::primary : convertToColorFromRGB(color)});
    }

    facts.end = record.end;
    const QString roomColor = jsonToText(getIn(whole, u"room.color"));
    facts.roomColor = roomColor.isEmpty() ? app_colors::primary : convertToColorFromHex(roomColor);
    return facts;
}

BookingCardFacts bookingCardFacts(const QJsonObject& booking)
{
    return bookingCardFacts(booking, cardSourcesFromBoxes(), appclock::now());
}

QString countdownText(const QDateTime& end, const QDateTime& now)
{
    if (!end.isValid())
        return QString();
    const qint64 seconds =
        now.toSecsSinceEpoch() <= end.toSecsSinceEpoch() ? end.toSecsSinceEpoch() - now.toSecsSinceEpoch() : -1;
    if (seconds < 0)
        return i18n(u"booking.finished"_s);
    return formatDuration(seconds);
}
