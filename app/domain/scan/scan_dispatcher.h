#pragma once
// The one road of every scanned code (the barcode channel, the desktop's keyboard wedge, the camera
// scanners): recognises the code (scan_parse.h), looks its record up and, by the screen shown, opens
// the order, one of the scan dialogs, the staff-badge login, or fires the scan events.
//
// Requests go one after the other; a look-up without an answer (already reported) ends the scan.
// Nothing is kept between scans, and a scan during another one runs at once.

#include <QJsonObject>
#include <QString>

#include <QCoroTask>

// Handles one scanned text. Callers start it and do not wait.
QCoro::Task<void> scanParseResult(QString text);

// The staff-badge login of `account` (an account of the badge search, its "pos_code" a one-time
// code): posts it as the PIN login does and opens the screen shown (the one the settings name when
// the login screen is shown). The code is sent once and kept nowhere.
QCoro::Task<void> loginWithBadge(QJsonObject account);

// Makes scanParseResult the dispatcher of the inbound scan handler.
void installScanDispatcher();
