#pragma once
// The current order's payments as the server records them now, for a screen that decides from one
// payment's state (a row's removal, whether a refund gave the money back) rather than from the boxes,
// which only hold what this till last fetched. Read through the one read of an order for its money
// (`readOrderForMoney`, order_money.h): as strictly, and told once when it cannot be read.

#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// The payments of order `orderId` (GET /pos/orders/<id>/fetch, nothing stored); nothing when it could
// not be read or `moneyReadable` refuses it (`readOrderForMoney` told why).
QCoro::Task<std::optional<QJsonArray>> readOrderPayments(QString orderId);

// Whether the refund `paymentId` of the current order gave the money back, on the order read now: its
// record is captured. Not read, not found, or in any other state: false. When it was read, the order is
// fetched into the boxes as well, so that the screens show what was decided from.
QCoro::Task<bool> refundMadeOnRecord(QString paymentId);
