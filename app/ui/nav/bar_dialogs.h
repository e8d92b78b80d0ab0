#pragma once
// The camera scan dialog and the order search dialog the bars open: the scan reads a code with the
// camera (ui/scan/dialog_scan.h), the search opens the order search.

#include <QString>

#include <QCoroTask>

#include <optional>

// The code the camera read, or nothing when the dialog was closed.
QCoro::Task<std::optional<QString>> askScannedCode();

QCoro::Task<void> openSearchDialog();
