#include "ui/shell/pos_application.h"

#include "core/crash/crash_reporter.h"

PosApplication::PosApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool PosApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!crash::handleFrameworkError(std::current_exception()))
            throw;
        return false;
    }
}
