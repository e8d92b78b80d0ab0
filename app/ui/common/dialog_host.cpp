#include "ui/common/dialog_host.h"

#include "ui/common/dialog_layer.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

QWidget* hostWindow()
{
    // Dialogs open on the main window's layer, not as windows: the active window is the main window,
    // or a dialog shown as a window of its own, which then hosts the next one.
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

void showOnLayer(QWidget* dialog)
{
    // The dialog's parent names the window; without one (or without a window to host it) it opens as
    // a window of its own, as a dialog shown alone in a test does.
    QWidget* window = dialog->parentWidget() ? dialog->parentWidget()->window() : hostWindow();
    if (window && !qobject_cast<QDialog*>(window)) {
        DialogLayer::of(window)->push(dialog);
        return;
    }
    if (auto* windowed = qobject_cast<QDialog*>(dialog))
        windowed->open();
    else
        dialog->show();
}

QCoro::Task<int> showDialog(QDialog* dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    showOnLayer(dialog);
    co_return co_await finishedOf(dialog, &QDialog::finished);
}
