#include "ui/nav/stand_in_dialogs.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/line_edit.h"
#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/search_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QCoro::Task<std::optional<QString>> showDialogScan()
{
    auto* content = new QWidget;
    auto* field = ui::lineEdit({.objectName = QStringLiteral("scanCodeField"),
                                .placeholder = i18n(QStringLiteral("nav.scan_code")),
                                .parent = content});
    content->setLayout(
        ui::vbox({ui::label(i18n(QStringLiteral("nav.scan_helper")), ui::TextRole::Muted), field}, {.spacing = 12}));

    auto* dialog = new SuperDialog(
        {.width = 360, .title = SuperDialog::titleLabel(i18n(QStringLiteral("nav.scan_title"))), .content = content},
        hostWindow());
    dialog->setObjectName(QStringLiteral("dialogScan"));
    field->setFocus();
    const auto read = [field] { return field->text(); };
    co_return co_await ui::ask(dialog, read);
}

QCoro::Task<void> openSearchDialog() { co_await SearchDialog::present(); }
