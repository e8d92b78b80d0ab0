#pragma once
// The confirmations that guard a removal (an order line, a discount, a payment): a small dialog with
// the question, "general.no" that closes it and "general.yes" that closes it and then runs the
// removal the caller passes. Each completes when the dialog has closed.

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;
class SuperDialog;

// The confirmation dialog, built and not opened: 30 % of the screen's width and height, the
// translated title and message centred, "general.no" (closes, rejected) and "general.yes" (closes,
// accepted). `parent` defaults to the window dialogs open over.
SuperDialog* makeConfirmDialog(const QString& titleKey, const QString& messageKey, QWidget* parent = nullptr);

// Opens `dialog` and runs `onConfirm` once when it was closed with "general.yes".
QCoro::Task<void> confirmThen(SuperDialog* dialog, std::function<void()> onConfirm);

// "order.remove_line" / "order.warning_remove_line".
QCoro::Task<void> dialogConfirmRemoveLine(std::function<void()> onConfirm, QWidget* parent = nullptr);
// "order.remove_discount" / "order.warning_remove_discount".
QCoro::Task<void> dialogConfirmRemoveDiscount(std::function<void()> onConfirm, QWidget* parent = nullptr);
// "payment.remove" / "payment.warning_remove".
QCoro::Task<void> dialogConfirmRemovePayment(std::function<void()> onConfirm, QWidget* parent = nullptr);
