#include "ui/nav/stand_in_dialogs.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/order_dialogs/search_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

QCoro::Task<std::optional<QString>> showDialogScan()
{
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    field->setObjectName(QStringLiteral("scanCodeField"));
    field->setPlaceholderText(i18n(QStringLiteral("nav.scan_code")));
    content->setLayout(
        ui::vbox({ui::label(i18n(QStringLiteral("nav.scan_helper")), ui::TextRole::Muted), field}, {.spacing = 12}));

    auto* dialog = new SuperDialog(
        {.width = 360, .title = SuperDialog::titleLabel(i18n(QStringLiteral("nav.scan_title"))), .content = content},
        hostWindow());
    dialog->setObjectName(QStringLiteral("dialogScan"));
    auto code = std::make_shared<QString>();
    QObject::connect(dialog, &SuperDialog::validateClicked, dialog, [field, code] { *code = field->text(); });
    field->setFocus();

    const int result = co_await showDialog(dialog);
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *code;
}

QCoro::Task<void> showSearchDialog() { co_await SearchDialog::present(); }
