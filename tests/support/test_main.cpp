// Every test executable runs inside a QApplication (offscreen) so that event loops, timers and widgets work.
#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testenv::installGlobalFixtures();
    return RUN_ALL_TESTS();
}
