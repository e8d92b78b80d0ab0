#pragma once
// A flow is a time window of a dynamic-price room in which tickets are sold; its card shows what is
// left, who waits and why it cannot be sold. The numbers, colours and texts of that card; the widgets
// are in ui/flows/flow_views.h. Own namespace: "background colour" is a common name.

#include "core/colors.h"

#include <QJsonValue>
#include <QString>

namespace flow {

// Players mode ("booking_groupby_method" "players") counts players; any other value counts teams.
bool isPlayersMode(const QJsonValue& flowRecord);
// What is left and the maximum, players or teams by mode (0 when absent).
double remaining(const QJsonValue& flowRecord);
double maximum(const QJsonValue& flowRecord);

// The part left in percent. A maximum of 0 gives no usable rate (not a number, or infinite).
double getFlowRate(const QJsonValue& flowRecord);
// True when the flow has a "cache" whose "isAvailable" is not false (absent counts as available).
bool flowIsAvailable(const QJsonValue& flowRecord);
// Red at 10 % or less, or when not available; orange at 50 % or less; green otherwise. A flow without
// a usable rate (maximum 0) is green when available.
Argb getBackgroundColor(const QJsonValue& flowRecord);
Argb getTextColor();

// "cache.players" minus "cache.playersReady" (each 0 when absent).
double waitingPlayers(const QJsonValue& flowRecord);
// The translated "flow.waiting_players" with that number.
QString waitingPlayersText(const QJsonValue& flowRecord);

// Why the flow cannot be sold: the translation key for "cache.failedReason", and whether the text is
// struck through (the venue or its resources stop it, rather than the slot being taken).
struct UnavailableReason
{
    QString key;
    bool struckThrough = false;
};
UnavailableReason unavailableReason(const QJsonValue& flowRecord);

// Numbers as the card writes them ("5", "2.5").
QString numberText(double value);

} // namespace flow
