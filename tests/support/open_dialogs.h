#pragma once
// Finding the dialogs a test opened. Dialogs and sheets open on the dim layer inside their window
// (ui/common/dialog_layer.h), not as windows of their own; a dialog shown without a window to host it
// is still a window. These look in both places.

#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>

namespace testenv {

// Every dialog and sheet shown, the lowest first (the top one last).
QList<QWidget*> openDialogs();

// The topmost shown dialog of type T named `name` (any name when empty), or nullptr.
template <typename T = QDialog>
T* openDialog(const QString& name = {})
{
    const QList<QWidget*> open = openDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (auto* dialog = qobject_cast<T*>(*it); dialog && (name.isEmpty() || dialog->objectName() == name))
            return dialog;
    return nullptr;
}

inline bool anyDialogOpen() { return openDialog<QDialog>() != nullptr; }

} // namespace testenv
