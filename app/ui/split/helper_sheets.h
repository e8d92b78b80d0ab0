#pragma once
// The phone's calculation tools: the road chosen in the payment choice sheet ("shares", "lines",
// "calculator") opens in a bottom sheet with a close control. The shares tool closes its sheet once it
// has computed the shares and opens a second one listing them (the phone SharesDrawer).

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>

class BottomSheet;

// The sheet of one tool; nullptr for an unknown road. `onShares` receives the shares computed (only
// the shares tool calls it).
BottomSheet* helperToolSheet(const QString& road, std::function<void(QList<qint64>)> onShares);
// The sheet listing `shares`, titled with their number.
BottomSheet* sharesListSheet(const QList<qint64>& shares);

// Opens the tool's sheet and, for shares, the list once computed. Completes when the last sheet closed.
QCoro::Task<void> openPaymentHelperSheet(QString road);
