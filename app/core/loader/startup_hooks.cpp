#include "core/loader/startup_hooks.h"

#include "core/seams.h"

StartupHooks& startupHooks()
{
    static StartupHooks hooks;
    return hooks;
}

namespace {
const bool kRegistered = registerSeamReset([] { startupHooks() = StartupHooks(); });
} // namespace
