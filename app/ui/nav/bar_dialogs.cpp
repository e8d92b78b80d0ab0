#include "ui/nav/bar_dialogs.h"

#include "ui/order_dialogs/search_dialog.h"
#include "ui/scan/dialog_scan.h"

QCoro::Task<std::optional<QString>> askScannedCode() { return DialogScan::ask(); }

QCoro::Task<void> openSearchDialog() { co_await SearchDialog::present(); }
