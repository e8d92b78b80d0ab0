#include "core/net/crash_reporting.h"

QCoro::Task<void> initFirebase()
{
    // No service and no options for this platform: the set-up ends here, as on any platform
    // without crash-reporting options.
    co_return;
}

bool crashReportingEnabled() { return false; }
