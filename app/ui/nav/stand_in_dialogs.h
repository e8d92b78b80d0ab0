#pragma once
// The camera scan dialog and the order search dialog the bars open. Both are titled stand-ins until
// their screens exist: the scan dialog takes a typed code in place of the camera's, the search dialog
// says that the search is coming.

#include <QString>

#include <QCoroTask>

#include <optional>

// The code typed and validated, or nothing when the dialog was closed.
QCoro::Task<std::optional<QString>> showDialogScan();

QCoro::Task<void> showSearchDialog();
