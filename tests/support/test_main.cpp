// Every test executable runs inside the app's application object (offscreen) so that event loops, timers and
// widgets work, and a handler's exception goes where the app's would.
#include <gtest/gtest.h>

#include "support/test_env.h"
#include "ui/shell/pos_application.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The tests run where the venue is, as its terminals do: "today" is the venue's day, the one the
    // demo back-end seeds its orders and sessions on, whatever zone the machine running them is set to.
    qputenv("TZ", "Europe/Paris");
    PosApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testenv::installGlobalFixtures();
    return RUN_ALL_TESTS();
}
