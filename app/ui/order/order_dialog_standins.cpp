#include "ui/order/order_dialog_standins.h"

#include "ui/order_dialogs/dialog_order_discount.h"
#include "ui/order_dialogs/order_dialog_customer.h"
#include "ui/order_dialogs/resource_dialogs.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/i18n.h"
#include "domain/account.h"
#include "ui/common/dialog_host.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/order/confirm_dialogs.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// A framed dialog titled `title` over `content` (the "not available yet" text when none).
SuperDialog* standIn(const QString& title, QWidget* content = nullptr, bool validate = false)
{
    if (!content)
        content = ui::label(i18n(QStringLiteral("routes.not_available")), ui::TextRole::Muted,
                            {.alignment = Qt::AlignCenter});
    auto* dialog = new SuperDialog(
        {.width = 420, .title = SuperDialog::titleLabel(title), .content = content, .showValidate = validate},
        hostWindow());
    dialog->setObjectName(QStringLiteral("orderStandInDialog"));
    return dialog;
}

// A stand-in that asks for one typed text.
QCoro::Task<std::optional<QString>> askText(QString title, QString initial)
{
    auto* field = new QLineEdit(initial);
    field->setObjectName(QStringLiteral("standInField"));
    auto* dialog = standIn(title, field, true);
    auto text = std::make_shared<QString>();
    QObject::connect(dialog, &SuperDialog::validateClicked, dialog, [field, text] { *text = field->text(); });
    const int result = co_await showDialog(dialog);
    if (result != QDialog::Accepted || text->trimmed().isEmpty())
        co_return std::nullopt;
    co_return text->trimmed();
}

QCoro::Task<bool> confirmed(bool discount)
{
    auto yes = std::make_shared<bool>(false);
    auto onYes = [yes] { *yes = true; };
    if (discount)
        co_await dialogConfirmRemoveDiscount(onYes);
    else
        co_await dialogConfirmRemoveLine(onYes);
    co_return *yes;
}

} // namespace

QCoro::Task<void> openStandInDialog(QString title) { co_await showDialog(standIn(title)); }

QCoro::Task<void> openOrderTicketDialog(QJsonObject, QJsonObject, QString tab)
{
    co_await showDialog(standIn(QStringLiteral("Tickets (%1)").arg(tab)));
}

QCoro::Task<void> openVoucherCustomizeDialog(QJsonObject, QJsonObject, QString tab)
{
    co_await showDialog(standIn(QStringLiteral("Gift vouchers (%1)").arg(tab)));
}

QCoro::Task<std::optional<QString>> openLinkGiftVoucherDialog()
{
    co_return co_await askText(QStringLiteral("Link a gift voucher"), QString());
}

QCoro::Task<std::optional<QString>> openShipProductDialog()
{
    const QString today = appclock::now().toTimeZone(parisZone()).toString(Qt::ISODate);
    co_return co_await askText(QStringLiteral("Ship date"), today);
}

QCoro::Task<std::optional<std::pair<QString, QString>>> openSplitLineDialog(QJsonObject)
{
    auto* content = new QWidget;
    auto* mode = new QComboBox;
    mode->setObjectName(QStringLiteral("splitMode"));
    mode->addItems({QStringLiteral("split"), QStringLiteral("slice")});
    auto* quantity = new QLineEdit(QStringLiteral("2"));
    quantity->setObjectName(QStringLiteral("splitQuantity"));
    content->setLayout(ui::vbox({mode, quantity}, {.spacing = 8}));
    auto* dialog = standIn(QStringLiteral("Split or slice"), content, true);
    auto answer = std::make_shared<std::pair<QString, QString>>();
    QObject::connect(dialog, &SuperDialog::validateClicked, dialog, [=] {
        QString digits;
        for (QChar c : quantity->text())
            if (c.isDigit())
                digits.append(c);
        *answer = {mode->currentText(), digits.left(6)};
    });
    const int result = co_await showDialog(dialog);
    if (result != QDialog::Accepted || answer->second.isEmpty())
        co_return std::nullopt;
    co_return *answer;
}

QCoro::Task<std::optional<QJsonObject>> openDiscountDialog(QString title)
{
    return OrderDiscountDialogController::render(std::move(title));
}

QCoro::Task<QString> openQuantityModeQuestion()
{
    auto* content = new QWidget;
    auto answer = std::make_shared<QString>();
    auto* add = new QPushButton(QStringLiteral("add"));
    add->setObjectName(QStringLiteral("quantityModeAdd"));
    auto* update = new QPushButton(QStringLiteral("update"));
    update->setObjectName(QStringLiteral("quantityModeUpdate"));
    auto* cancel = new QPushButton(QStringLiteral("cancel"));
    cancel->setObjectName(QStringLiteral("quantityModeCancel"));
    content->setLayout(ui::hbox({add, update, cancel}, {.spacing = 8}));
    auto* dialog = standIn(QStringLiteral("New line or same line?"), content);
    for (QPushButton* button : {add, update, cancel})
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, button, answer] {
            *answer = button->text();
            dialog->accept();
        });
    co_await showDialog(dialog);
    co_return *answer;
}

OrderScreenDialogs orderScreenDialogs()
{
    OrderScreenDialogs d;
    d.confirmRemoveLine = [] { return confirmed(false); };
    d.confirmRemoveDiscount = [] { return confirmed(true); };
    d.quantityMode = [] { return openQuantityModeQuestion(); };
    d.editLine = [](QJsonObject, bool calendar) -> QCoro::Task<bool> {
        co_await openStandInDialog(calendar ? QStringLiteral("Edit the booking (calendar)")
                                            : QStringLiteral("Edit the line"));
        co_return false;
    };
    d.customer = [](QJsonObject order, bool locked,
                    std::function<QCoro::Task<void>(QJsonObject, QString)> save) -> QCoro::Task<void> {
        OrderCustomerDialogInputs inputs;
        inputs.customer = order.value(u"customer");
        inputs.order = std::move(order);
        inputs.locked = locked;
        inputs.canEdit = hasPermission(QStringLiteral("pos"), QStringLiteral("editOrder"));
        const std::optional<CustomerDialogResult> result = co_await OrderCustomerDialogController::render(inputs);
        if (result)
            co_await save(result->map, result->kind);
    };
    d.resources = []() -> QCoro::Task<void> { co_await OrderDialogChangeResourcesController::render(); };
    d.seats = [](int maximum, int) -> QCoro::Task<std::optional<int>> {
        co_await openStandInDialog(QStringLiteral("Seats (max %1)").arg(maximum));
        co_return std::nullopt;
    };
    d.linkedOrders = [](QJsonObject) { return openStandInDialog(QStringLiteral("Linked orders")); };
    d.generateCoupon = [] { return openStandInDialog(QStringLiteral("Credit coupon")); };
    d.printToDevice = [](QJsonObject) { return openStandInDialog(QStringLiteral("Print to devices")); };
    d.flows = [] { return openStandInDialog(QStringLiteral("Flows")); };
    d.loyaltyCardSearch = [] { return openStandInDialog(QStringLiteral("Loyalty card")); };
    d.loyaltyCardScan = [](QJsonObject) { return openStandInDialog(QStringLiteral("Loyalty card")); };
    d.assignResource = [] { return OrderDialogAssignResourcesController::render(); };
    return d;
}
