#pragma once
// The dialogs of other screens that the order screens open, each behind one function, so that the
// order screens depend on these declarations rather than on every dialog's header.

#include "domain/order/order_screen_model.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <utility>

// The dialogs the model opens, filled in with the functions below.
OrderScreenDialogs orderScreenDialogs();

// Opened by the line action column.
QCoro::Task<void> openOrderTicketDialog(QJsonObject order, QJsonObject line, QString tab);
QCoro::Task<void> openVoucherCustomizeDialog(QJsonObject order, QJsonObject line, QString tab);
// The id of the voucher chosen, nothing when closed.
QCoro::Task<std::optional<QString>> openLinkGiftVoucherDialog();
// The ship date as the server reads it, nothing when closed.
QCoro::Task<std::optional<QString>> openShipProductDialog();
// The update mode ("split" or "slice") and the quantity text, nothing when closed.
QCoro::Task<std::optional<std::pair<QString, QString>>> openSplitLineDialog(QJsonObject line);
// The discount chosen, nothing when closed.
QCoro::Task<std::optional<QJsonObject>> openDiscountDialog(QString title);
// The order's "single" product question: "add", "update" or "cancel"; empty when closed.
QCoro::Task<QString> openQuantityModeQuestion();
