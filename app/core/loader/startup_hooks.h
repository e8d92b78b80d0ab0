#pragma once
// The start-up steps that other parts of the app plug into the loading sequence: registering the
// inbound channel handlers, connecting the real-time client, checking for a newer installer, and how
// the process quits. Each does nothing until its owner sets it, so the loading runs before every
// part exists (and tests replace the ones they need).

#include <QCoroTask>

#include <chrono>
#include <functional>

// A hook written as a coroutine lambda runs from the std::function kept here: what it captures must
// live until its task has finished.
struct StartupHooks
{
    // Registers the inbound channel handlers (terminal hardware, payment terminal, barcode scan).
    std::function<QCoro::Task<void>()> registerChannelHandlers;
    // Opens the real-time connection.
    std::function<QCoro::Task<void>()> connectRealtime;
    // True when a newer installer exists; the caller then opens the update page.
    std::function<QCoro::Task<bool>()> checkForUpdate;
    // Ends the process with `exitCode` (the configuration file cannot be used). Defaults to leaving
    // the event loop with that code.
    std::function<void(int exitCode)> quit;
    // How long the splash shows its last step before handing over.
    std::chrono::milliseconds handOverDelay{2000};
};

// The process-wide hooks.
StartupHooks& startupHooks();

// Ends the process through the quit hook.
void quitApplication(int exitCode);
