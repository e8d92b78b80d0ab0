#include "bench_support.h"

#include "core/platform.h"
#include "core/store/hive_helper.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "pos_bench";
    static char* argv[] = {name, nullptr};
    // A widget application, offscreen unless told otherwise, so that benchmarks may draw screens.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Drawn as the app draws: its fonts, palette and style sheet, which every widget is polished with.
        theme::apply(*new QApplication(argc, argv));
    }
}

bool ensureWidgetApplication()
{
    ensureApplication();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void useDocumentsFolder(const QString& folder)
{
    ensureApplication();
    PlatformProfile profile;
    profile.documentsFolder = folder;
    platform().setProfile(profile);
}

void openStoreIn(const QString& folder)
{
    useDocumentsFolder(folder);
    HiveHelper().init();
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // Wakes the blocked loop now and then, so that a condition no event changes still meets the timeout.
    QTimer wake;
    wake.start(10);
    while (!done() && waited.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}
