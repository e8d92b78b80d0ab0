#pragma once
// Finding the dialog a test has just opened, on the dim layer of its window or as a window of its own
// (support/open_dialogs.h looks in both places).

#include "support/open_dialogs.h"
#include "support/test_env.h"

#include <QDialog>
#include <QString>

// The visible dialog of type `T` named `name` (of any name when `name` is empty), once it is open:
// waited for up to `timeoutMs`; null when none came.
template <typename T = QDialog>
T* openDialog(const QString& name = {}, int timeoutMs = 5000)
{
    T* found = nullptr;
    testenv::waitFor(
        [&] {
            found = testenv::openDialog<T>(name);
            return found != nullptr;
        },
        timeoutMs);
    return found;
}
