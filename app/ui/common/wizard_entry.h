#pragma once
// How a wizard opens: its dialog on the large layout, its content in a bottom sheet on the phone.
// The sheet's content says it is done through a `finished(bool added)` signal. Either way the answer
// is whether the wizard added lines.

#include "ui/common/bottom_sheet.h"
#include "ui/common/dialog_host.h"
#include "ui/common/super_dialog.h"

#include <QCoroTask>
#include <QDialog>

#include <utility>

class QPushButton;

// The wizards' frame: no title, nearly the whole screen, cancel and validate buttons that act only
// through the wizard's own steps (their actions do nothing by themselves), an empty "wizardContent".
SuperDialogOptions wizardDialogOptions();
// The round close button of the wizards' phone sheets and headers.
QPushButton* wizardCloseIcon(const QString& name);

template <typename Dialog, typename SheetContent, typename Subject>
QCoro::Task<bool> presentWizard(Subject subject, bool phoneSheet)
{
    if (!phoneSheet) {
        auto* dialog = new Dialog(std::move(subject), hostWindow());
        const int result = co_await showDialog(dialog);
        co_return result == QDialog::Accepted;
    }
    auto* content = new SheetContent(std::move(subject));
    auto* sheet = new BottomSheet(content, hostWindow());
    QObject::connect(content, &SheetContent::finished, sheet, [sheet](bool added) { sheet->dismiss(added ? 1 : 0); });
    const int result = co_await showBottomSheet(sheet);
    co_return result == 1;
}
