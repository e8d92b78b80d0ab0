#include "support/open_dialogs.h"

#include "support/test_env.h"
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

QWidget* waitForOpenDialog(const std::function<QWidget*()>& find)
{
    QWidget* found = nullptr;
    waitFor([&] {
        found = find();
        return found != nullptr;
    });
    return found;
}

} // namespace testenv
