#pragma once
// The texts of a flow card, in slate 700: what is left over the maximum, who waits, and why the flow
// cannot be sold. The numbers and reasons come from domain/flows/flow.h.

#include <QJsonValue>

class QLabel;
class QWidget;

namespace flow {

// A centred row: the remaining number (18, weight 600) and " / " with the maximum (12), both aligned
// to the end. Its labels are named "flowRemaining" and "flowMaximum".
QWidget* getRemainingPlayers(const QJsonValue& flowRecord, QWidget* parent = nullptr);
// The waiting players' text (12, weight 400, aligned to the end).
QLabel* getTotalWaitingPlayers(const QJsonValue& flowRecord, QWidget* parent = nullptr);
// The reason the flow cannot be sold (16, weight 600, centred), struck through where it says so.
QLabel* getUnavailableTitle(const QJsonValue& flowRecord, QWidget* parent = nullptr);

} // namespace flow
