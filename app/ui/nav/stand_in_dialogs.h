#pragma once
// The camera scan dialog and the order search dialog the bars open. The scan dialog is a titled
// stand-in that takes a typed code in place of the camera's; the search opens the order search.

#include <QString>

#include <QCoroTask>

#include <optional>

// The code typed and validated, or nothing when the dialog was closed.
QCoro::Task<std::optional<QString>> showDialogScan();

QCoro::Task<void> openSearchDialog();
