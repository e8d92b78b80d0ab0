#pragma once
// The search of gift vouchers by reference, for linking one to an order line.

#include <QJsonArray>
#include <QString>

#include <QCoroTask>

#include <optional>

// GET /gift-vouchers/search/json?q=<text as typed>: the answer's "vouchers" when accepted, an empty
// list when refused, nothing when no answer came (the client has reported it).
QCoro::Task<std::optional<QJsonArray>> searchGiftVouchers(QString text);
