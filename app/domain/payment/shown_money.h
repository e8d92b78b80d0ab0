#pragma once
// What the screens show of the current order's money, read as strictly as the acts read it
// (`moneyReadable`, `wholeCentsOf`): a figure the server sent as a text ("15.00"), with a fraction of a
// cent, null or not at all is unknown. It is shown as a dash (`formatCentsOrDash`), never as another
// amount, and no keypad is pre-filled from it. The figures come from the boxes the order fetch writes;
// an act reads the order again whatever they show (order_money.h).

#include "domain/payment/order_money.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// The order's money as the screens show it (`shownOrderMoney`), when the boxes hold it as the acts would
// read it: "leftToPay" in whole cents, every payment with whole cents "amount" and a "status", every
// credit note's "amount_off" in whole cents. Nothing otherwise.
std::optional<OrderMoney> readableShownMoney();
// What is left to pay as the screens show it (`leftToPayShown`: below 0, what of an excess may still go
// back); nothing when the order's money cannot be read (`readableShownMoney`).
std::optional<qint64> shownLeftToPay();
// What was paid (the payments box's "alreadyPaid"), 0 when not above 0; nothing when it is not whole
// cents.
std::optional<qint64> shownAlreadyPaid();
// A payment's amount as its row and its dialogs show it: the server's "amount_formatted", or its
// "amount" formatted when the text is absent; a dash when "amount" is not whole cents.
QString paymentAmountText(const QJsonObject& payment);
// The order's total ("amount_charged") as the order screens show it: its "amount_charged_formatted",
// or the amount formatted when the text is absent; a dash when the total is not whole cents; "0,00 €"
// without an order (nothing is owed on an order not yet made).
QString orderTotalText(const QJsonObject& order);
