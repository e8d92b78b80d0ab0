#pragma once
// How the top bars' buttons leave the screen they sit on.

#include <QString>

#include <QCoroTask>

// Where the home, live, planning, orders and new-order buttons go through. The check that may hold
// the user on an order that is not settled, or that has no real customer yet, plugs in here; until
// it exists the route opens at once, in place of the whole navigation stack.
QCoro::Task<void> leaveByNavButton(QString route);

// The new-order button: empties the current order (order, cart and payments), then leaves for
// "/order-create". With the order gone, nothing holds the user on the screen being left.
QCoro::Task<void> startNewOrder();
