#pragma once
// What a calculation tool's `FreeAmount` hands to the payment panels, read where the cashier reads it:
// on the keypad of the panel a mode opens.

#include "ui/payment/payment_mode_panel.h"
#include "ui/split/free_amount.h"

#include <QCoreApplication>
#include <QJsonObject>

#include <optional>

namespace free_amount_panels {

// The amount (cents digits) the keypad of `mode`'s panel opens with, `mode` being one with a keypad
// (neither cash nor the culture pass); the FreeAmount then goes back to its grid, as a back tap takes
// it. Nothing when no keypad opened.
inline std::optional<QString> keypadOpensWith(FreeAmount* free, const QJsonObject& mode)
{
    free->selectMode(mode, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto* panel = free->findChild<PaymentMode*>();
    std::optional<QString> amount = panel ? std::optional<QString>(panel->entry().amount) : std::nullopt;
    free->showGrid();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return amount;
}

} // namespace free_amount_panels
