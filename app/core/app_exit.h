#pragma once
// The one way out of the app. Whatever ends the process (a configuration file that cannot be used,
// a provisioned device restarting, an installer taking over, the terminal error dialog) calls
// quitApplication, which first writes what the store still holds in memory: the store commits once
// per loop turn, and the turn that would have committed the last writes never comes once the loop
// has been left.

#include <functional>

// Flushes the store, then ends the event loop with `exitCode` (or calls the handler a test installed).
void quitApplication(int exitCode);

// Replaces what quitApplication does after the flush (tests record the codes); nullptr restores the
// default. Reset by the test sandbox.
void setQuitHandler(std::function<void(int exitCode)> handler);
