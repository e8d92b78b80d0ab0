#include "support/open_dialogs.h"

#include "ui/common/dialog_layer.h"

#include <QApplication>

namespace testenv {

QList<QWidget*> openDialogs()
{
    QList<QWidget*> found = DialogLayer::openDialogs();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(window) && window->isVisible() && !found.contains(window))
            found.append(window);
    return found;
}

} // namespace testenv
