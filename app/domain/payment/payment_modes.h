#pragma once
// Look-ups in the organisation's payment modes (payment-modes box "list"): each goes through the
// whole list in order and keeps the last entry that matches; a missing list counts as empty.

#include <QJsonObject>
#include <QString>

#include <optional>

// The mode whose "reference" is `reference`.
std::optional<QJsonObject> getPaymentMode(const QString& reference);
// The "name" of the mode whose "reference" or "_id" is `referenceOrId`; empty when none is.
QString getPaymentModeName(const QString& referenceOrId);
// The label shown for a mode: a system mode is translated from "payment_mode.mode.<reference>" (every
// "-" of the reference made "_"); any other mode, or an unknown reference, shows the reference itself.
QString getPaymentModeTranslated(const QString& reference);
