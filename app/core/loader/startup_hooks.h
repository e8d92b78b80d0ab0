#pragma once
// The start-up steps that other parts of the app plug into the loading sequence: registering the
// inbound channel handlers, connecting the real-time client and checking for a newer installer. Each
// does nothing until its owner sets it, so the loading runs before every part exists (and tests
// replace the ones they need; the test sandbox puts them back).

#include "core/app_exit.h"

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
};

// How long the splash shows its last step before handing over (on the app's clock).
inline constexpr std::chrono::milliseconds kHandOverDelay{2000};

// The process-wide hooks.
StartupHooks& startupHooks();
