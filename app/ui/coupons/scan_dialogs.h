#pragma once
// The dialogs a scan opens, registered into the domain's dialog interface: the staff-badge login, the
// ticket, gift voucher, coupon and stock-movement dialogs (ui/scan/) and the scanned loyalty card
// (ui/loyalty/).

void registerScanDialogs();
