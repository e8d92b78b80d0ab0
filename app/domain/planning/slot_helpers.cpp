#include "domain/planning/slot_helpers.h"

#include "core/json_path.h"

#include <cmath>

namespace {

// A count read from a record: 0 when absent or not a number.
double count(const QJsonValue& record, QStringView path) { return getInNumber(record, path, 0); }

QString numberText(double value) { return jsonToText(QJsonValue(value)); }

} // namespace

QString getSlotTitle(const QJsonValue& slot)
{
    if (getInString(slot, u"booking_groupby_method") == u"players") {
        const double taken = count(slot, u"maximumPlayers") - count(slot, u"remainingPlayers");
        return numberText(taken) + QStringLiteral(" / ") + getInString(slot, u"maximumPlayers");
    }
    return getInString(slot, u"nbTeams") + QStringLiteral(" / ") + getInString(slot, u"maximumTeams");
}

QJsonArray parseCustomerCategories(const QJsonObject& counts)
{
    QJsonArray out;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        const double n = it.value().toDouble(0);
        for (int i = 0; i < int(std::floor(n)); ++i)
            out.append(it.key());
    }
    return out;
}

QJsonArray parseAttributes(const QJsonObject& choices)
{
    QJsonArray out;
    for (auto it = choices.begin(); it != choices.end(); ++it) {
        if (it.value().isNull() || it.value().isUndefined())
            continue;
        out.append(QJsonObject{{"attribute", it.key()}, {"value", it.value()}});
    }
    return out;
}

const QMap<QString, QString>& detailTranslated()
{
    static const QMap<QString, QString> table{
        {"NO_PRICE", QStringLiteral("Aucun prix configuré")},
        {"NO_PRICE_CATEGORY", QStringLiteral("Aucune catégorie de prix rattachée")},
        {"BOOKING_ORGANIZATION_ROOM_MIN_DELAY_FAILED", QStringLiteral("Réservation en attente d'ouverture")},
        {"SLOT_MIN_DELAY_FAILED", QStringLiteral("Marge de sécurité pour la réservation en ligne")},
        {"SLOT_PAST_FAILED", QStringLiteral("Créneau passé")},
        {"SLOT_ON_CALL", QStringLiteral("Disponible sur appel")},
        {"CLOSING_FOUND", QStringLiteral("Créneau fermé ou privatisé")},
        {"RESOURCE_FULL", QStringLiteral("Ressources insuffisantes")},
        {"AREA_FULL", QStringLiteral("Ressources insuffisantes")},
        {"CAPACITY_FULL", QStringLiteral("Ressources insuffisantes")},
        {"NO_ORGANIZATION_SLOTS_FOUND_ON_SLOT", QStringLiteral("Ressources insuffisantes")},
        {"NO_ENOUGH_RESOURCES", QStringLiteral("Ressources insuffisantes")},
        {"DURATION_ERROR", QStringLiteral("Complet")},
        {"SLOT_FULL", QStringLiteral("Complet")},
        {"NBPLAYER_FULL", QStringLiteral("Complet")},
    };
    return table;
}

QString detailText(const QString& code) { return detailTranslated().value(code, code); }

QStringList disabledDetailsLines(const QJsonValue& slot)
{
    // Every reason reads after a dash, a reason alone too, as in the slot grid's alert.
    QStringList lines;
    for (const QJsonValue& code : getIn(slot, u"disabledDetails", QJsonArray()).toArray())
        lines << QStringLiteral("- ") + detailText(jsonToText(code));
    return lines;
}
