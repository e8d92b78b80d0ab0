#pragma once
// The two printer predicates every printing feature uses: whether documents go to the server's
// printer pool instead of the printer channel, and whether the terminal's printer is ready.

#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>

// True when "printerInitType" (missing counts as "default") is "api" and "printerReference" is set.
bool isApiPrinter();
// The pool printer's reference (config box "printerReference").
QString printerReference();

// At most this many "getPrinterStatus" requests per check.
inline constexpr int kPrinterStatusAttempts = 11;

// "Success" at once for a pool printer; otherwise the last answer of "getPrinterStatus", asked again
// until an answer contains "Success" (at most kPrinterStatusAttempts requests), or "error" when the
// channel failed before any text came.
QCoro::Task<QString> checkPrinterStatus();

// What happens between two requests of one check: nothing by default (the printer is asked again at
// once); tests and hosts may put a pause there.
using PrinterStatusPause = std::function<QCoro::Task<void>()>;
void setPrinterStatusPause(PrinterStatusPause pause);
