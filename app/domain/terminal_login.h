#pragma once
// The payment-terminal login: find the terminal (built in, on USB, or on the local network), ask the
// terminal library to log in, wait for its token, and say when the PIN login may take over. The
// screen supplies the prompts (its dialogs, its status text, its navigation); this runs to its end
// even once the screen is gone, asking nothing, showing nothing and navigating nowhere after that.

#include "core/network_scanner/network_scanner.h"
#include "core/network_scanner/process_runner.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

struct UsbSerialDevice
{
    QString productName;
    QString manufacturer;
};

// The outside world of the login; tests and the terminal simulator replace parts of it, and the test
// sandbox puts it back.
struct NeptingLoginEnvironment
{
    // The USB serial devices plugged in; the shell installs the system's listing. May throw. Without
    // one, no device is seen.
    std::function<QList<UsbSerialDevice>()> listUsbDevices;
    // The subnet scan (the real SubnetScanner by default).
    std::shared_ptr<NetworkScanner> scanner;
    // System programs (neighbour table, routing table, ping); the real ones by default.
    ProcessRunner* processRunner = nullptr;
};

// The process-wide environment; members left empty take their defaults.
NeptingLoginEnvironment& neptingLoginEnvironment();
void resetNeptingLoginEnvironment();

// How long the screen waits for the terminal's token before asking what to do (on the app's clock).
inline constexpr std::chrono::milliseconds kTerminalTokenTimeout{60000};

// What the screen answers and shows. Nothing here is called once `screen` is gone or the login has
// handed over to the PIN login.
struct TerminalLoginPrompts
{
    // The screen the prompts belong to.
    QPointer<QObject> screen;
    // "The token did not come in time": true to try the login again, false to go on without a terminal.
    std::function<QCoro::Task<bool>()> retryAfterTokenTimeout;
    // "No terminal found at `address`": the screen's answer ends the app; the task completes when
    // the question closes.
    std::function<QCoro::Task<void>(QString address)> terminalNotFound;
    // A new status text.
    std::function<void(const QString& text)> status;
    // Hand over to the PIN login (called at most once); the screen closes its open question too.
    std::function<void()> leave;
};

// Runs the login once; completes when every step, including those after the hand-over, has ended.
QCoro::Task<void> loginPaymentTerminal(TerminalLoginPrompts prompts);

// How many logins are still running their steps (the screen may be long gone).
int runningPaymentTerminalLogins();
