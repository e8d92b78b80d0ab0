#include "ui/common/dialog_host.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

QWidget* hostWindow()
{
    // An open dialog hosts the next one, so that dialogs stack as they are opened.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    for (QWidget* w : windows)
        if (w->isVisible() && !qobject_cast<QDialog*>(w) && !(w->windowFlags() & Qt::Popup))
            return w;
    return nullptr;
}

QCoro::Task<int> showDialog(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    co_return co_await finishedOf(dialog, &QDialog::finished);
}
