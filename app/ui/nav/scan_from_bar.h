#pragma once
// The scan button's work, outside the button: the bar that holds it may be replaced while the
// camera or the dialog is open.

#include <QCoroTask>

// Reads one code and hands it to the scan dispatcher (receiveScan). A virtual device has no camera of
// its own: the camera scan dialog asks for the code. A terminal reads it with its rear camera through
// the scanner channel; when that call fails, the failure is logged and shown in a red banner and the
// dispatcher is not called. An empty code (nothing read, or the dialog closed) does nothing.
QCoro::Task<void> scanFromBar();
