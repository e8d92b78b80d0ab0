#include "ui/payment/dialog_payment_status.h"

#include "core/colors.h"
#include "core/i18n.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/theme.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include <vector>

namespace {

using namespace Qt::StringLiterals;

SuperDialogOptions statusOptions(bool success, const QString& message)
{
    auto* content = new QWidget;
    content->setObjectName(u"paymentStatusContent"_s);
    auto* mark =
        new IconFontAwesome(success ? icons::check : icons::warning, success ? banner_colors::green : theme::kErrorRed,
                            QString::fromLatin1(theme::kSolidFamily), 64);
    mark->setObjectName(success ? u"paymentStatusSuccess"_s : u"paymentStatusFailure"_s);
    std::vector<ui::Item> items{ui::stretch(), ui::Item(mark, 0, Qt::AlignHCenter)};
    if (!success)
        items.emplace_back(ui::label(i18n(u"general.warning"_s), ui::TextRole::Title,
                                     {.objectName = u"paymentStatusWarning"_s, .alignment = Qt::AlignCenter}));
    // A recorded payment reads the same whatever its road said; a failure says what went wrong.
    items.emplace_back(
        ui::label(success ? i18n(u"payment.payment_success"_s) : message, ui::TextRole::Body,
                  {.objectName = u"paymentStatusMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 18}));
    items.push_back(ui::stretch());
    content->setLayout(ui::vbox(items, {.spacing = 16}));

    SuperDialogOptions options;
    // Half the window each way; on a narrow phone the box keeps room for the title on one line.
    options.size = DialogSize{.width = {.share = 0.5, .atLeast = 260}, .height = {.share = 0.5, .atLeast = 240}};
    options.title = SuperDialog::titleLabel(i18n(u"payment.save_payment"_s));
    options.content = content;
    options.showValidate = false;
    // The outcome of a payment is read, then closed by its button.
    options.dismissible = false;
    return options;
}

// The dialogs still shown, the last opened first.
QList<QDialog*> openDialogs()
{
    QList<QDialog*> found;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
            found.prepend(dialog);
    // Dialogs opened over a main window are its children, not top-level widgets of their own.
    for (QWidget* w : windows)
        for (QDialog* child : w->findChildren<QDialog*>())
            if (child->isVisible() && !found.contains(child))
                found.prepend(child);
    return found;
}

} // namespace

DialogPaymentStatus::DialogPaymentStatus(bool success, const QString& message, QWidget* parent)
    : SuperDialog(statusOptions(success, message), parent), m_success(success)
{
    setObjectName(u"dialogPaymentStatus"_s);
}

QCoro::Task<void> DialogPaymentStatus::present(bool success, QString message)
{
    auto* dialog = new DialogPaymentStatus(success, message, hostWindow());
    co_await showDialog(dialog);
    // Whatever was open under it (the payment's own dialogs) goes too, one after another.
    for (int guard = 0; guard < 100; ++guard) {
        const QList<QDialog*> open = openDialogs();
        if (open.isEmpty())
            break;
        open.first()->reject();
    }
}
