#pragma once
// The loading sequence behind the splash page: the step keys its progress ring follows, and the run
// itself (identity, configuration file, downloads, channel handlers, real-time connection, customer
// display, update check). The run does not depend on the page: it goes on when the page is gone.

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace splash_screen {

// The 33 step keys, in the order the ring fills.
const QStringList& loaderStepKeys();
// The caption of a step: the translation of "splash_screen.<key>".
QString stepCaption(const QString& key);
// Position of the step divided by the number of steps; nothing for an unknown key.
std::optional<double> stepProgress(const QString& key);

enum class LoadResult {
    AlreadyRunning, // another run is under way: this call did nothing
    Done,           // ran to its end: the caller hands over to the terminal login
    UpdateOpened,   // a newer installer exists and its page was opened; that page leads on by itself
};

// Runs the loading once at a time. Throws what a step throws; the loading flag then stays set (the
// user restarts the application), as the splash stays on the failed step.
QCoro::Task<LoadResult> loadData();

bool isLoading();
// Tests start each run from a clean flag.
void resetForTests();

} // namespace splash_screen
