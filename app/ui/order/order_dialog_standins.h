#pragma once
// The dialogs of other screens that the order screens open, each behind one function so that the real
// dialog replaces its stand-in in one place. A stand-in is a titled dialog that says what it stands
// for; those whose answer the order screen needs ask for it in the simplest form (a typed voucher id,
// a ship date). The dialogs that exist are opened from here too.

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
// Opened by the summary card and the shortcut column when they stand in.
QCoro::Task<void> openStandInDialog(QString title);
