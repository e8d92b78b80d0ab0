#include "domain/slots/slot_choices.h"

#include "core/json_path.h"
#include "core/numbers.h"
#include "core/store/hive_helper.h"
#include "domain/lookups.h"

#include <algorithm>
#include <cmath>

namespace {
QJsonArray listOf(Box& box) { return box.get(QStringLiteral("list")).toArray(); }

qint64 weightOf(const QJsonValue& entry)
{
    // A weight, not an amount: a decimal one counts by its whole part.
    const std::optional<double> weight = numberOf(getIn(entry, u"weight", QJsonValue(0)));
    return weight && std::abs(*weight) < 9e18 ? qint64(std::trunc(*weight)) : 0;
}

QJsonArray ofRoom(const QJsonArray& list, const QJsonValue& roomId)
{
    QJsonArray out;
    const QString id = jsonToText(roomId);
    for (const QJsonValue& entry : list) {
        if (!id.isEmpty() && jsonToText(getIn(entry, u"room")) == id)
            out.append(entry);
    }
    return out;
}
} // namespace

QJsonArray offeredCustomerCategories(const QJsonObject& room)
{
    QList<QJsonObject> offered;
    for (const QJsonValue& allowed : getIn(room, u"customer_categories_allowed", QJsonArray()).toArray()) {
        if (getInNumber(allowed, u"maximum_players", 0) == 0)
            continue;
        const QJsonValue category = getCustomerCategory(getIn(allowed, u"customer_category"));
        if (!category.isObject())
            continue;
        QJsonObject entry{{QStringLiteral("weight"), getIn(category, u"weight", QJsonValue(0))},
                          {QStringLiteral("name"), getInString(category, u"name")}};
        const QJsonObject fields = allowed.toObject();
        for (auto it = fields.begin(); it != fields.end(); ++it)
            entry.insert(it.key(), it.value());
        offered.append(entry);
    }
    std::stable_sort(offered.begin(), offered.end(),
                     [](const QJsonObject& a, const QJsonObject& b) { return weightOf(a) < weightOf(b); });
    QJsonArray out;
    for (const QJsonObject& entry : offered)
        out.append(entry);
    return out;
}

PlayerCounts countsFromPlayersCategory(const QJsonArray& playersCategory)
{
    PlayerCounts counts;
    for (const QJsonValue& category : listOf(customerCategoriesBox()))
        setCount(counts, jsonToText(getIn(category, u"_id")), 0);
    for (const QJsonValue& id : playersCategory)
        setCount(counts, jsonToText(id), countOf(counts, jsonToText(id)) + 1);
    return counts;
}

PlayerCounts bookingCounts(const QJsonArray& playersCategory)
{
    PlayerCounts counts;
    for (const QJsonValue& id : playersCategory)
        setCount(counts, jsonToText(id), countOf(counts, jsonToText(id)) + 1);
    return counts;
}

void setCount(PlayerCounts& counts, const QString& id, int count)
{
    for (auto& entry : counts) {
        if (entry.first == id) {
            entry.second = count;
            return;
        }
    }
    counts.append({id, count});
}

int countOf(const PlayerCounts& counts, const QString& id)
{
    for (const auto& entry : counts) {
        if (entry.first == id)
            return entry.second;
    }
    return 0;
}

QJsonObject countsReport(const PlayerCounts& counts)
{
    QJsonObject players;
    for (const auto& entry : counts)
        players.insert(entry.first, entry.second);
    return QJsonObject{{QStringLiteral("players"), players}};
}

PlayerCounts countsFromReport(const QJsonObject& report)
{
    // The report's map has lost the box order: put it back in the box's order, strays after.
    const QJsonObject players = report.value(u"players").toObject();
    PlayerCounts counts;
    for (const QJsonValue& category : listOf(customerCategoriesBox())) {
        const QString id = jsonToText(getIn(category, u"_id"));
        if (players.contains(id))
            setCount(counts, id, players.value(id).toInt());
    }
    for (auto it = players.begin(); it != players.end(); ++it) {
        if (std::none_of(counts.begin(), counts.end(), [&](const auto& e) { return e.first == it.key(); }))
            counts.append({it.key(), it.value().toInt()});
    }
    return counts;
}

QJsonArray playersCategoryOf(const PlayerCounts& counts)
{
    QJsonArray out;
    for (const auto& entry : counts) {
        for (int i = 0; i < entry.second; ++i)
            out.append(entry.first);
    }
    return out;
}

QJsonArray playersOf(const PlayerCounts& counts)
{
    QJsonArray out;
    for (const auto& entry : counts) {
        if (entry.second > 0)
            out.append(QJsonObject{{QStringLiteral("_id"), entry.first}, {QStringLiteral("value"), entry.second}});
    }
    return out;
}

QJsonArray estimatePlayersOf(const PlayerCounts& counts)
{
    QJsonArray out;
    for (const auto& entry : counts) {
        if (entry.second > 0)
            out.append(QJsonObject{{QStringLiteral("customer_category"), entry.first},
                                   {QStringLiteral("players"), entry.second}});
    }
    return out;
}

int totalPlayers(const PlayerCounts& counts)
{
    int total = 0;
    for (const auto& entry : counts)
        total += std::max(entry.second, 0);
    return total;
}

QJsonArray roomAttributes(const QJsonValue& roomId) { return ofRoom(listOf(attributesBox()), roomId); }

QJsonArray roomAttributeValues(const QJsonValue& roomId) { return ofRoom(listOf(attributeValuesBox()), roomId); }

QJsonObject defaultAttributes(const QJsonValue& roomId)
{
    QJsonObject choices;
    for (const QJsonValue& value : roomAttributeValues(roomId)) {
        if (getInBool(value, u"is_default"))
            choices.insert(jsonToText(getIn(value, u"attribute")), getIn(value, u"_id"));
    }
    return choices;
}

QJsonObject attributesFromBooking(const QJsonArray& roomAttributes)
{
    QJsonObject choices;
    for (const QJsonValue& entry : roomAttributes)
        choices.insert(jsonToText(getIn(entry, u"attribute")), getIn(entry, u"value"));
    return choices;
}

QJsonArray estimateAttributesOf(const QJsonObject& choices)
{
    QJsonArray out;
    for (auto it = choices.begin(); it != choices.end(); ++it)
        out.append(QJsonObject{{QStringLiteral("attribute"), it.key()}, {QStringLiteral("value"), it.value()}});
    return out;
}

void tapAttributeValue(QJsonObject& choices, const QJsonObject& value, bool wasSelected)
{
    const QString attribute = jsonToText(getIn(value, u"attribute"));
    if (wasSelected)
        choices.remove(attribute);
    else
        choices.insert(attribute, getIn(value, u"_id"));
}

QString customerCategoriesTitle(const PlayerCounts& counts)
{
    QStringList pieces;
    for (const auto& entry : counts) {
        if (entry.second > 0)
            pieces.append(QString::number(entry.second) + u' ' + getCustomerCategoryName(entry.first));
    }
    return pieces.join(QStringLiteral(" - "));
}

QString attributesTitle(const QJsonObject& choices)
{
    QStringList pieces;
    for (auto it = choices.begin(); it != choices.end(); ++it) {
        const QString name = getAttributeName(it.key());
        if (!name.isEmpty())
            pieces.append(name + QStringLiteral(": ") + getAttributeValue(it.key(), it.value()));
    }
    return pieces.join(QStringLiteral(" - "));
}
