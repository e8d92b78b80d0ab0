#pragma once
// The dialogs a scan opens, registered into the domain's dialog interface: the staff-badge login,
// and titled stand-ins for the scanned ticket, gift voucher, coupon, loyalty card and product stock
// movement, which show what was scanned and close.

void registerScanDialogs();
