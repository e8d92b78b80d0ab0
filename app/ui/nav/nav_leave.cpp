#include "ui/nav/nav_leave.h"

#include "core/colors.h"
#include "core/device.h"
#include "core/i18n.h"
#include "core/routing/routes.h"
#include "core/store/hive_helper.h"
#include "core/ui_services.h"
#include "domain/account.h"
#include "domain/domain_dialogs.h"
#include "domain/order/leave_order.h"
#include "domain/order/order_fetch.h"
#include "domain/order/order_requests.h"
#include "domain/order/order_settings.h"
#include "ui/common/dialog_host.h"
#include "ui/common/icon_font_awesome.h"
#include "ui/common/icons.h"
#include "ui/common/label.h"
#include "ui/common/layout.h"
#include "ui/common/super_dialog.h"
#include "ui/common/theme.h"
#include "ui/order_dialogs/order_dialog_customer.h"

#include <QJsonObject>
#include <QLabel>
#include <QWidget>

namespace {

using namespace Qt::StringLiterals;

SuperDialogOptions warningOptions(const QString& messageKey, QWidget* parent)
{
    const QSize screen = parent ? parent->window()->size() : SuperDialog::screenSize();
    auto* content = new QWidget;
    auto* icon =
        new IconFontAwesome(icons::warning, banner_colors::redAccent, QString::fromLatin1(theme::kLightFamily), 64);
    QLabel* title = ui::label(i18n(u"general.warning"_s), ui::TextRole::Title,
                              {.objectName = u"leaveWarningTitle"_s, .alignment = Qt::AlignCenter, .pixelSize = 24});
    QLabel* message =
        ui::label(i18n(messageKey), ui::TextRole::Body,
                  {.objectName = u"leaveWarningMessage"_s, .alignment = Qt::AlignCenter, .pixelSize = 20});
    content->setLayout(
        ui::vbox({ui::stretch(), ui::Item(icon, 0, Qt::AlignHCenter), title, message, ui::stretch()}, {.spacing = 12}));

    SuperDialogOptions options;
    // Three tenths of a phone's narrow screen cannot hold the message and its two buttons: there the
    // warning takes nearly the whole width.
    const bool phone = currentLayout() == Layout::Phone;
    options.width = phone ? screen.width() * 9 / 10 : screen.width() * 3 / 10;
    options.height = screen.height() * 3 / 10;
    options.showTitle = false;
    options.content = content;
    options.closeColor = banner_colors::redAccent;
    options.closeLabel = i18n(u"general.leave_page"_s);
    return options;
}

// The red "leave" button finishes the dialog with its own result code.
SuperDialog* makeWarning(SuperDialogOptions options, const QString& objectName, QWidget* parent)
{
    options.closeAction = [] {}; // closeClicked below decides
    auto* dialog = new SuperDialog(std::move(options), parent ? parent : hostWindow());
    QObject::connect(dialog, &SuperDialog::closeClicked, dialog, [dialog] { dialog->done(kLeaveOrderLeave); });
    dialog->setObjectName(objectName);
    return dialog;
}

} // namespace

SuperDialog* makeCustomerNotFilledDialog(QWidget* parent)
{
    SuperDialogOptions options = warningOptions(u"order.customer_not_filled"_s, parent);
    options.validateLabel = i18n(u"order.fill_customer"_s);
    // The missing customer is to be filled or the page left on purpose: a stray tap does neither.
    options.dismissible = false;
    return makeWarning(std::move(options), u"customerNotFilledDialog"_s, parent);
}

SuperDialog* makeOrderNotSettledDialog(const QString& messageKey, bool canLeave, bool refund, QWidget* parent)
{
    SuperDialogOptions options = warningOptions(messageKey, parent);
    options.showClose = canLeave;
    options.validateLabel = i18n(refund ? u"order.make_refund"_s : u"general.goto_payment"_s);
    return makeWarning(std::move(options), u"orderNotSettledDialog"_s, parent);
}

QCoro::Task<QJsonValue> openOrderCustomerDialog()
{
    OrderCustomerDialogInputs inputs;
    inputs.order = orderBox().get(u"order"_s).toObject();
    inputs.customer = inputs.order.value(u"customer"_s);
    inputs.locked = inputs.order.value(u"locked"_s).toBool();
    inputs.canEdit = hasPermission(u"pos"_s, u"editOrder"_s);
    inputs.defaultAction = u"search"_s;
    const std::optional<CustomerDialogResult> result = co_await OrderCustomerDialogController::render(inputs);
    if (!result || result->kind != u"customer")
        co_return QJsonValue();
    co_return result->map;
}

QCoro::Task<void> bindingNavbarButton(QString route, bool skipCustomerCheck)
{
    const LeaveOrderDecision decision =
        decideLeaveOrder(co_await readLeaveOrderInputs(uiServices().currentRoute(), skipCustomerCheck));

    switch (decision.step) {
    case LeaveOrderDecision::Step::Navigate:
        uiServices().navigate(route);
        co_return;

    case LeaveOrderDecision::Step::CustomerDialog: {
        const int result = co_await showDialog(makeCustomerNotFilledDialog(hostWindow()));
        if (result == kLeaveOrderLeave) {
            co_await bindingNavbarButton(route, true);
        } else if (result == kLeaveOrderMain) {
            const QJsonValue customer = co_await openOrderCustomerDialog();
            if (customer.isObject())
                co_await saveCustomerDialogResult(customer.toObject(), u"customer"_s);
            // Checked again either way: a save that failed shows the warning again.
            co_await bindingNavbarButton(route, false);
        }
        co_return;
    }

    case LeaveOrderDecision::Step::PaymentDialog: {
        const int result = co_await showDialog(
            makeOrderNotSettledDialog(decision.messageKey, decision.canLeave, decision.refund, hostWindow()));
        if (result == kLeaveOrderLeave) {
            uiServices().navigate(route);
        } else if (result == kLeaveOrderMain && !decision.refund) {
            uiServices().navigate(routes::orderPayments);
        } else if (result == kLeaveOrderMain) {
            const QJsonValue refunded = co_await openRefundDialog(u"refund"_s);
            if (!refunded.isNull() && !refunded.isUndefined())
                uiServices().navigate(route);
        }
        co_return;
    }
    }
}

QCoro::Task<void> startNewOrder()
{
    co_await clearOrderData();
    co_await bindingNavbarButton(routes::orderCreate);
}
