#include "core/loader/startup_hooks.h"

#include <QCoreApplication>

StartupHooks& startupHooks()
{
    static StartupHooks hooks;
    return hooks;
}

void quitApplication(int exitCode)
{
    if (startupHooks().quit) {
        startupHooks().quit(exitCode);
        return;
    }
    QCoreApplication::exit(exitCode);
}
