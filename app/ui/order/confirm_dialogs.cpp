#include "ui/order/confirm_dialogs.h"

#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/super_dialog.h"

#include <QDialog>
#include <QLabel>

namespace {

using namespace Qt::StringLiterals;

QCoro::Task<void> confirmWith(QString titleKey, QString messageKey, std::function<void()> onConfirm, QWidget* parent)
{
    SuperDialog* dialog = makeConfirmDialog(titleKey, messageKey, parent);
    co_await confirmThen(dialog, std::move(onConfirm));
}

} // namespace

SuperDialog* makeConfirmDialog(const QString& titleKey, const QString& messageKey, QWidget* parent)
{
    const QSize screen = parent ? parent->window()->size() : SuperDialog::screenSize();
    SuperDialogOptions options;
    options.width = screen.width() * 3 / 10;
    options.height = screen.height() * 3 / 10;
    options.title = SuperDialog::titleLabel(i18n(titleKey));
    options.content = ui::label(i18n(messageKey), ui::TextRole::Body,
                                {.objectName = u"confirmMessage"_s, .alignment = Qt::AlignCenter});
    options.closeLabel = i18n(u"general.no"_s);
    options.validateLabel = i18n(u"general.yes"_s);
    auto* dialog = new SuperDialog(options, parent ? parent : hostWindow());
    dialog->setObjectName(u"confirmDialog"_s);
    return dialog;
}

QCoro::Task<void> confirmThen(SuperDialog* dialog, std::function<void()> onConfirm)
{
    // Only "general.yes" accepts: the close button, Escape and a dialog closed from elsewhere reject.
    const int result = co_await showDialog(dialog);
    if (result == QDialog::Accepted && onConfirm)
        onConfirm();
}

QCoro::Task<void> dialogConfirmRemoveLine(std::function<void()> onConfirm, QWidget* parent)
{
    return confirmWith(u"order.remove_line"_s, u"order.warning_remove_line"_s, std::move(onConfirm), parent);
}

QCoro::Task<void> dialogConfirmRemoveDiscount(std::function<void()> onConfirm, QWidget* parent)
{
    return confirmWith(u"order.remove_discount"_s, u"order.warning_remove_discount"_s, std::move(onConfirm), parent);
}

QCoro::Task<void> dialogConfirmRemovePayment(std::function<void()> onConfirm, QWidget* parent)
{
    return confirmWith(u"payment.remove"_s, u"payment.warning_remove"_s, std::move(onConfirm), parent);
}
