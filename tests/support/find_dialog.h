#pragma once
// Finding the dialog a test has just opened.

#include "support/test_env.h"

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QWidget>

// The visible dialog of type `T` named `name` (of any name when `name` is empty), once it is open:
// waited for up to `timeoutMs`; null when none came.
template <typename T = QDialog>
T* openDialog(const QString& name = {}, int timeoutMs = 5000)
{
    T* found = nullptr;
    testenv::waitFor(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<T*>(w); d && d->isVisible() && (name.isEmpty() || d->objectName() == name))
                    found = d;
            return found != nullptr;
        },
        timeoutMs);
    return found;
}
