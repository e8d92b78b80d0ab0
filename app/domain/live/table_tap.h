#pragma once
// A tap on a free table: seats a new order there and opens it. Shared by the tables view and the live
// floor plan. Without the right to add orders the tap does nothing; a table whose sequence is under
// way ignores further taps, so a second tap while the order is being made makes no second order.
//
//     co_await seatNewOrderAtTable(table, [](int maximum) { return DialogAssignSeats::ask(maximum, 0); });

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// Asks for a number of seats between 1 and `maximum`; nothing when the question was closed.
using AskSeats = std::function<QCoro::Task<std::optional<int>>(int maximum)>;

// With the "addOrder" right of "pos": asks the seats when the table's "maximum_seats" is above 0
// (nothing more when none is chosen), creates the order at the table with those seats (null without
// the question), reloads the products' stock and opens "/order" when the new order became the current
// one. Gives whether "/order" was opened.
QCoro::Task<bool> seatNewOrderAtTable(QJsonObject table, AskSeats askSeats);

// Whether a tap on that table is being handled.
bool tableTapRunning(const QString& tableId);
