#pragma once
// Opening the cash drawer: through the server's printer pool when the drawer hangs on a pool printer,
// otherwise through the terminal's cash-drawer channel; either way the opening is recorded on the
// server for the device's payment storage location.

#include <QCoroTask>

// Completes when the drawer was asked to open and the opening was recorded. Never fails towards its
// caller: every failure is swallowed (a failed request has already been reported by the client).
QCoro::Task<void> openCashDrawer();
