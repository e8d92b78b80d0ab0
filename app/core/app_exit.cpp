#include "core/app_exit.h"

#include "core/seams.h"
#include "core/store/box_store.h"

#include <QCoreApplication>

namespace {

std::function<void(int)>& handler()
{
    static std::function<void(int)> quit;
    return quit;
}

const bool kRegistered = registerSeamReset([] { handler() = nullptr; });

} // namespace

void quitApplication(int exitCode)
{
    BoxStore::instance().flush();
    if (const auto quit = handler()) {
        quit(exitCode);
        return;
    }
    QCoreApplication::exit(exitCode);
}

void setQuitHandler(std::function<void(int)> quit) { handler() = std::move(quit); }
