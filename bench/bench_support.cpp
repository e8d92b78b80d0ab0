#include "bench_support.h"

#include "core/platform.h"

#include <QCoreApplication>

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "pos_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

void useDocumentsFolder(const QString& folder)
{
    ensureApplication();
    PlatformProfile profile;
    profile.documentsFolder = folder;
    platform().setProfile(profile);
}
