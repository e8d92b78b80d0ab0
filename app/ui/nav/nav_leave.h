#pragma once
// How the top bars' buttons leave the screen they sit on.

#include <QJsonValue>
#include <QString>

#include <QCoroTask>

class SuperDialog;
class QWidget;

// Where the home, live, orders, planning and new-order buttons go through. On the current order the
// organisation may hold the user back: an order that still carries the placeholder customer asks for
// a real one (unless `skipCustomerCheck`), an order not settled warns and offers payment or refund.
// Otherwise, and once a dialog lets the user go, `route` replaces the whole navigation stack.
QCoro::Task<void> bindingNavbarButton(QString route, bool skipCustomerCheck = false);

// The new-order button: empties the current order (order, cart and payments), then leaves for
// "/order-create". With the order gone, nothing holds the user on the screen being left.
QCoro::Task<void> startNewOrder();

// The two warnings, for tests and pictures. Their result codes:
inline constexpr int kLeaveOrderLeave = 2; // "general.leave_page"
inline constexpr int kLeaveOrderMain = 1;  // "order.fill_customer", "general.goto_payment", "order.make_refund"
SuperDialog* makeCustomerNotFilledDialog(QWidget* parent);
SuperDialog* makeOrderNotSettledDialog(const QString& messageKey, bool canLeave, bool refund, QWidget* parent);

// The customer dialog on the current order's customer form ("search"), with the order's lock and the
// user's right to edit orders; only a result of kind "customer" is kept here (null otherwise): the
// guard saves the customer and checks again.
QCoro::Task<QJsonValue> openOrderCustomerDialog();
