#pragma once
// Adds the linked products a wizard's user raised above 0 to the cart, one estimate at a time and in
// list order, so the lines enter the cart in the order of the selections. Each selection is
// {"product": catalogue product, "quantity", "pos_picked_up_later"}; one without a price, or at 0, is
// skipped. The line is priced by the server's estimate ("auto_amount"); a failed estimate leaves it at 0.
//
// The catalogue's processAddLinkedProducts does the same for every wizard; this one stands in for it
// until both meet.

#include <QJsonArray>

#include <QCoroTask>

QCoro::Task<void> addLinkedProductLines(QJsonArray selections);
