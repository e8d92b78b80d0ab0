#pragma once
// Picks a screen's or dialog's twin for this device's layout (core/device.h, currentLayout()):
//
//     QWidget* buildOrderPage() { return orEmptyPage(byLayout<phone::OrderPage, large::OrderPage>()); }
//     const int result = co_await showDialogByLayout<phone::DialogX, large::DialogX>(order, hostWindow());
//
// Given their shared base, the picker returns the typed twin, whose answer the opener awaits:
//
//     co_return co_await ui::ask(byLayout<phone::DialogX, large::DialogX, DialogXBase>(order, hostWindow()));
//
// The twins take the same constructor arguments.

#include "core/device.h"
#include "ui/common/dialog_host.h"

#include <QCoroTask>
#include <QDialog>
#include <QWidget>

#include <utility>

// A new widget of the layout's twin (as `Base`, their shared base), or nullptr on a model without a
// layout.
template <typename Phone, typename Large, typename Base = QWidget, typename... Args>
Base* byLayout(Args&&... args)
{
    switch (currentLayout()) {
    case Layout::Phone:
        return new Phone(std::forward<Args>(args)...);
    case Layout::Large:
        return new Large(std::forward<Args>(args)...);
    case Layout::None:
        break;
    }
    return nullptr;
}

// The page itself, or an empty page (object name "emptyPage") for a model without a layout: a route
// always gets a widget to show.
QWidget* orEmptyPage(QWidget* page);

namespace detail {
// A model without a layout opens nothing: the dialog counts as closed.
QCoro::Task<int> noDialog();
} // namespace detail

// Opens the layout's twin with showDialog() and completes with its result when it closes; on a model
// without a layout nothing opens and the result is QDialog::Rejected.
template <typename Phone, typename Large, typename... Args>
QCoro::Task<int> showDialogByLayout(Args&&... args)
{
    QDialog* dialog = byLayout<Phone, Large, QDialog>(std::forward<Args>(args)...);
    if (!dialog)
        return detail::noDialog();
    return showDialog(dialog);
}
