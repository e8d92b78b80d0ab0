#include "domain/flows/flow.h"

#include "core/i18n.h"
#include "core/json_path.h"

#include <cmath>

namespace flow {

bool isPlayersMode(const QJsonValue& flowRecord)
{
    return getInString(flowRecord, u"booking_groupby_method") == u"players";
}

double remaining(const QJsonValue& flowRecord)
{
    return getInNumber(flowRecord,
                       isPlayersMode(flowRecord) ? u"cache.slotRemainingPlayers" : u"cache.slotRemainingTeams");
}

double maximum(const QJsonValue& flowRecord)
{
    return getInNumber(flowRecord, isPlayersMode(flowRecord) ? u"cache.slotMaximumPlayers" : u"cache.slotMaximumTeams");
}

double getFlowRate(const QJsonValue& flowRecord) { return remaining(flowRecord) / maximum(flowRecord) * 100.0; }

bool flowIsAvailable(const QJsonValue& flowRecord)
{
    const QJsonValue cache = getIn(flowRecord, u"cache", QJsonValue());
    return cache.isObject() && getInBool(flowRecord, u"cache.isAvailable", true);
}

Argb getBackgroundColor(const QJsonValue& flowRecord)
{
    // Comparisons with a rate that is not a number are false, as with an infinite one past 50.
    const double rate = getFlowRate(flowRecord);
    if (rate <= 10)
        return flow_colors::full;
    if (!flowIsAvailable(flowRecord))
        return flow_colors::full;
    if (rate <= 50)
        return flow_colors::filling;
    return flow_colors::open;
}

Argb getTextColor() { return flow_colors::text; }

double waitingPlayers(const QJsonValue& flowRecord)
{
    return getInNumber(flowRecord, u"cache.players") - getInNumber(flowRecord, u"cache.playersReady");
}

QString waitingPlayersText(const QJsonValue& flowRecord)
{
    return i18n(QStringLiteral("flow.waiting_players"),
                {{QStringLiteral("count"), numberText(waitingPlayers(flowRecord))}});
}

UnavailableReason unavailableReason(const QJsonValue& flowRecord)
{
    const QString reason = getInString(flowRecord, u"cache.failedReason");
    if (reason == u"privatisation")
        return {QStringLiteral("flow.failed_status.privatisation"), false};
    if (reason == u"closing")
        return {QStringLiteral("flow.failed_status.closing"), false};
    if (reason == u"organization")
        return {QStringLiteral("flow.failed_status.organization"), true};
    if (reason == u"resource")
        return {QStringLiteral("flow.failed_status.resource"), true};
    return {QStringLiteral("flow.failed_status.full"), false};
}

QString numberText(double value) { return jsonToText(QJsonValue(value)); }

} // namespace flow
